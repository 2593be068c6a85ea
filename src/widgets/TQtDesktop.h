#pragma once
#include <memory>

#include "base/TDesktop.h"

class QMessageBox;
class THelpWindow;
class QPushButton;
class QWidget;

// The desktop of the running program: Qt's message boxes, file dialogs and URL opener.
class TQtDesktop : public TDesktop {
public:
  TQtDesktop();
  ~TQtDesktop() override;

  // Dialogs are parented to the window returned by ParentWindow() at the time of asking.
  TButton MessageBox(const QString& text, TMsgKind kind, TButtons buttons) override;
  TButton HeadingBox(const QString& heading, const QString& text, TMsgKind kind,
                     TButtons buttons) override;
  QString OpenFileName(const TFileDialogRequest& request) override;
  QString SaveFileName(const TFileDialogRequest& request) override;
  QString FolderName(const QString& caption, const QString& startFolder) override;
  QString PictureFileName(const TFileDialogRequest& request) override;
  QStringList PictureFileNames(const TFileDialogRequest& request) override;
  bool OpenUrl(const QUrl& url) override;
  // The one help window, made at the first request and kept for the rest of the run.
  void ShowHelp(THelpView view, const QString& topic = {}) override;
  THelpWindow* HelpWindow() const { return Help.get(); }
  int ExecModal(QDialog& dialog) override;
  void RunWithProgress(const QString& caption, TProgress& progress,
                       const std::function<QFuture<void>()>& start) override;
  bool PageSetup(QPageLayout& page) override;
  bool ChoosePrinter(QPrinter& printer) override;

  // How long work runs before its progress dialog appears.
  static constexpr int ProgressDelayMs = 500;

  // Fills a box as MessageBox and HeadingBox show it (no heading: the message alone); gives
  // the "All" button when the set has one.
  static QPushButton* PrepareBox(QMessageBox& box, const QString& heading, const QString& text, TMsgKind kind,
                                 TButtons buttons);

private:
  static QWidget* ParentWindow();
  std::unique_ptr<THelpWindow> Help;
};
