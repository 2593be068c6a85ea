#pragma once
// The label file: one label set as a small INI-style text file that carries it from one
// database to another. Our own reader, because the rules differ from QSettings': section and
// key names ignore case, the first of two equal keys counts, and a comma inside a value is
// just a character.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct TLabelFileContent {
  QString Collection;   // the set's name, as read
  QStringList Labels;   // the 28 captions in label-index order, each cut to its limit
};

// The file's bytes as text: a BOM is skipped; bytes that are not valid UTF-8 are read as
// Windows-1252, as the earlier edition wrote them.
QString DecodeLabelFileBytes(const QByteArray& bytes);

// The label set of a file's text; nothing when section "Arcavo" has no "Collection" key.
// A missing "LabelN" takes the "Generic" caption of that label.
std::optional<TLabelFileContent> ParseLabelFile(const QString& text);

// The file as written: "[Arcavo]", "Collection=", "Label1=" .. "Label28=", UTF-8, CRLF.
QByteArray LabelFileBytes(const QString& collection, const QStringList& captions);

struct [[nodiscard]] TLabelFileResult {
  bool Ok = false;
  QString Error;  // what went wrong, in plain words, when not Ok
  std::optional<TLabelFileContent> Content;  // read: nothing when it is no label file
};

// Writes the file beside its final place and renames it in; the old file stays whole when
// anything fails, and Ok is only reported after the rename succeeded.
TLabelFileResult WriteLabelFile(const QString& path, const QString& collection, const QStringList& captions);
// Reads and parses a file; Ok with no Content when the file is no label file.
TLabelFileResult ReadLabelFile(const QString& path);

// A chosen file name without an extension gets the one given (with its dot).
QString WithDefaultExtension(const QString& path, const QString& extension);
