#include "base/TDesktop.h"

// Maps a box's buttons to the answer that closing it gives; unlisted values fall through to
// Cancel.
TButton CloseAnswer(TButtons buttons) {
  switch (buttons) {
    case TButtons::OK: return TButton::OK;
    case TButtons::YesNo: return TButton::No;
    case TButtons::YesNoCancel:
    case TButtons::YesNoCancelAll: return TButton::Cancel;
  }
  return TButton::Cancel;
}
