#include "data/db/voJetFile.h"

#include <QDate>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// The page header from 0x18 is scrambled with RC4 under a fixed key; the database password
// and the creation date sit inside it.
void Rc4(const unsigned char* key, int keyLength, unsigned char* data, int length) {
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % keyLength]) & 0xff;
    std::swap(s[i], s[j]);
  }
  for (int n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    std::swap(s[i], s[j]);
    data[n] ^= s[(s[i] + s[j]) & 0xff];
  }
}

bool HasPassword(QByteArray header, bool jet3) {
  static const unsigned char key[] = {0xc7, 0xda, 0x39, 0x6b};
  const int start = 0x18, length = 126;
  auto* bytes = reinterpret_cast<unsigned char*>(header.data());
  Rc4(key, 4, bytes + start, length);
  const int passwordAt = 0x42;
  const int passwordLength = jet3 ? 20 : 40;
  unsigned char mask[4] = {0, 0, 0, 0};
  if (!jet3) {
    // Jet 4 masks the password once more with the creation date's whole days.
    double created = 0;
    std::memcpy(&created, bytes + 0x72, sizeof created);
    created = qFromLittleEndian(created);
    const qint32 days = std::isfinite(created) && std::fabs(created) < 2e9 ? static_cast<qint32>(created) : 0;
    qToLittleEndian(days, mask);
  }
  for (int i = 0; i < passwordLength; ++i)
    if ((bytes[passwordAt + i] ^ mask[i % 4]) != 0) return true;
  return false;
}

}  // namespace

TJetHeader CheckJetHeader(const QString& filePath) {
  TJetHeader result;
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) return result;
  const QByteArray header = file.read(0x100);
  const qint64 size = file.size();
  if (header.size() < 0x100) return result;
  const QByteArray signature = header.mid(4, 15);
  if (signature != "Standard Jet DB" && signature != "Standard ACE DB") return result;
  const auto version = static_cast<unsigned char>(header[0x14]);
  const bool jet3 = version == 0;
  result.PageSize = jet3 ? 2048 : 4096;
  result.Pages = size / result.PageSize;
  // The catalogue's table starts on page 2, so a file with fewer pages was never whole; a
  // size that is not a whole number of pages was cut short.
  if (result.Pages < 3 || size % result.PageSize != 0 || version > 6) {
    result.Check = TJetHeaderCheck::Damaged;
    return result;
  }
  result.Check = HasPassword(header, jet3) ? TJetHeaderCheck::PasswordProtected : TJetHeaderCheck::Usable;
  return result;
}

QString JetDateToIso(double days, bool* ok) {
  // 0100-01-01 and 9999-12-31 as day counts.
  constexpr double First = -657434.0, Last = 2958465.0;
  if (ok) *ok = false;
  if (!std::isfinite(days) || days < First || days >= Last + 1.0) return {};
  const double whole = std::trunc(days);
  // Rounded to the second, as the time is shown and stored.
  qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
  qint64 dayNumber = static_cast<qint64>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    dayNumber += 1;  // the time of day counts forward from the day, whatever its sign
  }
  const QDate date = QDate(1899, 12, 30).addDays(dayNumber);
  if (!date.isValid() || date.year() < 100 || date.year() > 9999) return {};
  QString text = QStringLiteral("%1-%2-%3")
                     .arg(date.year(), 4, 10, QLatin1Char('0'))
                     .arg(date.month(), 2, 10, QLatin1Char('0'))
                     .arg(date.day(), 2, 10, QLatin1Char('0'));
  if (seconds != 0)
    text += QStringLiteral(" %1:%2:%3")
                .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  if (ok) *ok = true;
  return text;
}
