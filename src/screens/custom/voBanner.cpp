/*
 * Lays out the main window's banner by hand: a picture area at the top, where the built-in drawing
 * and the user's picture share one geometry and only one is shown, then three centred lines below.
 * The constructor sets the fonts and black backgrounds. ArrangeBanner must be called with the
 * program name, and again after Resized, since the positions depend on the current width.
 * Switching pictures also switches the line colours and the painted background through
 * SetLineBackgrounds, which records the choice for paintEvent.
 */
#include "screens/custom/voBanner.h"

#include <QFileInfo>
#include <QPainter>

#include "base/voCommon.h"
#include "widgets/voPictureLoad.h"
#include "widgets/voLinkLabel.h"
#include "widgets/voPictureBox.h"

namespace {
// Least height of the wrapped program-name line; the limit of 156 stops a long name pushing the
// lower lines further down.
const int FirstLineHeight = 62;
const int FirstLineLimit = 156;
// Zero, so the inner width equals the banner's width.
const int BevelWidth = 0;
const char* const MakerLine = "Quarrydell Software \u2014 a home for every collection";

// Without autofill the label would not draw its background colour.
void SetColours(QLabel& label, const QColor& background, const QColor& text) {
  QPalette p = label.palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, text);
  label.setPalette(p);
  label.setAutoFillBackground(true);
}
}  // namespace

TBanner::TBanner(QWidget* parent)
    : QWidget(parent),
      Default(new TPictureBox(TPictureBox::ScaleToFit, this)),
      Users(new TPictureBox(TPictureBox::ShrinkToFit, this)),
      Line1(new QLabel(this)),
      Line2(new QLabel(this)),
      Line3(new TLinkLabel(this)) {
  setObjectName(QStringLiteral("MainPanel"));
  Default->setObjectName(QStringLiteral("DefaultImage"));
  Users->setObjectName(QStringLiteral("UsersImage"));
  Line1->setObjectName(QStringLiteral("BannerLine1"));
  Line2->setObjectName(QStringLiteral("BannerLine2"));
  Line3->setObjectName(QStringLiteral("BannerLine3"));
  Default->SetDrawing(QStringLiteral(":/banner.svg"));
  // Placed at the origin at its fixed 640 by 360 size; ArrangeBanner later only moves it sideways.
  Default->setGeometry(0, 0, PictureWidth, PictureHeight);
  Users->setGeometry(Default->geometry());
  Users->hide();
  for (QLabel* line : {Line1, Line2, static_cast<QLabel*>(Line3)}) {
    line->setAlignment(Qt::AlignCenter);
    line->setTextFormat(Qt::PlainText);
  }
  // Only the first line wraps, so a long program name grows in height rather than width.
  Line1->setWordWrap(true);
  Line2->setText(QString::fromUtf8(MakerLine));
  connect(Line3, &TLinkLabel::Clicked, this, &TBanner::HomePageClicked);
  SetLineFontSizes(32, 16, 8);
  SetLineBackgrounds(true);
}

void TBanner::SetHomePage(const QString& address) { Line3->SetLinkText(StripHttpPrefix(address)); }

// Point sizes for the three lines in order; each call also sets the first line bold and the third
// underlined.
void TBanner::SetLineFontSizes(int first, int second, int third) {
  const int sizes[] = {first, second, third};
  QLabel* lines[] = {Line1, Line2, Line3};
  for (int i = 0; i < 3; ++i) {
    QFont f = lines[i]->font();
    f.setPointSize(sizes[i]);
    if (i == 0) f.setBold(true);
    if (i == 2) f.setUnderline(true);
    lines[i]->setFont(f);
  }
}

void TBanner::ArrangeBanner(const QString& programName) {
  const int inner = width() - 2 * BevelWidth;
  Line1->setText(programName);
  Line1->setAccessibleName(programName);
  const int lineWidth = qMax(0, inner - 4);
  int firstHeight = qMax(FirstLineHeight, Line1->heightForWidth(lineWidth));
  if (firstHeight > FirstLineLimit) firstHeight = FirstLineLimit;
  // The picture is centred across the panel; the user's picture lies exactly over it.
  const int left = (inner - Default->width()) / 2;
  Default->move(left, Default->y());
  Users->setGeometry(Default->geometry());
  const int top1 = Default->y() + Default->height() + 2;
  Line1->setGeometry(4, top1, lineWidth, firstHeight);
  const int top2 = top1 + firstHeight + 2;
  Line2->setGeometry(4, top2, lineWidth, Line2->sizeHint().height());
  const int top3 = top2 + Line2->height() + 2;
  Line3->setGeometry(4, top3, lineWidth, Line3->sizeHint().height());
  Line3->setToolTip(QString());
}

void TBanner::ShowBuiltInPicture() {
  Users->hide();
  Default->show();
  SetLineBackgrounds(true);
}

// The user's picture first copies the built-in one's current place, which ArrangeBanner may have
// moved; the loader's result goes back to the caller unchanged.
int TBanner::ShowUserPicture(const QString& path) {
  Users->setGeometry(Default->geometry());
  Users->ClearPicture();
  const int result = LoadJpegPicture(*Users, path);
  Users->show();
  Default->hide();
  SetLineBackgrounds(false);
  return result;
}

// Loader chosen by the case-folded extension: ".jpg" and ".jpeg" use the JPEG loader, anything
// else the general one; a file without a suffix gives "." and the general loader.
int TBanner::LoadUserImage(const QString& path) {
  Users->setGeometry(Default->geometry());
  Users->ClearPicture();
  const QString extension = FoldAsciiCase(QStringLiteral(".") + QFileInfo(path).suffix());
  const bool jpeg = extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg");
  const int result = jpeg ? LoadJpegPicture(*Users, path) : LoadPicture(*Users, path);
  Users->show();
  Default->hide();
  SetLineBackgrounds(false);
  return result;
}

// isHidden rather than isVisible, so the answer holds even while the banner itself is not on
// screen.
bool TBanner::UserPictureShown() const { return !Users->isHidden(); }

// Text colours are paired with the background: white and light grey on black, dark greys on white.
void TBanner::SetLineBackgrounds(bool black) {
  BlackBackground = black;
  const QColor background = black ? Qt::black : Qt::white;
  SetColours(*Line1, background, black ? QColor(Qt::white) : QColor(0x20, 0x20, 0x20));
  SetColours(*Line2, background, black ? QColor(0xc8, 0xc8, 0xc8) : QColor(0x40, 0x40, 0x40));
  // The link stays blue; a lighter blue on black so it can be read.
  SetColours(*Line3, background, black ? QColor(0x6c, 0xb4, 0xff) : QColor(0, 0, 0xff));
  update();
}

void TBanner::paintEvent(QPaintEvent*) {
  // Black around the built-in picture, which has a black background of its own, so the
  // picture and the lines read as one; white around a user's picture.
  QPainter painter(this);
  painter.fillRect(rect(), BlackBackground ? QColor(Qt::black) : QColor(Qt::white));
}

void TBanner::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized();
}
