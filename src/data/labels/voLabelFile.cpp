/*
 * Reads and writes label files. Reading runs from ReadLabelFile through DecodeLabelFileBytes to
 * ParseLabelFile: the file's size is capped, its bytes become text as UTF-8 or else as
 * Windows-1252, and the text is scanned line by line for keys in the Arcavo section. Writing runs
 * the other way through LabelFileBytes and WriteLabelFile, always as UTF-8 with CRLF line ends, so
 * a file this code writes reads back through the UTF-8 path.
 */
#include "data/labels/voLabelFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <array>

#include "data/labels/voLabelTemplates.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1. Unassigned bytes
// become U+FFFD.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString FromWindows1252(QByteArrayView bytes) {
  QString text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Only bytes 0x80..0x9F go through the table; every other byte keeps its own number as its
    // code point, so 0xE9 becomes U+00E9.
    text.append(b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b)));
  }
  return text;
}

// A value loses the spaces around it and one pair of enclosing quotes.
QString CleanValue(QString value) {
  value = value.trimmed();
  if (value.size() >= 2) {
    const QChar first = value.front();
    // Only matching quotes are removed: "\"Coins\"" becomes Coins, while "'Coins\"" is kept whole.
    if ((first == u'"' || first == u'\'') && value.back() == first) value = value.mid(1, value.size() - 2);
  }
  return value;
}

}  // namespace

QString DecodeLabelFileBytes(const QByteArray& bytes) {
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // A single invalid sequence anywhere sends the whole file to the fallback, so a file is never
  // read half in one encoding and half in the other.
  const QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  return FromWindows1252(view);
}

std::optional<TLabelFileContent> ParseLabelFile(const QString& text) {
  bool inSection = false;
  std::optional<QString> collection;
  std::array<std::optional<QString>, LabelCount> labels;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    // Files with LF and with CRLF line ends split into the same lines.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      // Any other section header turns reading off until the next Arcavo header, so keys under
      // other sections are ignored.
      inSection = trimmed.mid(1, trimmed.size() - 2).trimmed().compare(QLatin1String("Arcavo"), Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection || trimmed.startsWith(QLatin1Char(';'))) continue;
    // The key ends at the first '=', so a value may itself hold '=' signs.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    const QString key = line.left(equals).trimmed();
    const QString value = CleanValue(line.mid(equals + 1));
    // The first of two equal keys counts.
    if (key.compare(QLatin1String("Collection"), Qt::CaseInsensitive) == 0) {
      if (!collection) collection = value;
      continue;
    }
    if (!key.startsWith(QLatin1String("Label"), Qt::CaseInsensitive)) continue;
    bool ok = false;
    const int index = key.mid(5).toInt(&ok);
    // "Label05" is not "Label5": only the names the program writes are keys of a label.
    if (!ok || index < 1 || index > LabelCount || key.mid(5) != QString::number(index)) continue;
    if (!labels[size_t(index - 1)]) labels[size_t(index - 1)] = value;
  }
  if (!collection) return std::nullopt;
  TLabelFileContent content;
  content.Collection = *collection;
  for (int k = 1; k <= LabelCount; ++k) {
    const std::optional<QString>& read = labels[size_t(k - 1)];
    // Only captions are cut, each to the limit of its own label; the collection name is kept at
    // full length.
    const QString caption = read ? *read : QString::fromLatin1(LabelIndexEntry(k).GenericCaption);
    content.Labels << caption.left(MaxLabelLength(k));
  }
  return content;
}

QByteArray LabelFileBytes(const QString& collection, const QStringList& captions) {
  QString text = QStringLiteral("[Arcavo]\r\nCollection=") + collection + QStringLiteral("\r\n");
  // QStringList::value gives an empty text past the list's end, so fewer captions than LabelCount
  // still yield every LabelN line, the missing ones empty.
  for (int k = 1; k <= LabelCount; ++k)
    text += QStringLiteral("Label%1=").arg(k) + captions.value(k - 1) + QStringLiteral("\r\n");
  return text.toUtf8();
}

TLabelFileResult WriteLabelFile(const QString& path, const QString& collection, const QStringList& captions) {
  TLabelFileResult result;
  QSaveFile file(path);
  const QByteArray bytes = LabelFileBytes(collection, captions);
  // QSaveFile moves its temporary file into place only on commit; when open or write fails, commit
  // is never reached and the temporary file is dropped.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    result.Error = QStringLiteral("The labels could not be written to \"%1\": %2").arg(path, file.errorString());
    return result;
  }
  result.Ok = true;
  return result;
}

TLabelFileResult ReadLabelFile(const QString& path) {
  TLabelFileResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.Error = QStringLiteral("The labels could not be read from \"%1\": %2").arg(path, file.errorString());
    return result;
  }
  // A label file is a few hundred bytes; a far larger one is not one, and reading it whole
  // could take the memory.
  if (file.size() > MaxLabelFileBytes) {
    result.Error = QStringLiteral("The labels could not be read from \"%1\": at %2 bytes the file is far too large "
                                  "to be a label file.")
                       .arg(path)
                       .arg(file.size());
    return result;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    result.Error = QStringLiteral("The labels could not be read from \"%1\": %2").arg(path, file.errorString());
    return result;
  }
  // Ok here only means the file was read; whether it held a label set shows in Content alone.
  result.Ok = true;
  result.Content = ParseLabelFile(DecodeLabelFileBytes(bytes));
  return result;
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
  if (path.isEmpty()) return path;
  // Only the last path part is tested for a dot: "C:/v1.2/set" gets the extension, "set.old" keeps
  // its own, and an empty path stays empty.
  return QFileInfo(path).fileName().contains(QLatin1Char('.')) ? path : path + extension;
}
