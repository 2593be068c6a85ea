/*
 * Drives the folder-name, label-set-name, unsaved-changes and delete-warning dialogs through a
 * scripted desktop. Each AnswerModal callback runs while its dialog is open and types into and
 * presses widgets found by object name. The queued AnswerButton replies are used in order by the
 * message boxes those presses raise. Each test then compares what the Ask method returned with the
 * desktop's log of messages and headings. TGetCollectionOf reads label-set names from a fresh
 * TFolderDatabase, so a name inserted into CustomLabels counts as already used.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "base/voCommon.h"
#include "folders/FolderFixture.h"
#include "dialogs/voAddNewFolder.h"
#include "dialogs/voDataChangedDialog.h"
#include "dialogs/voGetCollectionOf.h"
#include "screens/folders/voRenameFolder.h"
#include "screens/folders/voWarningForm.h"
#include "support/QtPrint.h"
#include "support/TScriptedDesktop.h"

namespace {
// Widgets are found by object name, so these names must match those the dialogs set.
void Type(QDialog& d, const char* edit, const QString& text) { d.findChild<QLineEdit*>(edit)->setText(text); }
void Press(QDialog& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }
}  // namespace

// Traced: empty text is refused with an Error box and the dialog stays open, outcome -1. "coins"
// matches a template, so an Information box appears, outcome 1. "marbles" matches the stored
// "Marbles" with case ignored, and No keeps the dialog open, outcome -1. "marbles  " answered Yes
// closes it with the trailing spaces cut and outcome 2.
TEST(GetCollectionOf, RefusesEmptyAndTemplateNamesAsksBeforeOverwritingAndTrimsTheName) {
  TFolderDatabase db;
  db.Exec("Insert into CustomLabels (FCollectibles) values ('Marbles')");
  TScriptedDesktop desktop;
  TGetCollectionOf dialog(desktop, db.Database);
  QStringList steps;
  desktop.AnswerModal([&](QDialog& d) {
    EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>("CollectionOfEditBox"));
    Press(d, "OKBtn");  // empty
    steps << QStringLiteral("%1 %2").arg(d.isVisible()).arg(dialog.Outcome());
    Type(d, "CollectionOfEditBox", "coins");
    Press(d, "OKBtn");  // a template name
    steps << QStringLiteral("%1 %2").arg(d.isVisible()).arg(dialog.Outcome());
    Type(d, "CollectionOfEditBox", "marbles");
    Press(d, "OKBtn");  // a custom set, answered No
    steps << QStringLiteral("%1 %2").arg(d.isVisible()).arg(dialog.Outcome());
    Type(d, "CollectionOfEditBox", "marbles  ");
    Press(d, "OKBtn");  // and Yes
  });
  // One reply per box, in order: the two OKs and the two answers to the overwrite question asked
  // twice.
  desktop.AnswerButton(TButton::OK).AnswerButton(TButton::OK).AnswerButton(TButton::No).AnswerButton(TButton::Yes);
  const TCollectionOfAnswer answer = dialog.AskCollectionOf();
  // Only three steps are logged, since the fourth press closes the dialog.
  EXPECT_EQ(steps, (QStringList{"1 -1", "1 1", "1 -1"}));
  EXPECT_EQ(answer.Result, QDialog::Accepted);
  EXPECT_EQ(answer.Name, "marbles");
  EXPECT_EQ(answer.Outcome, 2);
  EXPECT_EQ(desktop.Messages(),
            (QStringList{"This field cannot be empty", "\"coins\" is a fixed template in Arcavo, please select another name",
                         "\"marbles\" has already been used; overwrite \"marbles\" with these labels?",
                         "\"marbles\" has already been used; overwrite \"marbles\" with these labels?"}));
  // The first logged call is the dialog itself, and the three message boxes follow it.
  const QList<TDesktopCall>& calls = desktop.Calls();
  EXPECT_EQ(calls.at(0).Heading, "What is this a collection of?");
  EXPECT_EQ(calls.at(1).MsgKind, TMsgKind::Error);
  EXPECT_EQ(calls.at(2).MsgKind, TMsgKind::Information);
  EXPECT_EQ(calls.at(3).MsgKind, TMsgKind::Confirmation);
  EXPECT_EQ(calls.at(3).Buttons, TButtons::YesNo);

  // A new name closes at once; the box starts empty each time; Cancel gives nothing.
  desktop.AnswerModal([&](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("CollectionOfEditBox")->text(), "");
    EXPECT_EQ(d.findChild<QLineEdit*>("CollectionOfEditBox")->maxLength(), 50);
    Type(d, "CollectionOfEditBox", "Buttons   ");
    Press(d, "OKBtn");
  });
  const TCollectionOfAnswer fresh = dialog.AskCollectionOf();
  EXPECT_EQ(fresh.Name, "Buttons");
  EXPECT_EQ(fresh.Outcome, 0);
  desktop.AnswerModal([&](QDialog& d) {
    Type(d, "CollectionOfEditBox", "Buttons");
    Press(d, "CancelBtn");
  });
  // Cancel drops the typed text: Rejected, an empty name and outcome -1.
  const TCollectionOfAnswer cancelled = dialog.AskCollectionOf();
  EXPECT_EQ(cancelled.Result, QDialog::Rejected);
  EXPECT_EQ(cancelled.Name, "");
  EXPECT_EQ(cancelled.Outcome, -1);
}

// AskFolderName shows the incoming name. OK with text returns true and stores the text; OK on
// empty text or Cancel returns false and clears the name. No box is ever shown.
TEST(RenameFolder, OnlyANonEmptyNameConfirmedWithOKCounts) {
  TScriptedDesktop desktop;
  TRenameFolder dialog(desktop);
  struct TCase {
    const char* Typed;
    const char* Button;
    bool Result;
    const char* Name;
  } cases[] = {{"New name", "OKBtn", true, "New name"},
               {"", "OKBtn", false, ""},
               {"New name", "CancelBtn", false, ""}};
  for (const TCase& c : cases) {
    QString shown;
    desktop.AnswerModal([&](QDialog& d) {
      shown = d.findChild<QLineEdit*>("FolderNameEditBox")->text();
      EXPECT_EQ(d.findChild<QLineEdit*>("FolderNameEditBox")->maxLength(), 50);
      EXPECT_EQ(d.windowTitle(), "Rename Folder");
      Type(d, "FolderNameEditBox", c.Typed);
      Press(d, c.Button);
    });
    // The name is reset on each pass, so every run must show "Old name" already filled in.
    QString name = "Old name";
    EXPECT_EQ(dialog.AskFolderName(name), c.Result) << c.Typed << " " << c.Button;
    EXPECT_EQ(name, c.Name) << c.Typed << " " << c.Button;
    EXPECT_EQ(shown, "Old name");
  }
  EXPECT_TRUE(desktop.Messages().isEmpty());
}

// Every box that takes a folder name or a label-set name: a name of spaces only is no name.
TEST(FolderAndLabelSetNames, SpacesOnlyAreRefusedLikeAnEmptyName) {
  // All three dialogs share one desktop, whose log is cleared at the end of each case.
  TFolderDatabase db;
  TScriptedDesktop desktop;
  TAddNewFolder add(desktop);
  TRenameFolder rename(desktop);
  TGetCollectionOf collectionOf(desktop, db.Database);
  const QString empty = QStringLiteral("This field cannot be empty");
  struct TCase {
    const char* Typed;
    bool Refused;
  } cases[] = {{"", true}, {" ", true}, {"     ", true}, {" \t ", true},
               {"Coins of Rome", false}, {"  Buttons  ", false}};
  for (const TCase& c : cases) {
    const QString typed = QString::fromUtf8(c.Typed);
    const QString why = QStringLiteral("\"%1\"").arg(typed);
    // Each refusing box stays open; Cancel then closes it.
    auto answer = [&](const char* edit) {
      // The callback captures typed and c by reference; it runs during the Ask call inside the
      // same iteration, while both still exist.
      return [&, edit](QDialog& d) {
        Type(d, edit, typed);
        Press(d, "OKBtn");
        EXPECT_EQ(d.isVisible(), c.Refused) << why.toStdString() << " " << edit;
        // Only a refused name leaves the dialog open, so Cancel is pressed to end the modal run.
        if (d.isVisible()) Press(d, "CancelBtn");
      };
    };
    desktop.AnswerModal(answer("FolderNameEditBox"));
    // The OK for the "cannot be empty" box is queued only when a refusal is expected.
    if (c.Refused) desktop.AnswerButton(TButton::OK);
    // TAddNewFolder returns the typed text untouched, leading and trailing spaces included, and an
    // empty string after Cancel.
    EXPECT_EQ(add.AskFolderName("Proposed"), c.Refused ? QString() : typed) << why.toStdString();

    // The rename box takes a refused name as Cancel, without a word.
    desktop.AnswerModal([&](QDialog& d) {
      Type(d, "FolderNameEditBox", typed);
      Press(d, "OKBtn");
    });
    QString name = QStringLiteral("Old name");
    // A refused name in the rename box returns false and clears the name, like Cancel.
    EXPECT_EQ(rename.AskFolderName(name), !c.Refused) << why.toStdString();
    EXPECT_EQ(name, c.Refused ? QString() : typed) << why.toStdString();

    desktop.AnswerModal(answer("CollectionOfEditBox"));
    if (c.Refused) desktop.AnswerButton(TButton::OK);
    const TCollectionOfAnswer asked = collectionOf.AskCollectionOf();
    EXPECT_EQ(asked.Result, c.Refused ? QDialog::Rejected : QDialog::Accepted) << why.toStdString();
    EXPECT_EQ(asked.Outcome, c.Refused ? -1 : 0) << why.toStdString();
    // Only trailing spaces are cut here, so "  Buttons  " comes back as "  Buttons".
    EXPECT_EQ(asked.Name, c.Refused ? QString() : StripTrailingSpaces(typed)) << why.toStdString();

    // A refused name gives two messages, one from the add box and one from the collection-of box,
    // since the rename box says nothing.
    EXPECT_EQ(desktop.Messages(), c.Refused ? (QStringList{empty, empty}) : QStringList()) << why.toStdString();
    // Leftover queued answers would mean a box that was expected never appeared.
    EXPECT_TRUE(desktop.AllAnswersUsed()) << why.toStdString();
    desktop.ClearLog();
  }
}

// Yes, No and Cancel each give their own answer, and reject, which Escape calls, gives Cancel.
// Focus starts on Yes.
TEST(DataChangedDialog, EachButtonGivesItsAnswerAndEscapeCancels) {
  TScriptedDesktop desktop;
  TDataChangedDialog dialog(desktop);
  struct TCase {
    const char* Button;
    TButton Answer;
  } cases[] = {{"Yes", TButton::Yes}, {"No", TButton::No}, {"CancelBtn", TButton::Cancel}, {nullptr, TButton::Cancel}};
  for (const TCase& c : cases) {
    desktop.AnswerModal([&](QDialog& d) {
      EXPECT_EQ(d.findChild<QLabel*>("Prompt")->text(), "Save it?");
      EXPECT_EQ(d.focusWidget(), d.findChild<QPushButton*>("Yes"));
      if (c.Button) Press(d, c.Button);
      else d.reject();
    });
    EXPECT_EQ(dialog.AskDataChanged("Save it?"), c.Answer) << (c.Button ? c.Button : "Escape");
  }
  EXPECT_EQ(desktop.Calls().first().Heading, "Information");
}

// The name is shown as plain text, so markup appears literally, and focus starts on DoNotDelete.
// ShowWarning returns true only for DeleteTheFolder, even when the count is zero.
TEST(WarningForm, ShowsNameCountAndQuestionWithDoNotDeleteFocused) {
  TScriptedDesktop desktop;
  TWarningForm dialog(desktop);
  desktop.AnswerModal([&](QDialog& d) {
    EXPECT_EQ(d.findChild<QLabel*>("Line1")->text(), "My <b>Coins</b>");
    EXPECT_EQ(d.findChild<QLabel*>("Line1")->textFormat(), Qt::PlainText);
    EXPECT_EQ(d.findChild<QLabel*>("Line2")->text(), "This folder contains 3 records.");
    EXPECT_EQ(d.findChild<QLabel*>("Line3")->text(), "Are you certain that you want to delete this folder?");
    EXPECT_EQ(d.focusWidget(), d.findChild<QPushButton*>("DoNotDelete"));
    Press(d, "DoNotDelete");
  });
  EXPECT_FALSE(dialog.ShowWarning("My <b>Coins</b>", 3));
  desktop.AnswerModal([&](QDialog& d) { Press(d, "DeleteTheFolder"); });
  EXPECT_TRUE(dialog.ShowWarning("My Coins", 0));
  EXPECT_EQ(desktop.Calls().first().Heading, "***Warning***");
}
