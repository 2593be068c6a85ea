#include "screens/database/voDatabaseFile.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRadioButton>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/db/voDbCreator.h"
#include "data/db/voLegacyImport.h"
#include "screens/database/voLocationAndName.h"
#include "screens/database/voQuickStart.h"
#include "data/db/voSchemaUpgrade.h"
#include "data/db/voUpgradeCopy.h"
#include "shell/voBackgroundWork.h"
#include "shell/voHelpTopics.h"
#include "widgets/voWaitCursor.h"

namespace {
const int ConnectFailedMessage = 30;
const int FileNotFoundMessage = 31;
const int NotOurDatabaseMessage = 1608;

const char* const InvalidFileHeading = "Invalid Database File";
const char* const NotADatabaseHeading = "The file is not a database";
const char* const DamagedHeading = "The database file is damaged";
const char* const UnableToOpenHeading = "Unable to open the database file";
const char* const InUseHeading = "The database file is in use by another program";
const char* const ReadOnlyHeading = "The database file is read-only";
const char* const UpgradeFailedHeading = "Unable to bring the database file up to date";
const char* const UpgradedHeading = "A copy of the database was kept";
const char* const CreateFailedHeading = "Unable to create a database.";
const char* const CopyFailedHeading = "Unable to save a copy of the database";
const char* const OpenFilesList = "OpenDatabases.txt";

bool IsOlderDatabase(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 ||
         ProbeDatabaseFile(path) == TDatabaseFileKind::Jet;
}

QString Counted(qint64 n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(QLocale().toString(n), QLatin1String(n == 1 ? one : many));
}

bool SameFile(const QString& a, const QString& b) {
  const QString first = QFileInfo(a).canonicalFilePath();
  return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}
// Creating a file is quick but can take a moment on a slow disk.
bool CreateWithWaitCursor(TdbCreator& creator) {
  TWaitCursor wait;
  return creator.CreateDatabase();
}

}  // namespace

QString StartupFilePath(const QString& argument) {
  if (argument.isEmpty()) return {};
  const QString local = argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                            ? QUrl(argument).toLocalFile()
                            : argument;
  return local.isEmpty() ? argument : QFileInfo(local).absoluteFilePath();
}

TDatabaseCommands::TDatabaseCommands(TDatabaseHost& host, TDesktop& desktop, TRegistry& registry,
                                     TDatabase& database, QWidget* dialogParent)
    : Host(host),
      Desktop(desktop),
      Registry(registry),
      Database(database),
      Location(std::make_unique<TLocationAndName>(desktop, registry, database, dialogParent)),
      QuickStart(std::make_unique<TQuickStartDialogBox>(dialogParent)) {
  QuickStart->SetHelpHandler([this] { Host.ShowHelpTopic(QuickStartHelpContext); });
}

// The program ends normally with the file still open: that counts as a clean close.
TDatabaseCommands::~TDatabaseCommands() { ListAsClosed(); }

bool TDatabaseCommands::ConnectDatabase(const QString& path) {
  return Connect(path) == TConnectOutcome::Connected;
}

TDatabaseCommands::TConnectOutcome TDatabaseCommands::Connect(const QString& path, bool wholeFile) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists() || info.isDir()) {
    Desktop.MessageBox(FormatMessage(FileNotFoundMessage, path), TMsgKind::Error, TButtons::OK);
    return TConnectOutcome::Failed;
  }
  CloseConnection();
  // Judged by its bytes before SQLite touches it: SQLite would take an empty or foreign file
  // for a new database and could write into it.
  switch (ProbeDatabaseFile(path)) {
    case TDatabaseFileKind::SQLite: break;
    case TDatabaseFileKind::Jet: return TConnectOutcome::NotOurs;
    case TDatabaseFileKind::Damaged: return RefuseConnection(QLatin1String(DamagedHeading), path);
    default: return RefuseConnection(QLatin1String(NotADatabaseHeading), path);
  }
  // Refused now rather than at the first save, when the user's typing would be lost.
  if (!IsWritableDatabaseFile(path)) return RefuseConnection(QLatin1String(ReadOnlyHeading), path);
  if (!Database.Connect(path, TDatabase::TMissingFile::Refuse))
    return RefuseConnection(QLatin1String(UnableToOpenHeading), path);

  const std::optional<TRefusal> refusal = VerifyConnection(wholeFile || WasLeftOpen(path));
  if (!refusal) return TConnectOutcome::Connected;
  return RefuseConnection(refusal->Heading, path, refusal->Text);
}

// Nothing when the connected file may be used; otherwise the heading (and text) that explain
// the refusal.
std::optional<TDatabaseCommands::TRefusal> TDatabaseCommands::VerifyConnection(bool wholeFile) {
  TWaitCursor wait;
  sqlite3* handle = Database.Handle();
  QSqlQuery query(Database.Connection());
  query.setForwardOnly(true);
  const auto damagedOrBusy = [handle] {
    return TRefusal{QLatin1String(IsBusyError(handle) ? InUseHeading : DamagedHeading), {}};
  };
  // The header was judged before connecting; the schema is read whole here, so a damaged
  // one is refused before anything reads or writes the tables.
  if (!query.exec(QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master")))
    return damagedOrBusy();
  // Arcavo makes tables and indexes only. A trigger would run on the program's own writes
  // and a view could stand in for a table: either lets the file act on its own.
  QStringList foreign;
  while (query.next()) {
    const QString type = query.value(0).toString();
    if (type == QLatin1String("trigger") || type == QLatin1String("view"))
      foreign << type + QLatin1Char(' ') + query.value(1).toString();
  }
  if (query.lastError().isValid()) return damagedOrBusy();
  if (!foreign.isEmpty())
    return TRefusal{GetMessage(1637), FormatMessageValues(1638, {QDir::toNativeSeparators(Database.FilePath()),
                                                                  foreign.join(QStringLiteral(", "))})};
  // Every page, only where it pays: the time grows with the file.
  if (wholeFile && (!query.exec(QStringLiteral("PRAGMA quick_check(1)")) || !query.next() ||
                    query.value(0).toString() != QLatin1String("ok")))
    return damagedOrBusy();
  query.finish();
  // A newer program's file is refused before the upgrade could rewrite what it added.
  const int version = ReadSchemaVersion(Database.Connection());
  // No Arcavo writes a layout below zero; the upgrade cannot know what such a file holds.
  if (version < 0)
    return TRefusal{GetMessage(1635), FormatMessageValues(1636, {QDir::toNativeSeparators(Database.FilePath()),
                                                                  QString::number(version)})};
  if (version > CurrentSchemaVersion)
    return TRefusal{GetMessage(1627),
                    FormatMessageValues(1628, {QDir::toNativeSeparators(Database.FilePath()), QString::number(version),
                                               QString::number(CurrentSchemaVersion)})};
  if (sqlite3_db_readonly(handle, "main") == 1) return TRefusal{QLatin1String(ReadOnlyHeading), {}};
  // Taking the write lock and giving it back writes nothing, but shows whether another
  // program is in the middle of writing and would make every save wait.
  if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
    if (IsBusyError(handle)) return TRefusal{QLatin1String(InUseHeading), {}};
    if ((sqlite3_extended_errcode(handle) & 0xff) == SQLITE_READONLY) return TRefusal{QLatin1String(ReadOnlyHeading), {}};
    return TRefusal{QLatin1String(UnableToOpenHeading), {}};
  }
  query.exec(QStringLiteral("ROLLBACK"));
  return std::nullopt;
}

TDatabaseCommands::TConnectOutcome TDatabaseCommands::RefuseConnection(const QString& heading,
                                                                        const QString& path, const QString& text) {
  CloseConnection();
  // Message 30 under a heading that names the cause, unless the cause has words of its own.
  Desktop.HeadingBox(heading, text.isEmpty() ? FormatMessage(ConnectFailedMessage, path) : text, TMsgKind::Error,
                     TButtons::OK);
  return TConnectOutcome::Failed;
}

bool TDatabaseCommands::IsValidDatabase() const {
  return Database.IsOpen() && ::IsValidDatabase(Database.Connection());
}

bool TDatabaseCommands::OpenDatabase(const QString& path, TFileCheck check) {
  const TConnectOutcome outcome = Connect(path, check == TFileCheck::WholeFile);
  if (outcome == TConnectOutcome::Failed) {
    ForgetLocation();
    Host.EnableNoDatabaseCommands();
    return false;
  }
  // The earlier edition's Jet files are not ours to open; their import is a separate step.
  if (outcome == TConnectOutcome::NotOurs || !IsValidDatabase()) {
    ForgetLocation();
    Host.EnableNoDatabaseCommands();
    CloseDatabase();
    Desktop.HeadingBox(QLatin1String(InvalidFileHeading), FormatMessage(NotOurDatabaseMessage, path),
                       TMsgKind::Error, TButtons::OK);
    return false;
  }
  // An older file is copied as it is before the upgrade changes it.
  QString keptCopy;
  if (UpgradeWillChange(Database)) {
    QString reason;
    bool kept = false;
    {
      TWaitCursor wait;
      kept = KeepPreUpgradeCopy(Database, CurrentSchemaVersion, &keptCopy, &reason);
    }
    if (!kept) {
      ForgetLocation();
      Host.EnableNoDatabaseCommands();
      CloseDatabase();
      ReportFailure(QLatin1String(UpgradeFailedHeading), path,
                    QStringLiteral("Before bringing a database up to date, Arcavo keeps a copy of it as it was, and "
                                   "the copy %1 could not be made: %2. The file has not been changed.")
                        .arg(QDir::toNativeSeparators(PreUpgradeCopyPath(path, CurrentSchemaVersion)), reason));
      return false;
    }
  }
  TSchemaUpgrade upgrade(Database.Connection());
  bool upgraded = false;
  {
    TWaitCursor wait;
    upgraded = upgrade.UpgradeDatabase();
  }
  if (!upgraded && !keptCopy.isEmpty()) RemoveDatabaseFiles(keptCopy);  // the file is as it was
  if (!upgraded) {
    // The upgrade is all or nothing, so the file is left as it was before the open.
    const QString reason = upgrade.LastError();
    const bool busy = upgrade.LastErrorWasBusy();
    ForgetLocation();
    Host.EnableNoDatabaseCommands();
    CloseDatabase();
    if (busy)
      RefuseConnection(QLatin1String(InUseHeading), path);
    else
      ReportFailure(QLatin1String(UpgradeFailedHeading), path, reason);
    return false;
  }
  ListAsOpen(path);
  RememberLocation(path);
  Host.UpdateMenus();
  Host.UpdateCommands();
  Host.LoadFolderTree();
  Host.UpdateTitle();
  if (!keptCopy.isEmpty())
    Desktop.HeadingBox(QLatin1String(UpgradedHeading),
                       QStringLiteral("%1 has been brought up to date for this version of Arcavo. The file as it "
                                      "was before is kept beside it as %2.")
                           .arg(QDir::toNativeSeparators(path), QFileInfo(keptCopy).fileName()),
                       TMsgKind::Information, TButtons::OK);
  return true;
}

TButton TDatabaseCommands::ConfirmCloseForNew() {
  return Desktop.HeadingBox(QStringLiteral("Database already open"),
                            QStringLiteral("Close %1 and create a new database?").arg(Registry.ReadDataBaseFilename()),
                            TMsgKind::Information, TButtons::YesNo);
}

TButton TDatabaseCommands::ConfirmCloseForOpen() {
  return Desktop.HeadingBox(QStringLiteral("Database already open"),
                            QStringLiteral("Close %1 and open another database?").arg(Registry.ReadDataBaseFilename()),
                            TMsgKind::Information, TButtons::YesNo);
}

void TDatabaseCommands::ChooseAndOpenDatabase() {
  if (Database.IsOpen()) {
    if (ConfirmCloseForOpen() != TButton::Yes) return;
    CloseDatabase();
  }
  TFileDialogRequest request;
  request.Caption = QStringLiteral("Open Database File");
  request.StartPath = LastFolder;
  request.Filters = QStringList{QLatin1String(DatabaseFilter), QLatin1String(OlderDatabaseFilter)};
  const QString chosen = Desktop.OpenFileName(request);
  if (!chosen.isEmpty()) OpenChosenDatabase(chosen);
  Host.UpdateTitle();
}

void TDatabaseCommands::NewDatabase() {
  if (Database.IsOpen()) {
    if (ConfirmCloseForNew() != TButton::Yes) return;
    CloseDatabase();
  }
  const QString path = ChooseSaveFileName(Desktop, QLatin1String(DatabaseFilter),
                                          QLatin1String(DatabaseExtension), QStringLiteral("New Database"));
  if (path.isEmpty()) return;
  TdbCreator creator = MakeDatabaseCreator(path);
  if (CreateWithWaitCursor(creator)) {
    CloseDatabase();
    OpenDatabase(path);
  } else {
    // Said plainly: the previous database is already closed, and silence would leave the
    // user wondering where the new one went.
    ReportFailure(QLatin1String(CreateFailedHeading), path, creator.LastError());
  }
}

void TDatabaseCommands::CloseDatabase() {
  Host.CloseAllScreens();
  if (Database.IsOpen()) LastFolder = QFileInfo(Database.FilePath()).absolutePath();
  CloseConnection();
  ForgetLocation();
  Host.UpdateMenus();
  Host.UpdateTitle();
}

void TDatabaseCommands::SaveDatabaseAs() {
  if (!Database.IsOpen()) return;
  const QString path = ChooseSaveFileName(Desktop, QLatin1String(DatabaseFilter),
                                          QLatin1String(DatabaseExtension), QStringLiteral("Save Database As"));
  if (path.isEmpty()) return;
  const QString current = Database.FilePath();
  // Screens close first, so changes they still hold are saved before the copy is taken.
  Host.CloseAllScreens();
  // Onto itself there is nothing to copy; the file is only closed and opened again.
  const bool copying = !SameFile(path, current);
  if (copying) {
    TWaitCursor wait;
    if (!Database.CopyTo(path)) {
      // The open database stays open and the target stays as it was.
      ReportFailure(QLatin1String(CopyFailedHeading), path, Database.LastError());
      Host.UpdateCommands();
      return;
    }
  }
  CloseDatabase();
  // The copy is read whole before it is used: damage it carried over shows now, while the
  // original is still beside it.
  OpenDatabase(path, copying ? TFileCheck::WholeFile : TFileCheck::HeaderAndSchema);
  Host.UpdateTitle();
}

void TDatabaseCommands::ShowLocation() { Location->ShowCurrent(); }

void TDatabaseCommands::OpenLastDatabase() {
  const QString path = Registry.GetDataBaseFullPath();
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  OpenAtStart(path, [this, &path] { OpenDatabase(path); });
}

void TDatabaseCommands::OpenFileAtStart(const QString& path) {
  const QString last = Registry.GetDataBaseFullPath();
  OpenAtStart(path, [this, &path] { OpenChosenDatabase(path); });
  // The failure was reported; the database of the last run stays the one to come back to.
  if (!Database.IsOpen() && !last.isEmpty() && QFileInfo(last).isFile())
    OpenAtStart(last, [this, &last] { OpenDatabase(last); });
}

void TDatabaseCommands::OpenAtStart(const QString& path, const std::function<void()>& open) {
  QString failure;
  try {
    open();
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
    if (failure.isEmpty()) failure = GetMessage(35);
  } catch (...) {
    failure = GetMessage(35);
  }
  if (failure.isEmpty()) return;
  // Whatever went wrong, the program goes on without a database.
  Host.CloseAllScreens();
  Database.Close();
  Desktop.HeadingBox(QStringLiteral("Unable to Open the Database"),
                     QStringLiteral("The database \"%1\" could not be opened:\n%2\n\n"
                                    "Arcavo continues without a database; use File > Open "
                                    "Database to choose one.")
                         .arg(QDir::toNativeSeparators(path), failure),
                     TMsgKind::Error, TButtons::OK);
  Host.EnableNoDatabaseCommands();
}

void TDatabaseCommands::RunQuickStart() {
  if (!Registry.ReadDisplayQuickStart()) return;
  if (Database.IsOpen()) return;
  QuickStart->Clear();
  if (Desktop.ExecModal(*QuickStart) != QDialog::Accepted) return;  // the close box
  if (QuickStart->CreateDatabaseRadioButton->isChecked())
    CreateFirstDatabase();
  else if (QuickStart->FindExistingDataBaseRadioButton->isChecked())
    FindPreviousDatabase();
  Registry.WriteDisplayQuickStart(!QuickStart->DoNotShowThisDialogBoxAgainCheckBox->isChecked());
}

void TDatabaseCommands::CreateFirstDatabase() {
  const QString folder = Registry.GetSettingsFolder();
  // A fresh account has no settings folder yet; the first database goes there all the same.
  if (!folder.isEmpty() && QDir().mkpath(folder)) {
    QString candidate = folder + QStringLiteral("Arcavo") + QLatin1String(DatabaseExtension);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
      candidate = folder + QStringLiteral("Arcavo%1").arg(n) + QLatin1String(DatabaseExtension);
    TdbCreator creator = MakeDatabaseCreator(candidate);
    if (CreateWithWaitCursor(creator)) {
      CloseDatabase();
      OpenDatabase(candidate);
    }
  }
  Host.EnableMainMenu();
  Host.UpdateMenus();
  LetWindowRepaint();
  Location->ShowCreated();
}

QString TDatabaseCommands::PreviousDatabasePath() const {
  return JoinPath(Registry.GetAppDataFolder(), QStringLiteral("Brackwater Software/Arcvn/Arcvn.mdb"));
}

void TDatabaseCommands::FindPreviousDatabase() {
  const QString path = PreviousDatabasePath();
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    OpenChosenDatabase(path);
  } else {
    // Not where the earlier edition kept it: perhaps copied over from another computer.
    TFileDialogRequest request;
    request.Caption = QStringLiteral("Find Your Existing Database");
    request.StartPath = QDir::homePath();
    // The earlier edition's file is most likely an older one: both kinds show at once.
    request.Filters = QStringList{QStringLiteral("Arcavo databases (*.avdb *.mdb)"), QLatin1String(DatabaseFilter),
                                  QLatin1String(OlderDatabaseFilter)};
    const QString chosen = Desktop.OpenFileName(request);
    if (!chosen.isEmpty()) OpenChosenDatabase(chosen);
  }
  Host.EnableMainMenu();
  Host.UpdateMenus();
  LetWindowRepaint();
  Location->ShowFound();
}

bool TDatabaseCommands::OpenChosenDatabase(const QString& path) {
  if (QFileInfo(path).isFile() && IsOlderDatabase(path)) return ImportAndOpen(path);
  return OpenDatabase(path);
}

QString TDatabaseCommands::ImportTarget(const QString& mdbPath, bool& openExisting) {
  openExisting = false;
  const QFileInfo source(mdbPath);
  const QDir folder = source.absoluteDir();
  const QString base = source.completeBaseName();
  const QString target = folder.filePath(base + QLatin1String(DatabaseExtension));
  if (!QFileInfo::exists(target)) return target;
  // The database made from this file before holds everything done since: it is opened by
  // default, and bringing the file over again never replaces it.
  QString other;
  for (int n = 2; other.isEmpty() || QFileInfo::exists(other); ++n)
    other = folder.filePath(QStringLiteral("%1 (%2)").arg(base).arg(n) + QLatin1String(DatabaseExtension));
  const TButton answer = Desktop.HeadingBox(
      GetMessage(1642),
      QStringLiteral("%1 already exists; it may be the database made from %2 before, with everything done in it "
                     "since.\n\nOpen it? Choose No to bring %2 over again into %3; %1 is kept as it is.")
          .arg(QDir::toNativeSeparators(target), source.fileName(), QFileInfo(other).fileName()),
      TMsgKind::Confirmation, TButtons::YesNoCancel);
  if (answer == TButton::Yes) {
    openExisting = true;
    return target;
  }
  if (answer == TButton::No) return other;
  return {};
}

bool TDatabaseCommands::ImportAndOpen(const QString& mdbPath) {
  const auto fail = [this] {
    ForgetLocation();
    Host.EnableNoDatabaseCommands();
    return false;
  };
  CloseDatabase();
  const QString folder = QFileInfo(mdbPath).absolutePath();
  if (!QFileInfo(folder).isWritable()) {
    ReportFailure(GetMessage(1639), mdbPath,
                  QStringLiteral("Arcavo makes the new database beside the older one, and that folder cannot be "
                                 "written. Copy the older database into a folder of your own and choose the copy."));
    return fail();
  }
  bool openExisting = false;
  const QString target = ImportTarget(mdbPath, openExisting);
  if (target.isEmpty()) return fail();
  if (openExisting) return OpenDatabase(target);

  const TImportResult result = RunBackgroundWork<TImportResult>(
      Desktop, GetMessage(1643),
      [&](TProgress& progress) { return TLegacyImport().Import(mdbPath, target, progress); },
      [](const QString& reason) {
        TImportResult failed;
        failed.Outcome = TImportOutcome::Failed;
        failed.Reason = reason;
        return failed;
      });
  switch (result.Outcome) {
    case TImportOutcome::Imported: break;
    case TImportOutcome::Cancelled: return fail();  // the user knows; nothing was left behind
    case TImportOutcome::NotOurs:
      fail();
      Desktop.HeadingBox(QLatin1String(InvalidFileHeading), FormatMessage(NotOurDatabaseMessage, mdbPath),
                         TMsgKind::Error, TButtons::OK);
      return false;
    case TImportOutcome::PasswordProtected:
      fail();
      Desktop.HeadingBox(GetMessage(1640),
                         QStringLiteral("%1\n\nArcavo cannot read a database that has a password. Remove the "
                                        "password with the program that set it, then choose the file again. The "
                                        "file has not been changed.")
                             .arg(QDir::toNativeSeparators(mdbPath)),
                         TMsgKind::Error, TButtons::OK);
      return false;
    default:
      fail();
      ReportFailure(GetMessage(1639), mdbPath,
                    result.Reason + QStringLiteral(" The file has not been changed."));
      return false;
  }
  if (!OpenDatabase(target)) return false;
  const TImportCounts& n = result.Counts;
  Desktop.HeadingBox(GetMessage(1641),
                     QStringLiteral("%1 now holds what %2 held: %3, %4, %5, %6 and %7.")
                         .arg(QFileInfo(target).fileName(), QFileInfo(mdbPath).fileName(),
                              Counted(n.Folders, "folder", "folders"), Counted(n.Items, "item", "items"),
                              Counted(n.Pictures, "picture", "pictures"), Counted(n.Contacts, "contact", "contacts"),
                              Counted(n.LabelSets, "label set", "label sets")),
                     TMsgKind::Information, TButtons::OK);
  return true;
}

void TDatabaseCommands::CloseConnection() {
  Database.Close();
  ListAsClosed();
}

QString TDatabaseCommands::OpenFilesListPath() const {
  const QString folder = Registry.GetSettingsFolder();
  return folder.isEmpty() ? QString() : JoinPath(folder, QLatin1String(OpenFilesList));
}

namespace {
QStringList ReadOpenFiles(const QString& listPath) {
  QFile file(listPath);
  if (listPath.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void WriteOpenFiles(const QString& listPath, const QStringList& paths) {
  if (listPath.isEmpty()) return;
  if (paths.isEmpty()) {
    QFile::remove(listPath);
    return;
  }
  QDir().mkpath(QFileInfo(listPath).absolutePath());
  QSaveFile file(listPath);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(paths.join(QLatin1Char('\n')).toUtf8() + '\n');
  file.commit();
}
}  // namespace

bool TDatabaseCommands::WasLeftOpen(const QString& path) const {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return !canonical.isEmpty() && ReadOpenFiles(OpenFilesListPath()).contains(canonical);
}

void TDatabaseCommands::ListAsOpen(const QString& path) {
  ListAsClosed();
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (canonical.isEmpty()) return;
  const QString listPath = OpenFilesListPath();
  QStringList open = ReadOpenFiles(listPath);
  // Two runs holding the same file share its one entry; the first to close it takes it off.
  if (!open.contains(canonical)) {
    open << canonical;
    WriteOpenFiles(listPath, open);
  }
  ListedPath = canonical;
}

void TDatabaseCommands::ListAsClosed() {
  if (ListedPath.isEmpty()) return;
  const QString listPath = OpenFilesListPath();
  QStringList open = ReadOpenFiles(listPath);
  if (open.removeAll(ListedPath) > 0) WriteOpenFiles(listPath, open);
  ListedPath.clear();
}

void TDatabaseCommands::ForgetLocation() {
  Registry.WriteDataBasePath(QString());
  Registry.WriteDataBaseFileName(QString());
}

void TDatabaseCommands::RememberLocation(const QString& path) {
  const QFileInfo info(path);
  Registry.WriteDataBasePath(info.absolutePath());
  Registry.WriteDataBaseFileName(info.fileName());
}

void TDatabaseCommands::ReportFailure(const QString& heading, const QString& path, const QString& reason) {
  QString text = QDir::toNativeSeparators(path);
  if (!reason.isEmpty()) text += QStringLiteral("\n\n") + reason;
  Desktop.HeadingBox(heading, text, TMsgKind::Error, TButtons::OK);
}

void TDatabaseCommands::LetWindowRepaint() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
