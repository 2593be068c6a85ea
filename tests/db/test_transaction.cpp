/*
 * Tests TScopedTransaction: a scope that ends without a commit rolls back, and a scope opened
 * inside a transaction becomes a savepoint that never ends the outer one. A transaction begun with
 * plain SQL is left to whoever began it. Failed begins and commits report an error and leave no
 * transaction open. The SQL log must name a failed statement with its error while no bound value
 * reaches any message. The fixture asks SQLite's autocommit flag whether a transaction is open, so
 * that check does not depend on the class under test.
 */
#include <sqlite3.h>

#include <QDate>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "db/DbFiles.h"
#include "data/db/voDatabase.h"
#include "data/db/voSqlLog.h"
#include "data/db/voTransaction.h"
#include "folders/FolderFixture.h"
#include "data/folders/voFolderStore.h"
#include "support/TTempFolder.h"

namespace {

class ScopedTransaction : public ::testing::Test {
protected:
  // Each test starts on a fresh file with one table; a connect failure prints its error so a
  // failed setup shows why.
  void SetUp() override {
    ASSERT_TRUE(Database.Connect(Temp.File("t.avdb"))) << Database.LastError().toStdString();
    Exec("CREATE TABLE T (V TEXT)");
  }
  void Exec(const QString& sql) { RunSql(Database.Connection(), sql); }
  QStringList Values() {
    QStringList values;
    QSqlQuery query(Database.Connection());
    EXPECT_TRUE(query.exec("SELECT V FROM T ORDER BY rowid"));
    while (query.next()) values << query.value(0).toString();
    return values;
  }
  // SQLite's autocommit flag is zero exactly while a transaction is open on the handle.
  bool InTransaction() { return sqlite3_get_autocommit(Database.Handle()) == 0; }

  TTempFolder Temp;
  TDatabase Database;
};

TEST_F(ScopedTransaction, RollsBackAtTheEndOfTheScopeUnlessCommitted) {
  {
    TScopedTransaction transaction(Database.Connection());
    ASSERT_TRUE(transaction.IsActive()) << transaction.LastError().text().toStdString();
    EXPECT_FALSE(transaction.IsNested());
    Exec("INSERT INTO T VALUES ('dropped')");
  }
  EXPECT_EQ(Values(), QStringList{});
  // The rollback must also leave the connection out of any transaction, not just discard the row.
  EXPECT_FALSE(InTransaction());
  {
    TScopedTransaction transaction(Database.Connection(), TScopedTransaction::TBegin::Immediate);
    Exec("INSERT INTO T VALUES ('kept')");
    EXPECT_TRUE(transaction.Commit());
    // Commit on an ended transaction returns false.
    EXPECT_FALSE(transaction.Commit()) << "a finished transaction cannot be committed again";
  }
  EXPECT_EQ(Values(), QStringList{"kept"});
  EXPECT_FALSE(InTransaction());
}

// The uncommitted inner scope undoes only its own insert, and the committed one keeps its insert
// inside the outer transaction. The outer rollback then discards both.
TEST_F(ScopedTransaction, InsideAnOpenTransactionItIsASavepointOfIt) {
  {
    TScopedTransaction outer(Database.Connection());
    Exec("INSERT INTO T VALUES ('outer')");
    {
      TScopedTransaction failed(Database.Connection());
      ASSERT_TRUE(failed.IsActive()) << failed.LastError().text().toStdString();
      EXPECT_TRUE(failed.IsNested());
      Exec("INSERT INTO T VALUES ('inner, undone')");
    }
    {
      TScopedTransaction done(Database.Connection());
      Exec("INSERT INTO T VALUES ('inner, kept')");
      EXPECT_TRUE(done.Commit());
    }
    EXPECT_TRUE(InTransaction()) << "the inner ones never end the outer one";
    EXPECT_EQ(Values(), (QStringList{"outer", "inner, kept"}));
  }
  EXPECT_EQ(Values(), QStringList{}) << "what the outer one did not commit is gone, savepoints included";

  // A transaction someone else began is left to them.
  Exec("BEGIN");
  Exec("INSERT INTO T VALUES ('theirs')");
  { TScopedTransaction mine(Database.Connection()); Exec("INSERT INTO T VALUES ('mine')"); }
  // The scope left the plain BEGIN open; after COMMIT only 'theirs' remains, so the scope undid
  // its own 'mine' insert.
  EXPECT_TRUE(InTransaction());
  Exec("COMMIT");
  EXPECT_EQ(Values(), QStringList{"theirs"});
}

// With a deferred key the orphan insert succeeds and the failure comes only from Commit, after
// which the scope rolls back both inserts.
TEST_F(ScopedTransaction, AFailedBeginOrCommitIsReportedAndLeavesNothing) {
  // A deferred key is checked only at the commit, which the engine then refuses.
  Exec("PRAGMA foreign_keys = ON");
  Exec("CREATE TABLE Parent (K INTEGER PRIMARY KEY)");
  Exec("CREATE TABLE Child (P INTEGER REFERENCES Parent(K) DEFERRABLE INITIALLY DEFERRED)");
  {
    TScopedTransaction transaction(Database.Connection());
    Exec("INSERT INTO T VALUES ('with an orphan')");
    Exec("INSERT INTO Child VALUES (999)");
    EXPECT_FALSE(transaction.Commit());
    EXPECT_TRUE(transaction.LastError().text().contains("FOREIGN KEY")) << transaction.LastError().text().toStdString();
  }
  EXPECT_FALSE(InTransaction());
  EXPECT_EQ(Values(), QStringList{});

  // On a closed connection the constructor does not begin, keeps an error text, and Commit
  // refuses.
  Database.Close();
  TScopedTransaction closed(Database.Connection());
  EXPECT_FALSE(closed.IsActive());
  EXPECT_FALSE(closed.LastError().text().isEmpty());
  EXPECT_FALSE(closed.Commit());
}

// What a test sees of the program's log.
struct TLogged {
  QString Category;
  QtMsgType Type;
  QString Text;
};
// The list Capture appends to; while it is null, messages are dropped.
QList<TLogged>* Logged = nullptr;
void Capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (Logged) Logged->append({QString::fromUtf8(context.category), type, text});
}

class CapturedLog {
public:
  // Only one CapturedLog should live at a time, since they all share the single Logged pointer and
  // a second would redirect it.
  CapturedLog() {
    Logged = &Messages;
    // qInstallMessageHandler returns the handler it replaces, which the destructor reinstalls.
    Previous = qInstallMessageHandler(Capture);
    // Debug too: a bound value may not appear at any level.
    QLoggingCategory::setFilterRules(QStringLiteral("arcavo.sql.debug=true"));
  }
  ~CapturedLog() {
    // Empty rules drop the debug rule set in the constructor.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(Previous);
    Logged = nullptr;
  }
  QList<TLogged> Messages;

private:
  QtMessageHandler Previous;
};

// The trigger makes every insert into Folders abort with 'disk trouble', so AddFolder fails with
// that text and returns -1.
TEST(SqlLog, AFailedStatementIsLoggedWithItsErrorButNotTheValuesTyped) {
  TFolderDatabase db;
  db.Exec("Create Trigger NoFolders before insert on Folders begin select raise(abort, 'disk trouble'); end");
  TFolderStore store(db.Database);
  CapturedLog log;
  EXPECT_EQ(store.AddFolder("Grandma's secret stash", "Coins", QDate(2020, 1, 1)), -1);
  EXPECT_TRUE(store.LastError().contains("disk trouble")) << store.LastError().toStdString();

  QList<TLogged> sql;
  // No message of any category or level may hold the typed name or the date; only the arcavo.sql
  // ones are counted.
  for (const TLogged& message : log.Messages) {
    EXPECT_FALSE(message.Text.contains("secret stash")) << message.Text.toStdString();
    EXPECT_FALSE(message.Text.contains("2020-01-01")) << message.Text.toStdString();
    if (message.Category == "arcavo.sql") sql << message;
  }
  ASSERT_EQ(sql.size(), 1);
  EXPECT_EQ(sql[0].Type, QtWarningMsg);
  // The statement appears with its placeholders, not the values bound to them.
  EXPECT_TRUE(sql[0].Text.contains("Insert into Folders (FFOLDER, FCollectionOf, FDateCreated) values (?, ?, ?)"))
      << sql[0].Text.toStdString();
  EXPECT_TRUE(sql[0].Text.contains("disk trouble")) << sql[0].Text.toStdString();

  // Nothing is logged when nothing failed.
  db.Exec("Drop Trigger NoFolders");
  // Cleared so only the second AddFolder is judged.
  log.Messages.clear();
  EXPECT_GT(store.AddFolder("Fine", "Coins", QDate(2020, 1, 1)), 0);
  EXPECT_TRUE(log.Messages.isEmpty());
}

}  // namespace
