#pragma once
// What the benchmarks share: a connection to the generated database, the process's resident
// memory, and the main window's part reduced to what the item screen asks of it.
#include <benchmark/benchmark.h>

#include <QString>
#include <memory>

#include "db/voDatabase.h"
#include "shell/TScreen.h"
#include "shell/voStatusLine.h"

// An open connection to the generated file, or a skipped benchmark when it cannot be made.
std::unique_ptr<TDatabase> OpenBenchDatabase(benchmark::State& state);

// Resident memory of this process, in MB.
double ResidentMegabytes();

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
