// The about box as splash and as Help > About: its texts, its picture and its link.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "screens/custom/voAboutBox.h"
#include "widgets/voLinkLabel.h"
#include "widgets/voPictureBox.h"
#include <QFile>

#include "support/MetafileSamples.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

TEST(AboutBox, FillsTheVersionTextsAndDiffersOnlyInOKAndLinkBetweenSplashAndModal) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  TRegistry registry(desktop, temp.Settings());
  registry.WriteProgramName("Coin Club");

  // The splash comes back already shown. Its title follows the stored program name, while the
  // version label keeps the program's fixed name.
  std::unique_ptr<TAboutBox> splash = ShowSplash(registry, desktop);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->windowTitle(), "Coin Club");
  EXPECT_EQ(splash->Version().text(), "Arcavo");
  EXPECT_EQ(splash->FullVersion().text(), "Version 9.0.1.1");
  EXPECT_EQ(splash->CompanyName().text(), "Quarrydell Software");
  EXPECT_TRUE(splash->Copyright().text().contains("Quarrydell Software"));
  EXPECT_EQ(splash->WebAddress().text(), "www.quarrydell.com");
  // The motto label keeps its text but is hidden in the splash.
  EXPECT_TRUE(splash->Motto().isHidden());
  EXPECT_FALSE(splash->Motto().text().isEmpty());
  // The splash has no OK button, and its web address is plain text, not a link.
  EXPECT_TRUE(splash->OKButton().isHidden());
  EXPECT_FALSE(splash->WebAddress().font().underline());
  EXPECT_FALSE(splash->DefaultImage().isHidden());
  // Lines follow each other from top to bottom, each centred.
  EXPECT_GT(splash->Version().y(), splash->Motto().y());
  EXPECT_GT(splash->Copyright().y(), splash->WebAddress().y());
  EXPECT_NEAR(splash->WebAddress().geometry().center().x(), splash->width() / 2, 1);

  // The handler runs while the modal box is open. It checks the link's underline and blue colour,
  // clicks the link, and then closes the box with OK.
  desktop.AnswerModal([](QDialog& dialog) {
    auto& box = static_cast<TAboutBox&>(dialog);
    EXPECT_FALSE(box.OKButton().isHidden());
    EXPECT_TRUE(box.WebAddress().font().underline());
    EXPECT_EQ(box.WebAddress().palette().color(QPalette::WindowText), QColor(0, 0, 255));
    emit box.WebAddress().Clicked();
    box.OKButton().click();
  });
  ShowAboutBox(registry, desktop, nullptr);
  EXPECT_TRUE(desktop.AllAnswersUsed());
  ASSERT_EQ(desktop.OpenedUrls().size(), 1);
  EXPECT_EQ(desktop.OpenedUrls()[0].toString(), "http://www.quarrydell.com");
}

TEST(AboutBox, ShowsTheProgramImageOnlyForAnExistingFileOfAnAcceptedType) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  TRegistry registry(desktop, temp.Settings());
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(temp.File("me.jpg"), "JPEG"));
  ASSERT_TRUE(image.save(temp.File("me.svg"), "PNG"));
  struct Case {
    QString stored;
    bool own;
  };
  // An empty value, a PNG saved under a .svg name and a missing file all keep the default image;
  // only the existing .jpg shows the user's image, in the default image's place.
  const Case cases[] = {{"", false}, {temp.File("me.svg"), false}, {temp.File("gone.jpg"), false},
                        {temp.File("me.jpg"), true}};
  for (const Case& c : cases) {
    registry.WriteProgramImage(c.stored);
    TAboutBox box(registry, desktop, TAboutBox::Modal);
    box.FillAboutBox();
    EXPECT_EQ(box.UsersImage().isHidden(), !c.own) << c.stored.toStdString();
    EXPECT_EQ(box.DefaultImage().isHidden(), c.own) << c.stored.toStdString();
    if (c.own) {
      EXPECT_EQ(box.UsersImage().geometry(), box.DefaultImage().geometry());
      // Shrunk to fit the 230 x 180 area, keeping its proportions.
      EXPECT_EQ(box.UsersImage().PictureRect().width(), 230);
      // Fitting 400 x 300 into 230 x 180, the width is the limit: the scale is 230/400 = 0.575, so
      // the height is 300 x 0.575 = 172.5.
      EXPECT_NEAR(box.UsersImage().PictureRect().height(), 172.5, 1);
    }
  }
}

TEST(AboutBox, DrawsAWmfOrEmfProgramImage) {
  TTempFolder temp;
  TScriptedDesktop desktop;
  TRegistry registry(desktop, temp.Settings());
  // Extension case makes no difference: .EMF is drawn as well as .wmf.
  for (const QString& name : {QStringLiteral("logo.wmf"), QStringLiteral("logo.EMF")}) {
    QFile file(temp.File(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two files differ only in their sample contents and their extensions.
    file.write(name.endsWith("wmf") ? MetafileSamples::RedSquareWmf() : MetafileSamples::RedSquareEmf());
    file.close();
    registry.WriteProgramImage(file.fileName());
    TAboutBox box(registry, desktop, TAboutBox::Modal);
    box.FillAboutBox();
    EXPECT_FALSE(box.UsersImage().isHidden()) << name.toStdString();
    EXPECT_TRUE(box.UsersImage().HasPicture()) << name.toStdString();
    // A 100-pixel drawing in the 230 x 180 area: shown at its own size, never enlarged.
    EXPECT_NEAR(box.UsersImage().PictureRect().height(), 100, 1) << name.toStdString();
  }
}
