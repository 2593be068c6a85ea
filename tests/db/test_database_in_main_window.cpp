// The database commands as the user reaches them: through the main window's File menu and
// start-up, answered by the scripted desktop.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "app/voMain.h"
#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "db/DbFiles.h"
#include "screens/database/voDatabaseFile.h"
#include "data/db/voDbCreator.h"
#include "screens/database/voLocationAndName.h"
#include "screens/database/voQuickStart.h"
#include "support/TScriptedDesktop.h"
#include "support/TTempFolder.h"

namespace {

// Registry is built from Desktop and Temp, so those must stay declared above it to be constructed
// first.
class MainWindowDatabase : public ::testing::Test {
protected:
  // A fresh program start on the same settings.
  TMain& Start() {
    // The old window is destroyed before the new one is built, so two TMain never share the
    // settings at once.
    Main.reset();
    Main = std::make_unique<TMain>(Desktop, Registry);
    // The last database is opened before the quick start runs; StartUpReopensTheLastDatabase shows
    // the quick start is skipped when one is open.
    Main->OpenLastDatabase();
    Main->ExecuteQuickStart();
    return *Main;
  }
  bool Enabled(TCommand command) { return Main->Action(command)->isEnabled(); }
  QString Title() { return Main->windowTitle(); }
  // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning void.
  QString Make(const QString& name) {
    EXPECT_TRUE(CreateCurrentDatabase(Temp.File(name)));
    return Temp.File(name);
  }

  TTempFolder Temp;
  TScriptedDesktop Desktop;
  TRegistry Registry{Desktop, Temp.Settings()};
  // Held by pointer so Start can throw the window away and build a new one.
  std::unique_ptr<TMain> Main;
};

// Records the status, location and name labels in that order, then presses OK; seen is captured by
// reference and must outlive the dialog.
std::function<void(QDialog&)> ReadLocation(QStringList& seen) {
  return [&seen](QDialog& dialog) {
    auto& location = dynamic_cast<TLocationAndName&>(dialog);
    seen << location.StatusLabel->text() << location.LocationLabel->text() << location.NameLabel->text();
    location.OkButton->click();
  };
}

// The flag is captured by value because the answer runs long after ChooseCreate returns.
std::function<void(QDialog&)> ChooseCreate(bool doNotShowAgain) {
  return [=](QDialog& dialog) {
    auto& quick = dynamic_cast<TQuickStartDialogBox&>(dialog);
    quick.CreateDatabaseRadioButton->click();
    quick.DoNotShowThisDialogBoxAgainCheckBox->setChecked(doNotShowAgain);
    quick.OkBtn->click();
  };
}

}  // namespace

TEST_F(MainWindowDatabase, FileMenuNewOpenSaveAsClose) {
  // With the quick start off, Start asks nothing, so the queued answers go only to the commands
  // below.
  Registry.WriteDisplayQuickStart(false);
  Start();
  EXPECT_EQ(Title(), "Arcavo");
  EXPECT_TRUE(Enabled(TCommand::NewDatabase));
  EXPECT_TRUE(Enabled(TCommand::OpenDatabase));
  EXPECT_FALSE(Enabled(TCommand::CloseDatabase));
  EXPECT_FALSE(Enabled(TCommand::SaveDatabaseAs));

  Desktop.AnswerFile(Temp.File("First.avdb"));
  ASSERT_TRUE(Main->RunCommand(TCommand::NewDatabase));
  EXPECT_EQ(Title(), "Arcavo database file = First.avdb");
  EXPECT_TRUE(Enabled(TCommand::CloseDatabase));
  EXPECT_TRUE(Enabled(TCommand::SaveDatabaseAs));
  EXPECT_TRUE(Enabled(TCommand::AddressBook));

  // Open another, answered No: nothing changes.
  const QString second = Make("Second.avdb");
  // No to the close-and-open question leaves First open, and no file dialog is asked for.
  Desktop.AnswerButton(TButton::No);
  Main->RunCommand(TCommand::OpenDatabase);
  EXPECT_EQ(Desktop.Calls().last().Text, "Close First.avdb and open another database?");
  EXPECT_EQ(Main->Database().FilePath(), Temp.File("First.avdb"));

  // Answers are queued in the order the command asks: the confirmation, then the file dialog.
  Desktop.AnswerButton(TButton::Yes).AnswerFile(second);
  Main->RunCommand(TCommand::OpenDatabase);
  EXPECT_EQ(Title(), "Arcavo database file = Second.avdb");

  // Given without an extension, the name gets .avdb added, and Second.avdb stays on disk.
  Desktop.AnswerFile(Temp.File("Third"));
  Main->RunCommand(TCommand::SaveDatabaseAs);
  EXPECT_EQ(Title(), "Arcavo database file = Third.avdb");
  EXPECT_TRUE(QFile::exists(second));

  QStringList seen;
  Desktop.AnswerModal(ReadLocation(seen));
  Main->RunCommand(TCommand::LocationAndName);
  EXPECT_EQ(seen, (QStringList{"A database is open.", Temp.Path() + "/", "Third.avdb"}));

  Main->RunCommand(TCommand::CloseDatabase);
  EXPECT_FALSE(Main->Database().IsOpen());
  EXPECT_EQ(Title(), "Arcavo");
  EXPECT_FALSE(Enabled(TCommand::CloseDatabase));
  EXPECT_FALSE(Enabled(TCommand::AddressBook));
  // Location and name stays enabled with no database; its labels then read "<null>".
  EXPECT_TRUE(Enabled(TCommand::LocationAndName));
  seen.clear();
  Desktop.AnswerModal(ReadLocation(seen));
  Main->RunCommand(TCommand::LocationAndName);
  EXPECT_EQ(seen, (QStringList{"A database is not open.", "<null>", "<null>"}));

  // Closed: the next start opens nothing and, with the quick start turned off, asks nothing.
  Start();
  EXPECT_FALSE(Main->Database().IsOpen());
}

TEST_F(MainWindowDatabase, StartUpReopensTheLastDatabase) {
  const QString path = Make("Last.avdb");
  // Folder and file name are stored separately; start-up joins them to find the file.
  Registry.WriteDataBasePath(Temp.Path());
  Registry.WriteDataBaseFileName("Last.avdb");
  Start();  // the quick start is not offered while a database is open
  EXPECT_EQ(Main->Database().FilePath(), path);
  EXPECT_EQ(Title(), "Arcavo database file = Last.avdb");
  // Reopening must happen without a single dialog or message.
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

TEST_F(MainWindowDatabase, BadFilesAreRefusedAndTheWindowStaysUsable) {
  Registry.WriteDisplayQuickStart(false);
  WriteBytes(Temp.File("notes.avdb"), "Shopping list\n");
  // Another program's Jet database: read, never written, and refused as not ours.
  const QByteArray jet = FileBytes(QStringLiteral(ARCAVO_TEST_DATA "/legacy/other-program-V2000.mdb"));
  WriteBytes(Temp.File("Old.mdb"), jet);

  // The last database is no longer a database: said once, then the quick start may follow.
  Registry.WriteDataBasePath(Temp.Path());
  Registry.WriteDataBaseFileName("notes.avdb");
  // OK answers the one message about the bad last database.
  Desktop.AnswerButton(TButton::OK);
  Start();
  // Message 30 is shown once with the path, and the remembered path is cleared.
  EXPECT_EQ(Desktop.Messages(), QStringList{FormatMessage(30, Temp.File("notes.avdb"))});
  EXPECT_EQ(Registry.GetDataBaseFullPath(), "");

  Desktop.AnswerFile(Temp.File("Old.mdb")).AnswerButton(TButton::OK);
  Main->RunCommand(TCommand::OpenDatabase);
  // A Jet file from another program is refused with message 1608.
  EXPECT_EQ(Desktop.Calls().last().Heading, "Invalid Database File");
  EXPECT_EQ(Desktop.Calls().last().Text, FormatMessage(1608, Temp.File("Old.mdb")));
  EXPECT_FALSE(Main->Database().IsOpen());
  EXPECT_EQ(Title(), "Arcavo");
  EXPECT_FALSE(Enabled(TCommand::CloseDatabase));
  // Both refused files are compared byte for byte with what was written, so refusal never writes
  // to them.
  EXPECT_EQ(FileBytes(Temp.File("Old.mdb")), jet);
  EXPECT_EQ(FileBytes(Temp.File("notes.avdb")), "Shopping list\n");

  // After the refusals the window still opens a good file.
  Desktop.AnswerFile(Make("Good.avdb"));
  Main->RunCommand(TCommand::OpenDatabase);
  EXPECT_EQ(Title(), "Arcavo database file = Good.avdb");
}

TEST_F(MainWindowDatabase, QuickStartAtStartUp) {
  const QString settings = Registry.GetSettingsFolder();
  QDir().mkpath(settings);
  // The settings folder ends in "/"; with Arcavo.avdb and Arcavo2.avdb taken, the first free
  // default name is Arcavo3.avdb.
  for (const char* taken : {"Arcavo.avdb", "Arcavo2.avdb"}) WriteBytes(settings + taken, "taken");

  // Closed by its close box: nothing happens, and it is offered again at the next start.
  Desktop.AnswerModal([](QDialog& dialog) { dialog.close(); });
  Start();
  EXPECT_EQ(Desktop.Calls().last().Heading, "Arcavo Quick Start");
  EXPECT_FALSE(Main->Database().IsOpen());

  QStringList seen;
  // Two modals answered in order: the quick start choosing Create with the box checked, then the
  // location dialog.
  Desktop.AnswerModal(ChooseCreate(true)).AnswerModal(ReadLocation(seen));
  Start();
  EXPECT_EQ(Main->Database().FilePath(), settings + "Arcavo3.avdb");
  EXPECT_EQ(seen, (QStringList{"Success.  You have created a new Arcavo database.", settings, "Arcavo3.avdb"}));
  EXPECT_EQ(Title(), "Arcavo database file = Arcavo3.avdb");
  // The taken names are skipped, not overwritten.
  EXPECT_EQ(FileBytes(settings + "Arcavo2.avdb"), "taken");

  // "Do not show this dialog box again": a later start without a database asks nothing.
  Main->RunCommand(TCommand::CloseDatabase);
  // Clearing the log leaves Calls holding only what the next start asks.
  Desktop.ClearLog();
  Start();
  EXPECT_TRUE(Desktop.Calls().isEmpty());
}

TEST_F(MainWindowDatabase, QuickStartHelpOpensTheGuidesTopic) {
  Desktop.AnswerModal([&](QDialog& dialog) {
    // Help is clicked and the dialog closed, so nothing is created and only the help request
    // remains.
    dynamic_cast<TQuickStartDialogBox&>(dialog).HelpBtn->click();
    dialog.close();
  });
  Start();
  EXPECT_EQ(Desktop.HelpShown(), QStringList{"topic getting-started.html"});
}
