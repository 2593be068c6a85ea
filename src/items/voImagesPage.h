#pragma once
// The "Ima&ges" page of the item screen: the pictures of the current item as a strip of
// thumbnails above a large view, and a record navigator of its own.
#include <QWidget>

class TItemNavigator;
class TItemRecordCommands;

class TImagesPage : public QWidget {
  Q_OBJECT
public:
  explicit TImagesPage(TItemRecordCommands& commands, QWidget* parent = nullptr);

  void ShowPosition(int position, int count);
  void SetNavigatorEnabled(bool enabled);

private:
  TItemNavigator* ImageNavigator;
};
