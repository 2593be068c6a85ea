// The backup archive's validity check and entry-name rules. The first byte picks the mode:
// even - the bytes are a zip file checked by CheckBackupArchive (libzip reads its directory);
// odd  - the bytes describe a list of entries (one per line: a flag byte, then the name) for
//        CheckArchiveEntries and IsSafeEntryName.
// Either way a "valid" verdict may only come for entries a restore can write safely.
#include "data/backup/voArchiveRules.h"
#include "voFuzzSupport.h"

namespace {

// What a name the rules allow can never be, whatever else they say about it.
void CheckSafeName(const QString& name) {
  if (!IsSafeEntryName(name)) return;
  FUZZ_CHECK(!name.isEmpty() && !name.startsWith(u'/') && !name.contains(u'\\'), name);
  for (const QString& part : name.split(u'/'))
    FUZZ_CHECK(!part.isEmpty() && part != u"." && part != u"..", name);
  for (const QChar c : name) FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f, name);
}

void CheckVerdict(const TArchiveCheck& check, const QList<TArchiveEntry>& entries) {
  if (!check.IsValid()) {
    FUZZ_CHECK(!check.Reason.isEmpty(), check.Entry);
    return;
  }
  for (const TArchiveEntry& entry : entries) {
    FUZZ_CHECK(IsSafeEntryName(entry.Name), entry.Name);
    FUZZ_CHECK(entry.Regular && !entry.Encrypted, entry.Name);
    FUZZ_CHECK(entry.Comment.compare(QLatin1String(BackupMarker), Qt::CaseInsensitive) == 0, entry.Comment);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 1) == 0) {
    const QString path = WriteScratchFile(data + 1, size - 1, ".zip");
    QList<TArchiveEntry> entries;
    const TArchiveCheck check = CheckBackupArchive(path, &entries);
    for (const TArchiveEntry& entry : entries) CheckSafeName(entry.Name);
    if (check.IsValid()) CheckVerdict(check, entries);
    return 0;
  }
  QList<TArchiveEntry> entries;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  for (const QByteArray& line : bytes.split('\n')) {
    if (line.isEmpty()) continue;
    const auto flags = static_cast<unsigned char>(line[0]);
    TArchiveEntry entry;
    entry.Name = QString::fromUtf8(line.mid(1));
    entry.Comment = (flags & 1) ? QString() : QString::fromLatin1(BackupMarker);
    entry.Regular = !(flags & 2);
    entry.Encrypted = (flags & 4) != 0;
    entry.Size = flags >> 3;
    CheckSafeName(entry.Name);
    entries << entry;
  }
  CheckVerdict(CheckArchiveEntries(entries), entries);
  return 0;
}
