#pragma once
// The about box: the program's picture, product name and version, maker, home page and
// copyright. It serves as the splash window while the program starts and as the modal box of
// Help > About; it follows the user's program name and picture.
#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class TDesktop;
class TLinkLabel;
class TPictureBox;
class TRegistry;

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  enum TUse { Splash, Modal };
  TAboutBox(TRegistry& registry, TDesktop& desktop, TUse use, QWidget* parent = nullptr);

  void FillAboutBox();
  // The home page without "http://", centred.
  void SetWebAddress(const QString& address);
  // False when the file is missing or not of an accepted type; true once it was loaded.
  bool LoadAboutImage(const QString& path);

  TPictureBox& DefaultImage() { return *Default; }
  TPictureBox& UsersImage() { return *Users; }
  QLabel& Motto() { return *MottoLabel; }
  QLabel& Version() { return *VersionLabel; }
  QLabel& FullVersion() { return *FullVersionLabel; }
  QLabel& CompanyName() { return *CompanyLabel; }
  TLinkLabel& WebAddress() { return *Web; }
  QLabel& Copyright() { return *CopyrightLabel; }
  QPushButton& OKButton() { return *OK; }

private:
  void WebAddressClick();
  void Arrange();

  TRegistry& Registry;
  TDesktop& Desktop;
  TUse Use;
  QWidget* Panel1;
  QWidget* Panel2;
  TPictureBox* Default;
  TPictureBox* Users;
  QLabel* MottoLabel;
  QLabel* VersionLabel;
  QLabel* FullVersionLabel;
  QLabel* CompanyLabel;
  TLinkLabel* Web;
  QLabel* CopyrightLabel;
  QPushButton* OK;
};

// Creates, fills and shows the splash at once, without waiting; the main window releases it
// when it is first shown.
std::unique_ptr<TAboutBox> ShowSplash(TRegistry& registry, TDesktop& desktop);
// Help > About: a fresh box shown modally, freed when it closes.
void ShowAboutBox(TRegistry& registry, TDesktop& desktop, QWidget* parent);
