/*
 * Carries out the program-name and program-picture commands against the settings store, the banner
 * and the main window host. A picture is written to the settings before it is shown, so a failed
 * write leaves the banner as it was. After a change the host re-arranges the banner and re-titles.
 * ApplyStoredPicture is the read-only start-up path over the same stored picture.
 */
#include "screens/custom/voCustomize.h"

#include <QDialog>
#include <QFileInfo>

#include "base/voMessages.h"
#include "base/voRegistry.h"
#include "base/voCommon.h"
#include "screens/custom/voBanner.h"
#include "widgets/voPictureBox.h"
#include "dialogs/voAddNewFolder.h"
#include "base/TDesktop.h"

namespace {
// The name RestoreDefaults writes back.
const char* const DefaultProgramName = "Arcavo";
}

TProgramCustomizer::TProgramCustomizer(TDesktop& desktop, TRegistry& registry, TBanner& banner,
                                       TCustomizeHost& host)
    : Desktop(desktop), Registry(registry), Banner(banner), Host(host) {}

// Nothing changes unless the dialog is accepted.
void TProgramCustomizer::ChangeProgramName(TAddNewFolder& nameDialog) {
  if (nameDialog.AskProgramName(Registry) != QDialog::Accepted) return;
  // Read back, so a write that failed leaves the old name everywhere.
  Host.SetApplicationTitle(Registry.ReadProgramName());
  Host.ArrangeBanner();
  Host.UpdateTitle();
}

void TProgramCustomizer::ChangeProgramImage() {
  TFileDialogRequest request;
  request.Caption = QStringLiteral("Change Program Image");
  // The dialog offers every picture; only the types the banner accepts get through.
  request.Filters = {QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.ico *.wmf *.emf *.png *.gif *.webp *.tif *.tiff)"),
                     QStringLiteral("All files (*)")};
  const QString path = Desktop.PictureFileName(request);
  if (path.isEmpty()) return;
  const QFileInfo file(path);
  // A file with no suffix gives an empty extension rather than a lone dot.
  const QString extension = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
  if (!IsImageExtension(extension)) {
    Desktop.HeadingBox(QStringLiteral("Unsupported Image File"), FormatMessage(52, extension),
                       TMsgKind::Error, TButtons::OK);
    return;
  }
  if (!file.isFile()) {
    Desktop.HeadingBox(QStringLiteral("Image File Not Found"),
                       FormatMessage(50, file.absoluteFilePath()), TMsgKind::Error, TButtons::OK);
    return;
  }
  // The setting is written before the picture is loaded, so a failed write returns with the old
  // picture still shown.
  Banner.UsersImage().setGeometry(Banner.DefaultImage().geometry());
  if (!Registry.WriteProgramImage(path)) return;
  Banner.LoadUserImage(path);
  Host.UpdateTitle();
  Host.ArrangeBanner();
}

void TProgramCustomizer::RestoreDefaults() {
  // The title follows the name that reads back; only a failed image write stops the rest, leaving
  // the banner's picture unchanged.
  Registry.WriteProgramName(QString::fromLatin1(DefaultProgramName));
  Host.SetApplicationTitle(Registry.ReadProgramName());
  if (!Registry.WriteProgramImage(QString())) return;
  Banner.ShowBuiltInPicture();
  Host.ArrangeBanner();
  Host.UpdateTitle();
}

// Uses ShowUserPicture, the start-up loader, rather than LoadUserImage.
void TProgramCustomizer::ApplyStoredPicture() {
  const QString path = Registry.ReadProgramImage();
  if (!path.isEmpty() && QFileInfo(path).isFile())
    Banner.ShowUserPicture(path);
  else
    Banner.ShowBuiltInPicture();
}
