/*
 * Builds the about box as two stacked panels: a white upper panel with a picture and a column of
 * centred labels, and a lower strip holding only the OK button. The constructor only creates and
 * styles the widgets. FillAboutBox must run afterwards to read the program name, version record
 * and stored picture. It calls Arrange, which places everything by hand from the widgets' size
 * hints. SetWebAddress changes the link text and arranges again. ShowSplash and ShowAboutBox share
 * the fill and address steps, then show the box without blocking or run it modally.
 */
#include "screens/custom/voAboutBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "base/voCommon.h"
#include "widgets/voPictureLoad.h"
#include "widgets/voDialogParts.h"
#include "widgets/voLinkLabel.h"
#include "widgets/voPictureBox.h"
#include "base/voWebLinks.h"
#include "base/TDesktop.h"

namespace {
// Fixed width of the dialog in pixels; every row is centred across it by (PanelWidth - width) / 2,
// so the 230-pixel picture starts at x 55.
const int PanelWidth = 340;
// The built-in picture is resized to 230 by 180 before the first Arrange, and the user's picture
// later takes the same geometry.
const int PictureWidth = 230;
const int PictureHeight = 180;
// Height of the button strip; the dialog's fixed height is the upper panel's height plus this.
const int StripHeight = 46;

// Plain-text, centred label with an object name, so text from the version record is never read as
// rich text and the label can be found by that name.
QLabel* MakeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  return label;
}
}  // namespace

TAboutBox::TAboutBox(TRegistry& registry, TDesktop& desktop, TUse use, QWidget* parent)
    : QDialog(parent), Registry(registry), Desktop(desktop), Use(use) {
  setObjectName(QStringLiteral("AboutBox"));
  // Only a title and a close button are offered; the size itself is pinned later by setFixedSize
  // in Arrange.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAutoFillBackground(true);
  // The upper panel gets its own palette, white with near-black text, and fills its background so
  // the colour shows; the strip below keeps the default palette.
  QPalette white = Panel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
  Panel1->setPalette(white);
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));

  // The built-in drawing scales to fit while the user's picture only shrinks; the user's box
  // starts hidden and is shown by FillAboutBox only when a load succeeds.
  Default = new TPictureBox(TPictureBox::ScaleToFit, Panel1);
  Default->setObjectName(QStringLiteral("DefaultImage"));
  Default->SetDrawing(QStringLiteral(":/banner.svg"));
  Default->resize(PictureWidth, PictureHeight);
  Users = new TPictureBox(TPictureBox::ShrinkToFit, Panel1);
  Users->setObjectName(QStringLiteral("UsersImage"));
  Users->hide();
  MottoLabel = MakeLabel(Panel1, "Motto");
  VersionLabel = MakeLabel(Panel1, "Version");
  // The version line is five points larger than the default font, and bold.
  QFont big = VersionLabel->font();
  big.setPointSize(big.pointSize() + 5);
  big.setBold(true);
  VersionLabel->setFont(big);
  FullVersionLabel = MakeLabel(Panel1, "FullVersion");
  CompanyLabel = MakeLabel(Panel1, "CompanyName");
  Web = new TLinkLabel(Panel1);
  Web->setObjectName(QStringLiteral("WebAddress"));
  Web->setAlignment(Qt::AlignCenter);
  CopyrightLabel = MakeLabel(Panel1, "Copyright");
  connect(Web, &TLinkLabel::Clicked, this, &TAboutBox::WebAddressClick);

  OK = MakeButton(Panel2, QStringLiteral("OK"), QStringLiteral("OKButton"), TButtonRole::Default);
  OK->setAccessibleName(QStringLiteral("OK"));
  // accept() closes the box; in the splash the button is hidden, so only the close button or the
  // owner ends it.
  connect(OK, &QPushButton::clicked, this, &QDialog::accept);
  // The splash never shows the OK button; only the modal box makes the address a link.
  OK->setVisible(Use == Modal);
  Web->SetLinkStyle(Use == Modal);
}

void TAboutBox::FillAboutBox() {
  setWindowTitle(Registry.ReadProgramName());
  RVersionRecord version;
  ReadVersionInfo(version);
  MottoLabel->setText(version.InternalName);
  // The motto is never shown but keeps its place in the layout.
  QSizePolicy keep = MottoLabel->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  MottoLabel->setSizePolicy(keep);
  MottoLabel->hide();
  // The product line is a fixed text; the user's program name only changes the window title.
  VersionLabel->setText(QStringLiteral("Arcavo"));
  FullVersionLabel->setText(version.FileVersion.isEmpty()
                                ? QString()
                                : QStringLiteral("Version ") + version.FileVersion);
  CompanyLabel->setText(version.CompanyName.isEmpty() ? GetMessage(35) : version.CompanyName);
  CopyrightLabel->setText(version.LegalCopyright.isEmpty() ? GetMessage(35)
                                                           : version.LegalCopyright);
  // Arrange must run first, because it is what moves the built-in picture to its centred place
  // that the user's picture then copies.
  Arrange();
  Users->setGeometry(Default->geometry());
  // A missing or unsupported stored picture is not an error here: the built-in picture simply
  // stays shown.
  const bool own = LoadAboutImage(Registry.ReadProgramImage());
  Users->setVisible(own);
  Default->setVisible(!own);
}

void TAboutBox::SetWebAddress(const QString& address) {
  // The address length changes the link's size hint and so its centred x position, hence the new
  // Arrange.
  Web->SetLinkText(StripHttpPrefix(address));
  Arrange();
}

// Empty paths, non-files and extensions IsImageExtension rejects return false before the current
// picture is touched. The comparison is case-folded, so ".JPG" and ".Jpeg" go to the JPEG loader;
// true is returned once a loader is called, whatever it returns.
bool TAboutBox::LoadAboutImage(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  // Built with its leading dot, e.g. "photo.PNG" gives ".PNG", matching the dotted forms compared
  // below.
  const QString extension = QStringLiteral(".") + QFileInfo(path).suffix();
  if (!IsImageExtension(extension)) return false;
  const QString folded = FoldAsciiCase(extension);
  Users->ClearPicture();
  if (folded == QLatin1String(".jpg") || folded == QLatin1String(".jpeg"))
    LoadJpegPicture(*Users, path);
  else
    LoadPicture(*Users, path);
  return true;
}

// Opens the link label's current text, the address as set by SetWebAddress without its http
// prefix.
void TAboutBox::WebAddressClick() { OpenWebPage(Desktop, Web->text()); }

// The hidden motto still takes its slot. With the 180-pixel picture at y 2 the first label starts
// at y 184; six labels 20 high end at 184 + 6 × 22 = 316, giving a panel 326 high and a dialog 372
// high.
void TAboutBox::Arrange() {
  // Top to bottom, each line 2 pixels below the one before, each centred across the panel.
  Default->move((PanelWidth - Default->width()) / 2, 2);
  int top = Default->y() + Default->height() + 2;
  for (QLabel* label : {MottoLabel, VersionLabel, FullVersionLabel, CompanyLabel,
                        static_cast<QLabel*>(Web), CopyrightLabel}) {
    const QSize size = label->sizeHint();
    label->setGeometry((PanelWidth - size.width()) / 2, top, size.width(), size.height());
    top += size.height() + 2;
  }
  const int panelHeight = top + 10;
  Panel1->setGeometry(0, 0, PanelWidth, panelHeight);
  Panel2->setGeometry(0, panelHeight, PanelWidth, StripHeight);
  // OK is at least 88 pixels wide and centred both ways within the strip.
  const QSize button = OK->sizeHint().expandedTo(QSize(88, 0));
  OK->setGeometry((PanelWidth - button.width()) / 2, (StripHeight - button.height()) / 2,
                  button.width(), button.height());
  setFixedSize(PanelWidth, panelHeight + StripHeight);
}

// Centred on the primary screen's free area when a screen exists; the show, repaint and one round
// of pending events let it be drawn before start-up work continues. The caller owns the returned
// box.
std::unique_ptr<TAboutBox> ShowSplash(TRegistry& registry, TDesktop& desktop) {
  auto splash = std::make_unique<TAboutBox>(registry, desktop, TAboutBox::Splash);
  splash->FillAboutBox();
  splash->SetWebAddress(QString::fromLatin1(HomePageAddress));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    splash->move(area.center() - QPoint(splash->width() / 2, splash->height() / 2));
  }
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();
  return splash;
}

// The box lives on the stack, so it is destroyed as soon as ExecModal returns.
void ShowAboutBox(TRegistry& registry, TDesktop& desktop, QWidget* parent) {
  TAboutBox box(registry, desktop, TAboutBox::Modal, parent);
  box.FillAboutBox();
  box.SetWebAddress(QString::fromLatin1(HomePageAddress));
  desktop.ExecModal(box);
}
