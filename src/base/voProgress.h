#pragma once
// How far a piece of long work has come, and whether the user asked it to stop. The work
// writes from its own thread and the window reads, so every field is atomic.
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QtGlobal>
#include <atomic>

class TProgress {
public:
  // The number of steps the work will take; 0 while unknown.
  void SetTotal(qint64 total) { Total_.store(total); }
  // The work has done `done` steps. False when it should stop (the user cancelled).
  bool Step(qint64 done) {
    Done_.store(done);
    const qint64 at = CancelAt_.load();
    if (at >= 0 && done >= at) Cancel();
    return !Cancelled();
  }
  // What the work is doing now, in a few words ("Archiving:  coin.jpg"); the progress
  // dialog shows it under its caption.
  void SetText(const QString& text) {
    const QMutexLocker lock(&TextLock_);
    Text_ = text;
  }
  QString Text() const {
    const QMutexLocker lock(&TextLock_);
    return Text_;
  }
  qint64 Total() const { return Total_.load(); }
  qint64 Done() const { return Done_.load(); }

  void Cancel() { Cancelled_.store(true); }
  bool Cancelled() const { return Cancelled_.load(); }
  // Cancels as a user's click would, the moment the work reports that step. A scripted
  // desktop answers with this, so a test can stop the work at an exact point.
  void CancelAtStep(qint64 step) { CancelAt_.store(step); }

private:
  std::atomic<qint64> Total_{0};
  std::atomic<qint64> Done_{0};
  std::atomic<qint64> CancelAt_{-1};
  std::atomic<bool> Cancelled_{false};
  mutable QMutex TextLock_;
  QString Text_;
};
