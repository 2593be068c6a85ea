#pragma once
// The main window's banner: the built-in picture or the user's own, the program name, a
// line naming the maker and the home page as a link. It is what the content panel shows
// while no screen is open.
#include <QWidget>

class QLabel;
class TLinkLabel;
class TPictureBox;

class TBanner : public QWidget {
  Q_OBJECT
public:
  static constexpr int PictureWidth = 640;
  static constexpr int PictureHeight = 360;

  explicit TBanner(QWidget* parent = nullptr);

  // Puts the program name into the first line and lays the banner out.
  void ArrangeBanner(const QString& programName);
  // The third line: the home page without "http://".
  void SetHomePage(const QString& address);
  void SetLineFontSizes(int first, int second, int third);

  // Shows the built-in picture, with black line backgrounds.
  void ShowBuiltInPicture();
  // Shows the user's picture, with white line backgrounds; the picture is loaded with
  // LoadJpegPicture whatever its type (as at start-up). 0, or 63 when it could not be read
  // (the picture area then stays empty).
  int ShowUserPicture(const QString& path);
  // Loads the user's picture by its extension (a change of picture) and shows it.
  int LoadUserImage(const QString& path);
  bool UserPictureShown() const;

  TPictureBox& DefaultImage() { return *Default; }
  TPictureBox& UsersImage() { return *Users; }
  QLabel& BannerLine1() { return *Line1; }
  QLabel& BannerLine2() { return *Line2; }
  TLinkLabel& BannerLine3() { return *Line3; }

signals:
  // BannerLine3Click: the home page is to be opened.
  void HomePageClicked();
  // The banner's size changed: it wants to be laid out again.
  void Resized();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void SetLineBackgrounds(bool black);

  TPictureBox* Default;
  TPictureBox* Users;
  QLabel* Line1;
  QLabel* Line2;
  TLinkLabel* Line3;
  bool BlackBackground = true;
};
