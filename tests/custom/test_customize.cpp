// Change Program Name, Change Program Image and Restore Defaults, end to end: the menu
// entry, the dialogs, the settings store, the banner and the title.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/voCommon.h"
#include "app/MainFixture.h"
#include "base/voMessages.h"
#include "screens/custom/voBanner.h"
#include "widgets/voLinkLabel.h"
#include "widgets/voPictureBox.h"
#include "dialogs/voAddNewFolder.h"

namespace {

// Writes an 80×60 picture of one solid colour in the given format under any name, so the name's
// extension can differ from the real content. A failed save is only EXPECTed, so the path is
// returned either way.
QString MakePicture(const TTempFolder& temp, const QString& name, const char* format) {
  QImage image(80, 60, QImage::Format_RGB32);
  image.fill(QColor(200, 120, 40));
  const QString path = temp.File(name);
  EXPECT_TRUE(image.save(path, format));
  return path;
}

// Blocks the settings store: a file where its folder should be, so no write can succeed.
void BlockStore(const TTempFolder& temp) {
  // Removes any config folder first, because QFile cannot create a file where a directory of that
  // name already exists.
  QDir(temp.File("config")).removeRecursively();
  QFile blocker(temp.File("config"));
  // Opening for writing leaves an empty file named config; while it stands, nothing can be created
  // under that folder. The ASSERT returns only from this helper, not from the test.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

}  // namespace

using CustomizeTest = MainWindowTest;

// Runs the name dialog twice. The first OK, with an empty box, must leave the dialog open; only
// the second OK stores the name and updates the title, the display name and the banner.
TEST_F(CustomizeTest, ChangeProgramNameAsksStoresAndRetitles) {
  // The handler is queued before the command runs and is executed when the command opens its modal
  // dialog.
  Desktop.AnswerModal([](QDialog& dialog) {
    auto& d = static_cast<TAddNewFolder&>(dialog);
    EXPECT_EQ(d.windowTitle(), "Change Program Name");
    EXPECT_EQ(d.FolderNameLabel().text(), "Program Name");
    EXPECT_EQ(d.FolderNameEditBox().text(), "Arcavo");
    EXPECT_EQ(d.FolderNameEditBox().maxLength(), 100);
    d.FolderNameEditBox().clear();
    // The refusal raises a message box while this dialog is still modal, which uses up the OK
    // answer queued after this handler.
    d.OKBtn().click();  // refused: the box may not be empty
    EXPECT_TRUE(d.isVisible());
    d.FolderNameEditBox().setText("Coin Club of Bath");
    d.OKBtn().click();
  });
  Desktop.AnswerButton(TButton::OK);  // the "cannot be empty" box, asked inside the dialog
  ASSERT_TRUE(Main->RunCommand(TCommand::ChangeProgramName));
  // Exactly one message was shown, the refusal, so a successful change raises no message of its
  // own.
  EXPECT_EQ(Desktop.Messages(), QStringList{GetMessage(1562)});
  EXPECT_EQ(Desktop.Calls().last().MsgKind, TMsgKind::Error);
  EXPECT_EQ(Registry.ReadProgramName(), "Coin Club of Bath");
  EXPECT_EQ(Main->windowTitle(), "Coin Club of Bath");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Coin Club of Bath");
  EXPECT_EQ(Main->Banner().BannerLine1().text(), "Coin Club of Bath");

  // Cancel changes nothing.
  Desktop.AnswerModal([](QDialog& dialog) {
    auto& d = static_cast<TAddNewFolder&>(dialog);
    d.FolderNameEditBox().setText("Other");
    d.CancelBtn().click();
  });
  // The typed text is discarded, so the stored name and the title keep their earlier value.
  ASSERT_TRUE(Main->RunCommand(TCommand::ChangeProgramName));
  EXPECT_EQ(Registry.ReadProgramName(), "Coin Club of Bath");
  EXPECT_EQ(Main->windowTitle(), "Coin Club of Bath");

  // The next about box carries the new name; its product line does not change.
  Desktop.AnswerModal([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Coin Club of Bath");
    EXPECT_EQ(dialog.findChild<QLabel*>("Version")->text(), "Arcavo");
    dialog.findChild<QPushButton*>("OKButton")->click();
  });
  ASSERT_TRUE(Main->RunCommand(TCommand::About));
  // The last recorded call's text is the about box's class name, which shows that About went
  // through the scripted desktop's modal dialog.
  EXPECT_EQ(Desktop.Calls().last().Text, "TAboutBox");
}

// Three runs, answered in this order: a PNG saved under an .SVG name is refused by its extension,
// a missing file is refused, and a real JPEG is accepted.
TEST_F(CustomizeTest, ChangeProgramImageChecksTypeAndFileThenShowsThePicture) {
  const QString png = MakePicture(Temp, "logo.SVG", "PNG");
  const QString jpeg = MakePicture(Temp, "logo.Jpeg", "JPEG");
  // Each refused run takes a file answer and then an OK for its error box; the accepted run takes
  // only a file answer.
  Desktop.AnswerFile(png).AnswerButton(TButton::OK);
  Desktop.AnswerFile(Temp.File("missing.jpg")).AnswerButton(TButton::OK);
  Desktop.AnswerFile(jpeg);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Main->RunCommand(TCommand::ChangeProgramImage));

  const QList<TDesktopCall>& calls = Desktop.Calls();
  // Each refused run adds a file call and an error call, and the accepted run only its file call:
  // 2 + 2 + 1 = 5.
  ASSERT_EQ(calls.size(), 5);
  // The dialog lists every kind of picture the banner takes.
  for (const char* extension : {"jpg", "jpeg", "bmp", "ico", "wmf", "emf", "png", "gif", "webp", "tif", "tiff"}) {
    EXPECT_TRUE(IsImageExtension(QStringLiteral(".") + extension)) << extension;
    // An extension counts only when it is followed by a space or the closing parenthesis, so
    // "*.tif" cannot be matched inside "*.tiff".
    EXPECT_TRUE(calls[0].Filters.value(0).contains(QStringLiteral("*.%1 ").arg(extension)) ||
                calls[0].Filters.value(0).contains(QStringLiteral("*.%1)").arg(extension)))
        << extension << ": " << calls[0].Filters.value(0).toStdString();
  }
  EXPECT_EQ(calls[1].Heading, "Unsupported Image File");
  // The extension is reported as it appears in the file name, upper case included, after two
  // spaces.
  EXPECT_EQ(calls[1].Text, "Unsupported image file type:  .SVG");
  EXPECT_EQ(calls[1].MsgKind, TMsgKind::Error);
  EXPECT_EQ(calls[3].Heading, "Image File Not Found");
  EXPECT_EQ(calls[3].Text, "Image file not found:  " + Temp.File("missing.jpg"));
  EXPECT_EQ(calls[4].Type, TDesktopCall::PictureCall);

  // Only the accepted JPEG's path is stored; the refused files leave no trace in the store.
  EXPECT_EQ(Registry.ReadProgramImage(), jpeg);
  TBanner& banner = Main->Banner();
  EXPECT_TRUE(banner.UserPictureShown());
  EXPECT_TRUE(banner.DefaultImage().isHidden());
  EXPECT_FALSE(banner.UsersImage().pixmap().isNull());
  // The user picture takes exactly the default image's place, and showing it turns the first
  // banner line's background white.
  EXPECT_EQ(banner.UsersImage().geometry(), banner.DefaultImage().geometry());
  EXPECT_EQ(banner.BannerLine1().palette().color(QPalette::Window), QColor(Qt::white));
  // A small picture is never enlarged.
  EXPECT_EQ(banner.UsersImage().PictureRect().size(), QSize(80, 60));

  // Restore Defaults brings the name and the built-in picture back.
  Registry.WriteProgramName("Shop");
  // The name is first changed directly in the store, so the checks below show that Restore
  // Defaults rewrites it instead of leaving it.
  ASSERT_TRUE(Main->RunCommand(TCommand::RestoreDefaults));
  EXPECT_EQ(Registry.ReadProgramName(), "Arcavo");
  EXPECT_EQ(Registry.ReadProgramImage(), "");
  EXPECT_FALSE(banner.UserPictureShown());
  EXPECT_FALSE(banner.DefaultImage().isHidden());
  // With the built-in picture back, the first banner line returns to a black background.
  EXPECT_EQ(banner.BannerLine1().palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(Main->windowTitle(), "Arcavo");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Arcavo");
}

// A stored name written before Create and a stale display name set beforehand show that the window
// takes its display name from the store while it is being built.
TEST_F(CustomizeTest, TheStoredProgramNameIsTheApplicationsNameFromTheStart) {
  Registry.WriteProgramName("Coin Club of Bath");
  QGuiApplication::setApplicationDisplayName("left over");
  Create();
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Coin Club of Bath");
}

TEST_F(CustomizeTest, RestoreDefaultsWithoutWriteAccessKeepsThePicture) {
  const QString jpeg = MakePicture(Temp, "club.jpg", "JPEG");
  Desktop.AnswerFile(jpeg);
  ASSERT_TRUE(Main->RunCommand(TCommand::ChangeProgramImage));
  ASSERT_TRUE(Main->Banner().UserPictureShown());
  // The store is blocked only after the picture has been stored, so the first part writes
  // normally.
  BlockStore(Temp);
  Desktop.ClearLog();
  // One OK for each of the two messages the failed restore raises.
  Desktop.AnswerButton(TButton::OK).AnswerButton(TButton::OK);
  ASSERT_TRUE(Main->RunCommand(TCommand::RestoreDefaults));
  EXPECT_EQ(Desktop.Messages(), (QStringList{GetMessage(1576), GetMessage(1577)}));
  // Since nothing could be written, the banner keeps the user picture instead of switching on its
  // own.
  EXPECT_TRUE(Main->Banner().UserPictureShown());
}

TEST_F(CustomizeTest, StartUpShowsTheStoredPictureOnlyWhenItsFileExists) {
  const QString jpeg = MakePicture(Temp, "shop.jpg", "JPEG");
  Registry.WriteProgramImage(jpeg);
  // An empty stored name falls back to the default name for both the title and the banner.
  Registry.WriteProgramName("");
  Create();
  EXPECT_TRUE(Main->Banner().UserPictureShown());
  EXPECT_FALSE(Main->Banner().UsersImage().pixmap().isNull());
  EXPECT_EQ(Main->windowTitle(), "Arcavo");
  EXPECT_EQ(Main->Banner().BannerLine1().text(), "Arcavo");
  EXPECT_EQ(Main->Banner().BannerLine3().text(), "www.quarrydell.com");

  QFile::remove(jpeg);
  // The picture's file is gone, so start-up shows the built-in picture but leaves the stored path
  // as it was.
  Create();
  EXPECT_FALSE(Main->Banner().UserPictureShown());
  EXPECT_EQ(Main->Banner().BannerLine1().palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(Registry.ReadProgramImage(), jpeg) << "the setting itself is kept";
}
