#pragma once
// The one seam between the program and the system's dialogs and services. Every message box,
// file or folder dialog, launched address and modal dialog of our own goes through here, so
// tests can answer the questions the program asks.

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QDialog;
class QPageLayout;
class QPrinter;
class TProgress;

enum class TMsgKind { Information, Error, Confirmation };

enum class TButtons { OK, YesNo, YesNoCancel, YesNoCancelAll };

enum class TButton { None, OK, Yes, No, Cancel, All };

// Where the user's guide opens: its table of contents, its index, or one topic page.
enum class THelpView { Contents, Index, Topic };

// What a file dialog is asked: caption, starting folder or file, filters such as
// "Arcavo database (*.avdb)" and the default suffix without its dot.
struct TFileDialogRequest {
  QString Caption;
  QString StartPath;
  QStringList Filters;
  QString DefaultSuffix;
};

class TDesktop {
public:
  virtual ~TDesktop() = default;

  // The plain message box: text, kind and buttons.
  virtual TButton MessageBox(const QString& text, TMsgKind kind, TButtons buttons) = 0;
  // The message box with a short heading above the text.
  virtual TButton HeadingBox(const QString& heading, const QString& text, TMsgKind kind,
                             TButtons buttons) = 0;

  // File dialogs give the chosen path, or empty text when cancelled. The open dialog does not
  // insist that the file exists; the save dialog asks before it lets the user pick an
  // existing file.
  virtual QString OpenFileName(const TFileDialogRequest& request) = 0;
  virtual QString SaveFileName(const TFileDialogRequest& request) = 0;
  virtual QString FolderName(const QString& caption, const QString& startFolder) = 0;
  virtual QString PictureFileName(const TFileDialogRequest& request) = 0;
  // The picture dialog with several files selectable; empty when cancelled.
  virtual QStringList PictureFileNames(const TFileDialogRequest& request) = 0;

  // Hands an address (web page, mailto:, local file) to the desktop's default application.
  virtual bool OpenUrl(const QUrl& url) = 0;

  // Shows the user's guide in the program's help window, on its contents, its index or a
  // topic page of the guide ("folders.html"). A guide that cannot be opened is reported with
  // the path of the missing file.
  virtual void ShowHelp(THelpView view, const QString& topic = {}) = 0;

  // Runs one of the program's own dialogs modally and returns its result code.
  virtual int ExecModal(QDialog& dialog) = 0;

  // Starts long work (`start` launches it off the window's thread) and returns when it has
  // ended. Meanwhile the window repaints, and a dialog with the caption, a bar and Cancel
  // appears once the work takes longer than about half a second. Cancel asks the work to stop
  // through `progress`; the work decides what it leaves behind.
  virtual void RunWithProgress(const QString& caption, TProgress& progress,
                               const std::function<QFuture<void>()>& start) = 0;

  // The printer setup dialog over a page (paper, orientation, margins); false when cancelled.
  virtual bool PageSetup(QPageLayout& page) = 0;
  // The print dialog: the printer, its page, the copies and the page range are chosen on
  // `printer`; false when cancelled.
  virtual bool ChoosePrinter(QPrinter& printer) = 0;
};

// Closing a box counts as Cancel, or as No where the box has no Cancel.
TButton CloseAnswer(TButtons buttons);
