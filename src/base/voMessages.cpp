#include "base/voMessages.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <vector>

#include "base/voText.h"

namespace {

// The catalogue is read once from the program's resources and never changes afterwards.
struct TCatalogue {
  std::vector<QString> Texts;            // indexed by number
  QHash<QString, int> LowestByFoldedText;  // ASCII-folded text -> lowest number

  TCatalogue() : Texts(MaxMessageNumber + 1) {
    QFile file(QStringLiteral(":/catalogue.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
      const QString line = in.readLine();
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      const qsizetype tab = line.indexOf(QLatin1Char('\t'));
      if (tab <= 0) continue;
      bool ok = false;
      const int number = line.left(tab).toInt(&ok);
      if (!ok || number < 0 || number > MaxMessageNumber) continue;
      // A text of several lines writes each break as "\n".
      Texts[static_cast<size_t>(number)] = line.mid(tab + 1).replace(QLatin1String("\\n"), QLatin1String("\n"));
    }
    for (int n = MaxMessageNumber; n >= 0; --n)
      LowestByFoldedText.insert(FoldAsciiCase(Texts[static_cast<size_t>(n)]), n);
  }
};

const TCatalogue& Catalogue() {
  static const TCatalogue catalogue;
  return catalogue;
}

}  // namespace

QString GetMessage(int number) {
  if (number < 0 || number > MaxMessageNumber) return {};
  return Catalogue().Texts[static_cast<size_t>(number)];
}

int FindMessageNumber(const QString& text) {
  const QString key = FoldAsciiCase(StripTrailingSpaces(text));
  if (key.isEmpty()) return -1;  // no entry is empty
  return Catalogue().LowestByFoldedText.value(key, -1);
}

QString FormatMessage(int number, const QString& value) {
  return FillPlaceholder(GetMessage(number), value);
}

QString FormatMessageValues(int number, const QStringList& values) {
  // Each value goes into what follows the placeholder before it, never into a value.
  QString rest = GetMessage(number);
  QString result;
  for (const QString& value : values) {
    const qsizetype at = rest.indexOf(QLatin1String("%s"));
    if (at < 0) break;
    result += rest.left(at) + value;
    rest = rest.mid(at + 2);
  }
  return result + rest;
}

QString FormatMessage(int number, const QString& first, const QString& second) {
  // The second value goes into what follows the first placeholder of the template, never into
  // the first value: a name such as "50%s" stays as it is.
  const QString text = GetMessage(number);
  const qsizetype at = text.indexOf(QLatin1String("%s"));
  if (at < 0) return text;
  return text.left(at) + first + FillPlaceholder(text.mid(at + 2), second);
}
