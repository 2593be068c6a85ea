/*
 * Asks for a custom label set name. The OK handler classifies the typed name against the database
 * and either accepts or keeps the dialog open. AskCollectionOf resets the state, runs the dialog
 * and packs the dialog result, the stripped name and the outcome code into one answer.
 */
#include "dialogs/voGetCollectionOf.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/voMessages.h"
#include "base/voCommon.h"
#include "data/db/voDatabase.h"
#include "data/labels/voLabelSets.h"
#include "base/TDesktop.h"

TGetCollectionOf::TGetCollectionOf(TDesktop& desktop, TDatabase& database, QWidget* parent)
    : TOKBottomDlg(parent), Desktop(desktop), Database(database) {
  setObjectName(QStringLiteral("GetCollectionOf"));
  setWindowTitle(QStringLiteral("What is this a collection of?"));
  CollectionOfLabel = new QLabel(QStringLiteral("Collection Of"), Frame);
  CollectionOfLabel->setObjectName(QStringLiteral("CollectionOfLabel"));
  CollectionOfEditBox = new QLineEdit(Frame);
  CollectionOfEditBox->setObjectName(QStringLiteral("CollectionOfEditBox"));
  CollectionOfEditBox->setMaxLength(50);  // CustomLabels.FCollectibles is Character(50)
  CollectionOfEditBox->setMinimumWidth(280);
  CollectionOfLabel->setBuddy(CollectionOfEditBox);
  auto* layout = new QVBoxLayout(Frame);
  layout->addWidget(CollectionOfLabel);
  layout->addWidget(CollectionOfEditBox);
  setFixedSize(sizeHint());
}

TCollectionOfAnswer TGetCollectionOf::AskCollectionOf() {
  // Reset before each run, so a cancelled dialog reports -1 rather than the previous run's
  // outcome.
  OutcomeValue = -1;
  CollectionOfEditBox->clear();
  TCollectionOfAnswer answer;
  answer.Result = Desktop.ExecModal(*this);
  if (answer.Result == QDialog::Accepted) answer.Name = StripTrailingSpaces(CollectionOfEditBox->text());
  answer.Outcome = OutcomeValue;
  return answer;
}

void TGetCollectionOf::OKBtnClick() {
  const QString text = CollectionOfEditBox->text();
  if (IsBlank(text)) {
    OutcomeValue = -1;
    Desktop.MessageBox(GetMessage(1562), TMsgKind::Error, TButtons::OK);
    // StayOpen only moves focus; because accept is never called, the dialog remains open for
    // another try.
    return StayOpen();
  }
  const QString quoted = QLatin1Char('"') + StripTrailingSpaces(text) + QLatin1Char('"');
  // Classification uses the text as typed, while the quoted name in the messages has its trailing
  // spaces cut.
  switch (ClassifyLabelSetName(Database.Connection(), text)) {
    case 0:
      OutcomeValue = 0;
      accept();
      return;
    case 1:
      OutcomeValue = 1;
      Desktop.MessageBox(FormatMessage(1563, quoted), TMsgKind::Information, TButtons::OK);
      return StayOpen();
    default:
      if (Desktop.MessageBox(FormatMessage(1561, quoted, quoted), TMsgKind::Confirmation, TButtons::YesNo) ==
          TButton::Yes) {
        OutcomeValue = 2;
        accept();
        return;
      }
      // A No answer puts the outcome back to -1 and keeps the dialog open, so another name can be
      // typed.
      OutcomeValue = -1;
      return StayOpen();
  }
}

void TGetCollectionOf::StayOpen() { CollectionOfEditBox->setFocus(); }

void TGetCollectionOf::showEvent(QShowEvent* event) {
  TOKBottomDlg::showEvent(event);
  CollectionOfEditBox->setFocus();
}
