#pragma once
// A desktop for tests: records every question the program asks and answers each from a
// queue of scripted answers. A question with no answer queued, or of another kind than the
// next answer, fails the running test.
#include <QList>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>

#include "base/TDesktop.h"
#include "support/QtPrint.h"

class QDialog;
class QPageLayout;
class QPrinter;

struct TDesktopCall {
  enum Kind { MessageBoxCall, HeadingBoxCall, OpenFileCall, SaveFileCall, FolderCall, PictureCall, UrlCall, ModalCall, ProgressCall,
              HelpCall, PageSetupCall, PrinterCall };
  Kind Type;
  QString Heading;   // heading of a heading box, caption of a dialog; help: the view
  QString Text;      // message text; dialog class name for Modal; help: the topic
  TMsgKind MsgKind = TMsgKind::Information;
  TButtons Buttons = TButtons::OK;
  QStringList Filters;
  QUrl Address;
};

class TScriptedDesktop : public TDesktop {
public:
  ~TScriptedDesktop() override;

  // Queue answers, in the order the questions will come.
  TScriptedDesktop& AnswerButton(TButton button);   // a message box or heading box
  TScriptedDesktop& AnswerFile(const QString& path);  // any file, folder or picture dialog
  TScriptedDesktop& AnswerFiles(const QStringList& paths);  // the picture dialog of several files
  TScriptedDesktop& AnswerModal(std::function<void(QDialog&)> handler);
  // The next long work is cancelled, as by the progress dialog's Cancel, the moment it reports
  // that step. Work with no cancel queued runs to its end.
  TScriptedDesktop& CancelProgressAtStep(qint64 step);
  // The printer setup dialog: the handler changes the page as a user would; false cancels.
  TScriptedDesktop& AnswerPageSetup(std::function<bool(QPageLayout&)> handler);
  // The print dialog: the handler chooses on the printer; false cancels.
  TScriptedDesktop& AnswerPrinter(std::function<bool(QPrinter&)> handler);
  // The print dialog answered with "print to this PDF file".
  TScriptedDesktop& AnswerPrintToPdf(const QString& path);

  const QList<TDesktopCall>& Calls() const { return CallLog; }
  // The texts of all message and heading boxes, in order.
  QStringList Messages() const;
  QList<QUrl> OpenedUrls() const;
  // Each opening of the user's guide: "contents", "index" or "topic <page>".
  QStringList HelpShown() const;
  bool AllAnswersUsed() const { return Answers.empty(); }
  // Addresses the desktop refuses to open, as a system without a browser would.
  void RefuseUrls(bool refuse) { UrlsRefused = refuse; }
  void ClearLog() { CallLog.clear(); }

  TButton MessageBox(const QString& text, TMsgKind kind, TButtons buttons) override;
  TButton HeadingBox(const QString& heading, const QString& text, TMsgKind kind,
                     TButtons buttons) override;
  QString OpenFileName(const TFileDialogRequest& request) override;
  QString SaveFileName(const TFileDialogRequest& request) override;
  QString FolderName(const QString& caption, const QString& startFolder) override;
  QString PictureFileName(const TFileDialogRequest& request) override;
  QStringList PictureFileNames(const TFileDialogRequest& request) override;
  bool OpenUrl(const QUrl& url) override;
  void ShowHelp(THelpView view, const QString& topic = {}) override;
  int ExecModal(QDialog& dialog) override;
  void RunWithProgress(const QString& caption, TProgress& progress,
                       const std::function<QFuture<void>()>& start) override;
  bool PageSetup(QPageLayout& page) override;
  bool ChoosePrinter(QPrinter& printer) override;

private:
  struct TAnswer {
    enum Kind { Button, File, Modal, PageSetup, Printer } Type = Button;
    TButton Chosen = TButton::None;
    QString Path = {};
    std::function<void(QDialog&)> Handler = {};
    QStringList Paths = {};
    std::function<bool(QPageLayout&)> PageHandler = {};
    std::function<bool(QPrinter&)> PrinterHandler = {};
  };
  bool Take(TAnswer::Kind kind, const TDesktopCall& call, TAnswer& answer);
  QString FileAnswer(const TDesktopCall& call);

  std::deque<TAnswer> Answers;
  std::deque<qint64> ProgressCancels;
  bool UrlsRefused = false;
  QList<TDesktopCall> CallLog;
};
