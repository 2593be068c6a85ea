#pragma once
// The "Ima&ges" page of the item screen: the pictures of the current item as a strip of
// thumbnails above a large view, and a record navigator of its own. It shows what the picture
// commands (TImageCommands) tell it and hands the user's choices and dropped files to them.
#include <QWidget>
#include <functional>

#include "screens/items/voImageCommands.h"

class QLabel;
class QListWidget;
class TImageCommands;
class TItemNavigator;
class TItemRecordCommands;
class TPictureBox;

class TImagesPage : public QWidget, public TImageView {
  Q_OBJECT
public:
  TImagesPage(TItemRecordCommands& commands, TImageCommands& images, QWidget* parent = nullptr);

  void ShowPosition(int position, int count);
  void SetNavigatorEnabled(bool enabled);
  // Which page of the screen is showing with the screen on top (set by the screen).
  void SetPageShowing(std::function<bool(int page)> showing) { PageShowing = std::move(showing); }

  // --- TImageView ---
  bool ImagesShowing() const override;
  bool ItemsShowing() const override;
  QSize LargePictureBound() const override;
  void StripChanged() override;
  void ThumbnailArrived(int index) override;
  void SelectThumbnail(int index) override;
  void ShowStrip(bool visible) override;
  void FocusStrip() override;
  void ShowLargePicture(const QImage& picture) override;
  void ClearLargePicture() override;
  void ShowMainThumbnail(const QImage& picture) override;
  void HideMainThumbnail() override;
  void UpdateCommands() override;

signals:
  // The small picture of the Items page: a picture to show, or a null one to hide it.
  void MainThumbnailChanged(const QImage& picture);
  void CommandsChanged();

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  QIcon IconOf(const TThumbnail& thumbnail) const;

  TImageCommands& Images;
  QListWidget* Strip;
  QLabel* NoPicturesHint = nullptr;
  TPictureBox* Picture;
  TItemNavigator* ImageNavigator;
  std::function<bool(int)> PageShowing;
  bool Filling = false;  // the strip is being filled, not chosen from
};
