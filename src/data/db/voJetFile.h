#pragma once
// What can be learnt about an older Jet ".mdb" from its bytes alone, before a reader library
// is trusted with it, and the conversion of Jet's date values.
#include <QString>

enum class TJetHeaderCheck {
  Usable,             // a Jet file of a size the reader can walk
  NotJet,             // empty, too small for a catalogue, or no Jet signature
  Damaged,            // a Jet file cut short or with an impossible header
  PasswordProtected,  // a database password is set
};

struct TJetHeader {
  TJetHeaderCheck Check = TJetHeaderCheck::NotJet;
  int PageSize = 0;
  qint64 Pages = 0;
};

TJetHeader CheckJetHeader(const QString& filePath);

// Jet keeps a date as days since 1899-12-30; the fraction is the time of day, positive even
// for days before that origin. Gives "yyyy-MM-dd", or "yyyy-MM-dd hh:mm:ss" when there is a
// time of day, as the rest of the program stores dates; empty (and false in *ok) for a value
// outside the years 100 to 9999 that Jet can hold.
QString JetDateToIso(double days, bool* ok = nullptr);
