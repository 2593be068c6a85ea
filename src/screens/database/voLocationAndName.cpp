/*
 * Shows, in a modal dialog, whether a database is open and, if one is, the location and filename
 * the registry holds for it. The constructor builds the status line, the two value labels and the
 * OK button once. Each of the three Show methods passes its own pair of status texts to ShowWith.
 * ShowWith reads the database's open state at that moment, fills the labels, resizes the dialog
 * and runs it through the desktop. The desktop, registry and database are held by reference, so
 * all three must outlive the dialog.
 */
#include "screens/database/voLocationAndName.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "base/voRegistry.h"
#include "widgets/voDialogParts.h"
#include "data/db/voDatabase.h"
#include "base/TDesktop.h"

TLocationAndName::TLocationAndName(TDesktop& desktop, TRegistry& registry, const TDatabase& database,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Desktop(desktop),
      Registry(registry),
      Database(database) {
  setObjectName(QStringLiteral("LocationAndName"));
  setWindowTitle(QStringLiteral("Database Location and Database Filename"));
  setModal(true);

  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  QFont bold = StatusLabel->font();
  bold.setBold(true);
  StatusLabel->setFont(bold);
  LocationLabel = new QLabel(this);
  LocationLabel->setObjectName(QStringLiteral("LocationLabel"));
  NameLabel = new QLabel(this);
  NameLabel->setObjectName(QStringLiteral("NameLabel"));
  // Users copy the location into a file manager.
  for (QLabel* value : {LocationLabel, NameLabel}) value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // OK is the default button, so Enter closes the dialog. Nothing reads the dialog's result.
  OkButton = MakeButton(this, QStringLiteral("OK"), QStringLiteral("OkButton"), TButtonRole::Default);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* values = new QGridLayout;
  values->addWidget(new QLabel(QStringLiteral("Database Location:"), this), 0, 0);
  values->addWidget(LocationLabel, 0, 1);
  values->addWidget(new QLabel(QStringLiteral("Database Filename:"), this), 1, 0);
  values->addWidget(NameLabel, 1, 1);
  // Only the value column stretches, so the captions keep their width and long paths take the
  // extra room.
  values->setColumnStretch(1, 1);
  values->setHorizontalSpacing(12);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StatusLabel);
  layout->addSpacing(6);
  layout->addLayout(values);
  layout->addSpacing(8);
  layout->addLayout(MakeRightButtonRow({OkButton}));
  setMinimumWidth(420);
}

void TLocationAndName::ShowCurrent() {
  ShowWith(QStringLiteral("A database is open."), QStringLiteral("A database is not open."));
}

void TLocationAndName::ShowCreated() {
  ShowWith(QStringLiteral("Success.  You have created a new Arcavo database."),
           QStringLiteral("Unable to create a database."));
}

void TLocationAndName::ShowFound() {
  ShowWith(QStringLiteral("Success.  Existing Arcavo database found."),
           QStringLiteral("Unable to find existing database."));
}

void TLocationAndName::ShowWith(const QString& whenOpen, const QString& whenNotOpen) {
  const bool open = Database.IsOpen();
  StatusLabel->setText(open ? whenOpen : whenNotOpen);
  // When no database is open the registry is not read at all, and both values show the literal
  // "<null>".
  LocationLabel->setText(open ? Registry.ReadDataBasePath() : QStringLiteral("<null>"));
  NameLabel->setText(open ? Registry.ReadDataBaseFilename() : QStringLiteral("<null>"));
  // The labels show "<null>" as it stands, not as markup.
  LocationLabel->setTextFormat(Qt::PlainText);
  NameLabel->setTextFormat(Qt::PlainText);
  // The same dialog is reused for every report and path lengths vary, so it is sized to the new
  // texts before each showing.
  adjustSize();
  Desktop.ExecModal(*this);
}
