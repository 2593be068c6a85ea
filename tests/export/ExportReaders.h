#pragma once
// Reading exported files back as other programs do: CSV with Python's csv module (a real
// RFC 4180 reader, strict about quoting), XML checked by xmllint and read with
// QXmlStreamReader.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The records of a CSV file as Python's csv module reads them; a file it refuses fails the test.
inline QList<QStringList> ReadCsvWithPython(const QString& path) {
  static const char* script =
      "import csv, json, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
      "    rows = list(csv.reader(f, strict=True))\n"
      "sys.stdout.write(json.dumps(rows, ensure_ascii=True))\n";
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
  EXPECT_TRUE(python.waitForFinished(60000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  QList<QStringList> records;
  for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
    QStringList values;
    for (const QJsonValue& value : row.toArray()) values << value.toString();
    records << values;
  }
  return records;
}

// xmllint's complaints; empty when the file is well-formed.
inline QString XmlLintErrors(const QString& path) {
  QProcess lint;
  lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
  EXPECT_TRUE(lint.waitForFinished(60000));
  const QString errors = QString::fromUtf8(lint.readAllStandardError());
  if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
    return errors.isEmpty() ? QStringLiteral("xmllint failed") : errors;
  return {};
}

// One record element (<arcavo.item>, <arcavo.address>) as its children name and text; the
// picture list comes as "images/image1", ... or as a single "images" with no text when empty.
using TXmlRecord = QList<std::pair<QString, QString>>;
struct TXmlFile {
  QString Root;
  QList<TXmlRecord> Records;
  QString Error;
};

inline TXmlFile ReadXmlRecords(const QString& path) {
  TXmlFile result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.Error = QStringLiteral("cannot open");
    return result;
  }
  QXmlStreamReader xml(&file);
  int depth = 0;
  QString parent;
  bool emptyImages = false;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      const QString name = xml.name().toString();
      if (depth == 1) result.Root = name;
      else if (depth == 2) result.Records << TXmlRecord{};
      else if (depth == 3 && name == QLatin1String("images")) {
        parent = name;
        emptyImages = true;
      } else if (depth >= 3) {
        const QString key = depth == 4 ? parent + QLatin1Char('/') + name : name;
        if (depth == 4) emptyImages = false;
        result.Records.last() << std::pair{key, xml.readElementText()};
        --depth;
      }
    } else if (token == QXmlStreamReader::EndElement) {
      if (depth == 3 && emptyImages) result.Records.last() << std::pair{QStringLiteral("images"), QString()};
      if (depth == 3) emptyImages = false;
      --depth;
    }
  }
  if (xml.hasError()) result.Error = xml.errorString();
  return result;
}
