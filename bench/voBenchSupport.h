#pragma once
#include <cstdio>
#include <cstdlib>
// What the benchmarks share: a connection to the generated database, the process's resident
// memory, a desktop that asks nothing, and the main window's part reduced to what the item
// screen asks of it.
#include <benchmark/benchmark.h>

#include <QString>
#include <memory>

#include "data/db/voDatabase.h"
#include "base/TDesktop.h"
#include "shell/TScreen.h"
#include "shell/voStatusLine.h"

// An open connection to the generated file, or a skipped benchmark when it cannot be made.
std::unique_ptr<TDatabase> OpenBenchDatabase(benchmark::State& state);

// Resident memory of this process, in MB.
double ResidentMegabytes();
// A field of /proc/self/status given in kB (e.g. "VmHWM:"), in MB; 0 when it cannot be read.
double StatusMegabytes(const char* field);

class TBenchHost : public TScreenHost {
public:
  int TopScreen() const override { return ItemScreen; }
  void PushScreen(int) override {}
  void UpdateCommands() override {}
  void UpdateTitle() override {}
  void SetSidebarCaptions(int) override {}
  void RunSidebarCommand(int) override {}
  TStatusLine& StatusLine() override { return Status; }
  void SetCurrentLabelSetName(const QString& name) override { LabelSet = name; }
  QString CurrentLabelSetName() const override { return LabelSet; }
  TStatusLine Status;
  QString LabelSet = QStringLiteral("Generic");
};

// A desktop for paths that ask no question: boxes answer OK (No where a question keeps
// things as they are), dialogs are cancelled, long work runs to its end.
class TSilentDesktop : public TDesktop {
public:
  TButton MessageBox(const QString&, TMsgKind, TButtons) override { return TButton::OK; }
  TButton HeadingBox(const QString&, const QString&, TMsgKind, TButtons) override { return TButton::No; }
  QString OpenFileName(const TFileDialogRequest&) override { return {}; }
  QString SaveFileName(const TFileDialogRequest&) override { return {}; }
  QString FolderName(const QString&, const QString&) override { return {}; }
  QString PictureFileName(const TFileDialogRequest&) override { return {}; }
  QStringList PictureFileNames(const TFileDialogRequest&) override { return {}; }
  bool OpenUrl(const QUrl&) override { return false; }
  void ShowHelp(THelpView, const QString&) override {}
  int ExecModal(QDialog&) override { return 0; }
  void RunWithProgress(const QString&, TProgress&, const std::function<QFuture<void>()>& start) override {
    start().waitForFinished();
  }
  bool PageSetup(QPageLayout&) override { return false; }
  bool ChoosePrinter(QPrinter&) override { return false; }
};

// Stops the run when a step the measurement stands on failed: a figure over rows that were
// never read would mean nothing.
inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "benchmark set-up failed: %s\n", what);
  std::abort();
}
