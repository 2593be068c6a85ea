// Start-up and closing: the settings folder of the first start, the window state in the INI
// file, reopening the last database, and what Exit writes.
#include <QDir>
#include <QChildEvent>
#include <QPointer>
#include <QScreen>
#include <QFile>
#include <QSettings>

#include "MainFixture.h"
#include "app/voWindowSettings.h"

namespace {
void WriteIni(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.toUtf8());
}
}  // namespace

TEST_F(MainWindowTest, TheFirstStartCreatesTheSettingsFolderAndAnEmptyIniFile) {
  const QString ini = Registry.IniFilePath();
  ASSERT_FALSE(QFile::exists(ini));
  PrepareSettingsFolder(Registry);
  ASSERT_TRUE(QFile::exists(ini));
  EXPECT_EQ(QFileInfo(ini).size(), 0);
  // A later start leaves the file as it is.
  WriteIni(ini, "[Window]\nWindowState=2\n");
  PrepareSettingsFolder(Registry);
  EXPECT_EQ(ReadWindowState(ini), 2);
}

TEST_F(MainWindowTest, OnlyAMaximisedWindowStateIsRestored) {
  struct Case {
    const char* ini;  // nullptr: no INI file
    bool maximised;
  };
  const Case cases[] = {{nullptr, false}, {"[Window]\nWindowState=1\n", false},
                        {"[Window]\nWindowState=2\n", true}, {"[Window]\nWindowState=x\n", false}};
  for (const Case& c : cases) {
    QFile::remove(Registry.IniFilePath());
    if (c.ini) WriteIni(Registry.IniFilePath(), QString::fromLatin1(c.ini));
    Create();
    EXPECT_EQ(Main->windowState().testFlag(Qt::WindowMaximized), c.maximised) << (c.ini ? c.ini : "none");
    EXPECT_FALSE(Main->windowState().testFlag(Qt::WindowMinimized));
    Main->show();
    QCoreApplication::processEvents();  // the window system's answer to the state
    // Maximised, the window fills the screen; either way it comes back at its design size,
    // made smaller where the screen is smaller.
    const QSize opening = OpeningGeometry(QSize(1000, 680), QSize(780, 480), Main->screen()->availableGeometry()).size();
    if (c.maximised)
      EXPECT_EQ(Main->frameGeometry(), Main->screen()->availableGeometry());
    else
      EXPECT_EQ(Main->size(), opening) << Main->width() << "x" << Main->height();
    Main->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(Main->size(), opening) << Main->width() << "x" << Main->height();
  }
}

TEST_F(MainWindowTest, ExitWithTheBannerClosesAtOnceAndWritesTheWindowAndGridColumns) {
  // An earlier run left 28 columns; the grid now has 20.
  QString earlier = "[Window]\nWindowState=2\nLeft=10\n[columns]\n";
  for (int n = 1; n <= 28; ++n) earlier += QStringLiteral("column%1=1\n").arg(n);
  earlier += "[CWidth]\n";
  for (int n = 1; n <= 28; ++n) earlier += QStringLiteral("width%1=99\n").arg(n);
  WriteIni(Registry.IniFilePath(), earlier);
  Create();
  for (int n = 1; n <= 20; ++n) Items.Columns.append({n % 2 == 1, 40 + n});
  Main->showNormal();
  ASSERT_TRUE(SidebarOn(TSidebarEntry::Exit));
  Click(TSidebarEntry::Exit);  // no question: the scripted desktop would fail on one
  EXPECT_FALSE(Main->isVisible());

  QSettings ini(Registry.IniFilePath(), QSettings::IniFormat);
  ini.beginGroup("Window");
  EXPECT_EQ(ini.childKeys(), QStringList{"WindowState"});
  EXPECT_EQ(ini.value("WindowState").toInt(), 0);
  ini.endGroup();
  ini.beginGroup("columns");
  EXPECT_EQ(ini.childKeys().size(), 28) << "keys beyond the grid's columns stay";
  EXPECT_EQ(ini.value("column1").toString(), "1");
  EXPECT_EQ(ini.value("column2").toString(), "0");
  EXPECT_EQ(ini.value("column28").toString(), "1");
  ini.endGroup();
  ini.beginGroup("CWidth");
  EXPECT_EQ(ini.childKeys().size(), 20);
  EXPECT_EQ(ini.value("width1").toInt(), 41);
  EXPECT_EQ(ini.value("width20").toInt(), 60);
}

TEST_F(MainWindowTest, WithoutAnIniFileNothingIsWrittenAtExit) {
  Main->show();
  Main->RunCommand(TCommand::Exit);
  EXPECT_FALSE(Main->isVisible());
  EXPECT_FALSE(QFile::exists(Registry.IniFilePath()));
}

TEST_F(MainWindowTest, AMissingLastDatabaseIsIgnoredAndAnUnreadableOneIsReported) {
  Registry.WriteDataBasePath(Temp.Path());
  Registry.WriteDataBaseFileName("gone.avdb");
  Main->OpenLastDatabase();
  EXPECT_FALSE(Main->Database().IsOpen());
  EXPECT_TRUE(Desktop.Calls().isEmpty());

  QFile garbage(Temp.File("broken.avdb"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write(QByteArray(4096, 'x'));
  garbage.close();
  Registry.WriteDataBaseFileName("broken.avdb");
  Desktop.AnswerButton(TButton::OK);
  Main->OpenLastDatabase();
  ASSERT_EQ(Desktop.Calls().size(), 1);
  EXPECT_EQ(Desktop.Calls()[0].Type, TDesktopCall::HeadingBoxCall);
  EXPECT_EQ(Desktop.Calls()[0].MsgKind, TMsgKind::Error);
  EXPECT_TRUE(Desktop.Calls()[0].Text.contains("broken.avdb"));
  // The program goes on without a database.
  EXPECT_FALSE(Main->Database().IsOpen());
  EXPECT_FALSE(SidebarOn(TSidebarEntry::Folders));
  EXPECT_TRUE(MenuOn(TCommand::OpenDatabase));
  EXPECT_FALSE(MenuOn(TCommand::CloseDatabase));
  EXPECT_EQ(Main->windowTitle(), "Arcavo");
}

TEST_F(MainWindowTest, TheWindowsAreCreatedOnceInStartUpOrder) {
  // Every object that gets a parent while the main window is made, in that order.
  struct TParenting : QObject {
    QList<QPointer<QObject>> Children;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::ChildAdded) Children << static_cast<QChildEvent*>(event)->child();
      return false;
    }
  } parenting;
  qApp->installEventFilter(&parenting);
  Create(false);
  qApp->removeEventFilter(&parenting);

  // Every window the program has, in start-up order; those not built yet are simply absent.
  const QStringList order{"TFolderForm",       "TWarningForm",      "TAddNewFolder",    "TItemForm",
                          "TSelectColumnsDialog", "TDataChangedDialog", "TSortDialog",    "TFilterDialog",
                          "TRenameFolder",     "TLabelSelector",    "TGetCollectionOf", "TDeleteCustomLabels",
                          "TOKBottomDlg",      "TFolderProperties", "TAddressForm",     "TAboutBackupRestore",
                          "TLocationAndName",  "TQuickStartDialogBox"};
  QList<QObject*> seen;
  QStringList created;
  for (const QPointer<QObject>& child : parenting.Children) {
    if (!child || seen.contains(child.data())) continue;  // a later move to another parent
    seen << child.data();
    const QString name = QString::fromLatin1(child->metaObject()->className());
    if (order.contains(name)) created << name;
  }
  // Those built so far, written out: a window made twice, out of place or not at all fails.
  const QStringList windows{"TFolderForm",   "TWarningForm",     "TAddNewFolder",      "TItemForm",
                            "TSelectColumnsDialog", "TDataChangedDialog", "TSortDialog", "TFilterDialog",
                            "TRenameFolder", "TLabelSelector", "TGetCollectionOf", "TDeleteCustomLabels",
                            "TOKBottomDlg",  "TFolderProperties", "TAddressForm", "TLocationAndName",
                            "TQuickStartDialogBox"};
  EXPECT_EQ(created, windows);
}
