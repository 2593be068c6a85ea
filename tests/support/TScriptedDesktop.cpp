/*
 * Answers each question the program puts to the desktop from a first-in, first-out queue of
 * scripted answers, and logs every call for later checks. Questions that need an answer go through
 * Take, which records the call and then pops the front answer only if its kind matches. A missing
 * or mismatched answer fails the running test, and the caller gets a fallback: CloseAnswer for
 * boxes, an empty path, Rejected or false. URL, help and progress calls are only logged; progress
 * draws on its own queue of cancel steps. The destructor requires both queues to be used up.
 */
#include "support/TScriptedDesktop.h"

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

#include "base/voProgress.h"

namespace {
QString Describe(const TDesktopCall& call) {
  // Indexed by the call's Kind value, so the order must follow the TDesktopCall::Kind enumerators;
  // for example, ModalCall, the eighth, gives "modal dialog".
  static const char* const names[] = {"message box", "heading box", "open dialog", "save dialog",
                                      "folder dialog", "picture dialog", "url", "modal dialog", "progress", "help",
                                      "page setup", "print dialog"};
  return QString::fromLatin1(names[call.Type]) + QStringLiteral(": ") + call.Heading +
         QStringLiteral(" ") + call.Text;
}
}  // namespace

// Runs when the owning fixture is destroyed, so answers left over are reported against the test
// that queued them.
TScriptedDesktop::~TScriptedDesktop() {
  EXPECT_TRUE(Answers.empty()) << Answers.size() << " scripted answer(s) were never asked for";
  EXPECT_TRUE(ProgressCancels.empty()) << ProgressCancels.size() << " scripted cancel(s) of long work never used";
}

TScriptedDesktop& TScriptedDesktop::AnswerButton(TButton button) {
  Answers.push_back({TAnswer::Button, button, {}, {}});
  return *this;
}

TScriptedDesktop& TScriptedDesktop::AnswerFile(const QString& path) {
  Answers.push_back({TAnswer::File, TButton::None, path, {}});
  return *this;
}

TScriptedDesktop& TScriptedDesktop::AnswerFiles(const QStringList& paths) {
  // Only Paths is filled, so a single-file dialog that takes this answer gets an empty path from
  // FileAnswer.
  Answers.push_back({TAnswer::File, TButton::None, {}, {}, paths});
  return *this;
}

TScriptedDesktop& TScriptedDesktop::AnswerModal(std::function<void(QDialog&)> handler) {
  Answers.push_back({TAnswer::Modal, TButton::None, {}, std::move(handler)});
  return *this;
}

TScriptedDesktop& TScriptedDesktop::CancelProgressAtStep(qint64 step) {
  ProgressCancels.push_back(step);
  return *this;
}

TScriptedDesktop& TScriptedDesktop::AnswerPageSetup(std::function<bool(QPageLayout&)> handler) {
  // Only the kind is given here; every other member keeps its default until the handler is set
  // below.
  TAnswer answer{TAnswer::PageSetup};
  answer.PageHandler = std::move(handler);
  Answers.push_back(std::move(answer));
  return *this;
}

TScriptedDesktop& TScriptedDesktop::AnswerPrinter(std::function<bool(QPrinter&)> handler) {
  TAnswer answer{TAnswer::Printer};
  answer.PrinterHandler = std::move(handler);
  Answers.push_back(std::move(answer));
  return *this;
}

TScriptedDesktop& TScriptedDesktop::AnswerPrintToPdf(const QString& path) {
  // Queues an ordinary Printer answer whose handler redirects output to a PDF at the given path
  // and accepts the dialog.
  return AnswerPrinter([path](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
  });
}

// Heading boxes add only their text; their headings are left out.
QStringList TScriptedDesktop::Messages() const {
  QStringList texts;
  for (const TDesktopCall& call : CallLog)
    if (call.Type == TDesktopCall::MessageBoxCall || call.Type == TDesktopCall::HeadingBoxCall)
      texts << call.Text;
  return texts;
}

QList<QUrl> TScriptedDesktop::OpenedUrls() const {
  QList<QUrl> urls;
  for (const TDesktopCall& call : CallLog)
    if (call.Type == TDesktopCall::UrlCall) urls << call.Address;
  return urls;
}

// Heading holds the view name and Text holds the topic, so a topic call for "export" gives "topic
// export", and contents with no topic gives just "contents".
QStringList TScriptedDesktop::HelpShown() const {
  QStringList shown;
  for (const TDesktopCall& call : CallLog)
    if (call.Type == TDesktopCall::HelpCall)
      shown << (call.Text.isEmpty() ? call.Heading : call.Heading + QLatin1Char(' ') + call.Text);
  return shown;
}

// The call is logged before any check, so Calls() also lists questions that failed. On a mismatch
// the front answer stays queued for a later question of its kind, and the destructor reports it if
// it is never used.
bool TScriptedDesktop::Take(TAnswer::Kind kind, const TDesktopCall& call, TAnswer& answer) {
  CallLog << call;
  if (Answers.empty()) {
    ADD_FAILURE() << "unexpected question, no answer scripted: " << Describe(call).toStdString();
    return false;
  }
  if (Answers.front().Type != kind) {
    ADD_FAILURE() << "the next scripted answer is for another kind of question than: "
                  << Describe(call).toStdString();
    return false;
  }
  answer = std::move(Answers.front());
  Answers.pop_front();
  return true;
}

TButton TScriptedDesktop::MessageBox(const QString& text, TMsgKind kind, TButtons buttons) {
  TDesktopCall call{TDesktopCall::MessageBoxCall, {}, text, kind, buttons, {}, {}};
  TAnswer answer;
  // With no usable answer, the result is whatever CloseAnswer gives for the offered buttons.
  if (!Take(TAnswer::Button, call, answer)) return CloseAnswer(buttons);
  return answer.Chosen;
}

TButton TScriptedDesktop::HeadingBox(const QString& heading, const QString& text, TMsgKind kind,
                                     TButtons buttons) {
  TDesktopCall call{TDesktopCall::HeadingBoxCall, heading, text, kind, buttons, {}, {}};
  TAnswer answer;
  if (!Take(TAnswer::Button, call, answer)) return CloseAnswer(buttons);
  return answer.Chosen;
}

QString TScriptedDesktop::FileAnswer(const TDesktopCall& call) {
  TAnswer answer;
  if (!Take(TAnswer::File, call, answer)) return {};
  return answer.Path;
}

QString TScriptedDesktop::OpenFileName(const TFileDialogRequest& request) {
  // The start path is logged in Text and the filters are kept, so tests can check what the dialog
  // was offered.
  return FileAnswer({TDesktopCall::OpenFileCall, request.Caption, request.StartPath,
                     TMsgKind::Information, TButtons::OK, request.Filters, {}});
}

QString TScriptedDesktop::SaveFileName(const TFileDialogRequest& request) {
  return FileAnswer({TDesktopCall::SaveFileCall, request.Caption, request.StartPath,
                     TMsgKind::Information, TButtons::OK, request.Filters, {}});
}

QString TScriptedDesktop::FolderName(const QString& caption, const QString& startFolder) {
  return FileAnswer({TDesktopCall::FolderCall, caption, startFolder, TMsgKind::Information,
                     TButtons::OK, {}, {}});
}

QString TScriptedDesktop::PictureFileName(const TFileDialogRequest& request) {
  return FileAnswer({TDesktopCall::PictureCall, request.Caption, request.StartPath,
                     TMsgKind::Information, TButtons::OK, request.Filters, {}});
}

QStringList TScriptedDesktop::PictureFileNames(const TFileDialogRequest& request) {
  TAnswer answer;
  if (!Take(TAnswer::File, {TDesktopCall::PictureCall, request.Caption, request.StartPath, TMsgKind::Information,
                            TButtons::OK, request.Filters, {}},
            answer))
    return {};
  // An AnswerFile answer also serves here: AnswerFile("a.jpg") gives {"a.jpg"}, while an empty
  // path gives an empty list.
  if (answer.Paths.isEmpty() && !answer.Path.isEmpty()) return {answer.Path};
  return answer.Paths;
}

bool TScriptedDesktop::OpenUrl(const QUrl& url) {
  // No answer is consumed; the result is true unless RefuseUrls(true) was called.
  CallLog << TDesktopCall{TDesktopCall::UrlCall, {}, url.toString(), TMsgKind::Information,
                          TButtons::OK, {}, url};
  return !UrlsRefused;
}

void TScriptedDesktop::ShowHelp(THelpView view, const QString& topic) {
  static const char* const views[] = {"contents", "index", "topic"};
  // The view's integer value indexes the name table, and the topic is kept as Text.
  CallLog << TDesktopCall{TDesktopCall::HelpCall, QString::fromLatin1(views[static_cast<int>(view)]), topic,
                          TMsgKind::Information, TButtons::OK, {}, {}};
}

int TScriptedDesktop::ExecModal(QDialog& dialog) {
  TDesktopCall call{TDesktopCall::ModalCall, dialog.windowTitle(),
                    QString::fromLatin1(dialog.metaObject()->className()),
                    TMsgKind::Information, TButtons::OK, {}, {}};
  TAnswer answer;
  if (!Take(TAnswer::Modal, call, answer)) return QDialog::Rejected;
  // Shown as for a user, so its show-time handlers run; the handler fills the controls and
  // presses a button, which sets the result as it would in a real modal loop.
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  answer.Handler(dialog);
  // A handler that never pressed a button leaves the dialog open; hiding it here keeps the
  // Rejected result set before it was shown.
  if (dialog.isVisible()) dialog.hide();
  return dialog.result();
}

void TScriptedDesktop::RunWithProgress(const QString& caption, TProgress& progress,
                                       const std::function<QFuture<void>()>& start) {
  CallLog << TDesktopCall{TDesktopCall::ProgressCall, caption, {}, TMsgKind::Information, TButtons::OK, {}, {}};
  // Each run takes at most one cancel step, in queued order; a run with none queued is never
  // cancelled.
  if (!ProgressCancels.empty()) {
    progress.CancelAtStep(ProgressCancels.front());
    ProgressCancels.pop_front();
  }
  // Waiting on the future runs the work to its end before returning, so the test sees its effects
  // straight after the call.
  start().waitForFinished();
}

bool TScriptedDesktop::PageSetup(QPageLayout& page) {
  TAnswer answer;
  if (!Take(TAnswer::PageSetup, {TDesktopCall::PageSetupCall, {}, {}, TMsgKind::Information, TButtons::OK, {}, {}},
            answer))
    return false;
  // The handler's return value is the dialog's outcome; false acts as a cancelled setup.
  return answer.PageHandler(page);
}

bool TScriptedDesktop::ChoosePrinter(QPrinter& printer) {
  TAnswer answer;
  // The printer's document name is logged as the heading, so tests can tell which print job asked.
  if (!Take(TAnswer::Printer, {TDesktopCall::PrinterCall, printer.docName(), {}, TMsgKind::Information, TButtons::OK, {}, {}},
            answer))
    return false;
  return answer.PrinterHandler(printer);
}
