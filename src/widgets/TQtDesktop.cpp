#include "widgets/TQtDesktop.h"

#include <QApplication>
#include <algorithm>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include "base/voCommon.h"
#include "widgets/voHelpWindow.h"
#include "widgets/voPictureLoad.h"
#include "base/voProgress.h"
#include "widgets/voWaitCursor.h"

namespace {

QMessageBox::Icon IconOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Information: return QMessageBox::Information;
    case TMsgKind::Error: return QMessageBox::Critical;
    case TMsgKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QString CaptionOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Information: return QStringLiteral("Information");
    case TMsgKind::Error: return QStringLiteral("Error");
    case TMsgKind::Confirmation: return QStringLiteral("Confirm");
  }
  return {};
}

TButton RunBox(const QString& heading, const QString& text, TMsgKind kind, TButtons buttons) {
  QMessageBox box(QApplication::activeWindow());
  QPushButton* all = TQtDesktop::PrepareBox(box, heading, text, kind, buttons);
  box.exec();
  if (all && box.clickedButton() == all) return TButton::All;
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return TButton::OK;
    case QMessageBox::Yes: return TButton::Yes;
    case QMessageBox::No: return TButton::No;
    case QMessageBox::Cancel: return TButton::Cancel;
    default: return CloseAnswer(buttons);
  }
}

QString RunFileDialog(const TFileDialogRequest& request, QFileDialog::AcceptMode mode,
                      QFileDialog::FileMode fileMode) {
  QFileDialog dialog(QApplication::activeWindow(), request.Caption, request.StartPath);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(fileMode);
  if (!request.Filters.isEmpty()) dialog.setNameFilters(request.Filters);
  if (!request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.DefaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QPushButton* TQtDesktop::PrepareBox(QMessageBox& box, const QString& heading, const QString& text, TMsgKind kind,
                                    TButtons buttons) {
  box.setIcon(IconOf(kind));
  box.setWindowTitle(CaptionOf(kind));
  box.setTextFormat(Qt::PlainText);
  box.setText(heading.isEmpty() ? text : heading);
  if (!heading.isEmpty()) box.setInformativeText(text);
  // Heading and message are shown as typed: a file name holding "<b>" or a link stays
  // plain text that nothing can activate. The box keeps its message in a label of its own.
  for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  if (!heading.isEmpty()) {
    // The heading stands out above the message, as a main instruction: by its font.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
  }
  QPushButton* all = nullptr;
  switch (buttons) {
    case TButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case TButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case TButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case TButtons::YesNoCancelAll:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      all = box.addButton(QStringLiteral("All"), QMessageBox::YesRole);
      break;
  }
  // Without a minimum width a short heading squeezes the message into a narrow column.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(420, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
  return all;
}

QWidget* TQtDesktop::ParentWindow() { return QApplication::activeWindow(); }

TButton TQtDesktop::MessageBox(const QString& text, TMsgKind kind, TButtons buttons) {
  return RunBox(QString(), text, kind, buttons);
}

TButton TQtDesktop::HeadingBox(const QString& heading, const QString& text, TMsgKind kind,
                               TButtons buttons) {
  return RunBox(heading, text, kind, buttons);
}

QString TQtDesktop::OpenFileName(const TFileDialogRequest& request) {
  // The dialog lets a name through that does not exist; the caller reports a missing file
  // in its own words.
  return RunFileDialog(request, QFileDialog::AcceptOpen, QFileDialog::AnyFile);
}

QString TQtDesktop::SaveFileName(const TFileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

QString TQtDesktop::FolderName(const QString& caption, const QString& startFolder) {
  return QFileDialog::getExistingDirectory(ParentWindow(), caption, startFolder);
}

namespace {

// The picture dialog: Qt's own file dialog with a preview of the file under the cursor, read
// off the window's thread at the preview's size.
QStringList RunPictureDialog(QWidget* parent, const TFileDialogRequest& request, QFileDialog::FileMode mode) {
  QFileDialog dialog(parent, request.Caption, request.StartPath);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(mode);
  if (!request.Filters.isEmpty()) dialog.setNameFilters(request.Filters);
  auto* preview = new QLabel(&dialog);
  preview->setObjectName(QStringLiteral("PicturePreview"));
  preview->setFixedSize(200, 200);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameShape(QFrame::StyledPanel);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
  auto* watcher = new QFutureWatcher<QImage>(&dialog);
  QObject::connect(watcher, &QFutureWatcher<QImage>::finished, preview, [watcher, preview] {
    const QImage image = watcher->result();
    preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
  });
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [watcher, preview](const QString& path) {
    preview->clear();
    if (!QFileInfo(path).isFile()) return;
    // A newer choice replaces the read in flight; its result is never shown.
    watcher->setFuture(QtConcurrent::run([path] { return ReadPicture(path, QSize(196, 196)).Image; }));
  });
  const int result = dialog.exec();
  watcher->waitForFinished();
  if (result != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace

QString TQtDesktop::PictureFileName(const TFileDialogRequest& request) {
  return RunPictureDialog(ParentWindow(), request, QFileDialog::ExistingFile).value(0);
}

QStringList TQtDesktop::PictureFileNames(const TFileDialogRequest& request) {
  return RunPictureDialog(ParentWindow(), request, QFileDialog::ExistingFiles);
}

TQtDesktop::TQtDesktop() = default;

TQtDesktop::~TQtDesktop() = default;

bool TQtDesktop::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void TQtDesktop::ShowHelp(THelpView view, const QString& topic) {
  if (!Help) {
    auto window = std::make_unique<THelpWindow>(*this);
    if (!window->Open(HelpCollectionPath())) {
      HeadingBox(QStringLiteral("Unable to open the user's guide"), window->Error(), TMsgKind::Error, TButtons::OK);
      return;
    }
    Help = std::move(window);
  }
  switch (view) {
    case THelpView::Contents: Help->ShowContents(); break;
    case THelpView::Index: Help->ShowIndex(); break;
    case THelpView::Topic:
      if (!Help->ShowTopic(topic)) {
        // A page the guide lacks: its contents instead, and the name of what was asked for.
        Help->ShowContents();
        HeadingBox(QStringLiteral("Unable to find the help topic"),
                   QStringLiteral("The user's guide has no page %1; its contents are shown instead.").arg(topic),
                   TMsgKind::Error, TButtons::OK);
      }
      break;
  }
  // Asked from a modal dialog (the quick start's Help), the guide would sit behind it unable to
  // take a click; it comes above the dialog as modal as it, and is a free window otherwise.
  QWidget* modal = QApplication::activeModalWidget();
  const Qt::WindowModality modality = modal && modal != Help.get() ? Qt::ApplicationModal : Qt::NonModal;
  if (Help->windowModality() != modality) {
    Help->hide();
    Help->setWindowModality(modality);
  }
  if (Help->isMinimized()) Help->showNormal();
  Help->show();
  Help->raise();
  Help->activateWindow();
}

int TQtDesktop::ExecModal(QDialog& dialog) { return dialog.exec(); }

bool TQtDesktop::PageSetup(QPageLayout& page) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(page);
  QPageSetupDialog dialog(&printer, ParentWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  page = printer.pageLayout();
  return true;
}

bool TQtDesktop::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, ParentWindow());
  // A report sets its pages as the printer's range; the user may pick some of them.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, printer.toPage() > 0);
  if (printer.toPage() > 0) dialog.setMinMax(1, printer.toPage());
  return dialog.exec() == QDialog::Accepted;
}

void TQtDesktop::RunWithProgress(const QString& caption, TProgress& progress,
                                 const std::function<QFuture<void>()>& start) {
  QFuture<void> work = start();
  if (work.isFinished()) return;

  QEventLoop loop;
  QFutureWatcher<void> watcher;
  QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(work);

  // Short work shows only the hourglass. The user's clicks wait meanwhile, so no command can
  // start in the middle of this one; the window still repaints.
  {
    const TWaitCursor wait;
    QTimer::singleShot(ProgressDelayMs, &loop, &QEventLoop::quit);
    if (!work.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (work.isFinished()) return;

  QProgressDialog dialog(caption, QStringLiteral("Cancel"), 0, 0, ParentWindow());
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(0);
  dialog.setAutoReset(false);
  dialog.setAutoClose(false);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
    progress.Cancel();
    dialog.setLabelText(caption + QStringLiteral("\n\nStopping…"));
    dialog.setCancelButton(nullptr);
  });
  QTimer bar;
  QObject::connect(&bar, &QTimer::timeout, &dialog, [&] {
    const QString step = progress.Text();
    if (!progress.Cancelled()) dialog.setLabelText(step.isEmpty() ? caption : caption + QLatin1Char('\n') + step);
    const qint64 total = progress.Total();
    if (total <= 0) return;
    // The bar counts in thousandths, so totals beyond the range of int still fit.
    dialog.setMaximum(1000);
    dialog.setValue(static_cast<int>(std::clamp<qint64>(progress.Done() * 1000 / total, 0, 1000)));
  });
  bar.start(100);
  dialog.show();
  if (!work.isFinished()) loop.exec();
  bar.stop();
}
