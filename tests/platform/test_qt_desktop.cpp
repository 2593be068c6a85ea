// The message boxes of the running program, built for real but never run: what they show
// is shown as typed, whatever a file name or a stored text holds.
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "platform/TQtDesktop.h"
#include "support/QtPrint.h"

namespace {
// The labels of the box that show text (the icon's label shows none).
QList<QLabel*> TextLabels(const QMessageBox& box) {
  QList<QLabel*> labels;
  for (QLabel* label : box.findChildren<QLabel*>())
    if (!label->text().isEmpty()) labels << label;
  return labels;
}
}  // namespace

TEST(QtDesktop, MessageBoxesShowHeadingAndMessageAsPlainText) {
  const QString message = QStringLiteral("Cannot open <b>coins</b>.avdb; see <a href=\"https://x.org\">x</a> & co");
  const QString heading = QStringLiteral("<i>Missing</i> <a href=\"file:///etc\">file</a>");
  struct TCase {
    QString Heading;
    QStringList Shown;
  } cases[] = {{QString(), {message}}, {heading, {heading, message}}};
  for (const TCase& c : cases) {
    QMessageBox box;
    TQtDesktop::PrepareBox(box, c.Heading, message, TMsgKind::Error, TButtons::OK);
    QStringList shown;
    for (QLabel* label : TextLabels(box)) {
      shown << label->text();
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
      // A heading stands out by its font, not by markup in its text.
      EXPECT_EQ(label->font().bold(), !c.Heading.isEmpty() && label->text() == c.Heading) << label->text().toStdString();
    }
    shown.sort();
    QStringList expected = c.Shown;
    expected.sort();
    EXPECT_EQ(shown, expected) << c.Heading.toStdString();
  }
}
