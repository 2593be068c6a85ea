#pragma once
// What a PDF shows, as poppler's text extraction reads it back: every word with its box, page
// by page, in points from the sheet's top left. Phrases are runs of words on one line with no
// more than a word space between them.
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <optional>

struct TPdfWord {
  QString Text;
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

struct TPdfPage {
  double Width = 0, Height = 0;  // points
  QList<TPdfWord> Words;
};

inline constexpr double PointsPerMm = 72.0 / 25.4;

// The pages of a PDF file; empty when pdftotext failed (the error goes to `error`).
inline QList<TPdfPage> ReadPdfWords(const QString& pdf, QString* error = nullptr) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    if (error) *error = QStringLiteral("pdftotext failed: ") + QString::fromUtf8(process.readAllStandardError()) + process.errorString();
    return {};
  }
  QList<TPdfPage> pages;
  QXmlStreamReader xml(process.readAllStandardOutput());
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto attribute = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
    if (xml.name() == QLatin1String("page")) {
      pages.append(TPdfPage{attribute("width"), attribute("height"), {}});
    } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
      TPdfWord word;
      word.XMin = attribute("xMin");
      word.YMin = attribute("yMin");
      word.XMax = attribute("xMax");
      word.YMax = attribute("yMax");
      // Ligatures ("ﬁ") read back as their letters.
      word.Text = xml.readElementText().normalized(QString::NormalizationForm_KC);
      pages.last().Words.append(word);
    }
  }
  if (xml.hasError() && error) *error = xml.errorString();
  return pages;
}

// The most room a word space takes in a text as tall as the word: a third of the word box's
// height (a space is about a quarter). Wider gaps part two texts.
inline double WordSpace(const TPdfWord& word) { return (word.YMax - word.YMin) / 3.0; }

// Every place a phrase stands on a page, as one box around its words.
inline QList<TPdfWord> FindPhrases(const TPdfPage& page, const QString& phrase) {
  const QStringList parts = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QList<TPdfWord> found;
  if (parts.isEmpty()) return found;
  for (qsizetype i = 0; i + parts.size() <= page.Words.size(); ++i) {
    TPdfWord box = page.Words[i];
    if (box.Text != parts[0]) continue;
    // A phrase starts where a text starts, not inside a longer one.
    if (i > 0) {
      const TPdfWord& before = page.Words[i - 1];
      if (std::abs(before.YMin - box.YMin) < 1.0 && box.XMin - before.XMax < WordSpace(box) && before.XMin < box.XMin)
        continue;
    }
    bool whole = true;
    for (qsizetype k = 1; k < parts.size() && whole; ++k) {
      const TPdfWord& next = page.Words[i + k];
      // The next word of the phrase: on the same line, a word space (not a column gap) after.
      whole = next.Text == parts[k] && std::abs(next.YMin - box.YMin) < 1.0 && next.XMin - box.XMax < WordSpace(next) &&
              next.XMin > box.XMin;
      if (whole) {
        box.XMax = next.XMax;
        box.YMax = std::max(box.YMax, next.YMax);
        box.Text += QLatin1Char(' ') + next.Text;
      }
    }
    if (whole) found.append(box);
  }
  return found;
}

inline std::optional<TPdfWord> FindPhrase(const TPdfPage& page, const QString& phrase) {
  const QList<TPdfWord> all = FindPhrases(page, phrase);
  if (all.isEmpty()) return std::nullopt;
  return all.first();
}

// The text right after a phrase on its line (the next word), or nothing.
inline QString NextOnLine(const TPdfPage& page, const QString& phrase) {
  const std::optional<TPdfWord> box = FindPhrase(page, phrase);
  if (!box) return {};
  const TPdfWord* next = nullptr;
  for (const TPdfWord& word : page.Words)
    if (std::abs(word.YMin - box->YMin) < 1.0 && word.XMin >= box->XMax && (!next || word.XMin < next->XMin))
      next = &word;
  return next ? next->Text : QString();
}

// All words of a page in reading order, joined by spaces (for failure messages).
inline QString PageText(const TPdfPage& page) {
  QStringList words;
  for (const TPdfWord& word : page.Words) words << word.Text;
  return words.join(QLatin1Char(' '));
}

// Word boxes must not run into one another: a value cut to its column ends before the next.
inline void ExpectNoOverlap(const TPdfPage& page, const QString& what) {
  for (qsizetype i = 0; i < page.Words.size(); ++i)
    for (qsizetype k = i + 1; k < page.Words.size(); ++k) {
      const TPdfWord& a = page.Words[i];
      const TPdfWord& b = page.Words[k];
      const bool apart = a.XMax <= b.XMin + 0.2 || b.XMax <= a.XMin + 0.2 || a.YMax <= b.YMin + 0.2 ||
                         b.YMax <= a.YMin + 0.2;
      EXPECT_TRUE(apart) << what.toStdString() << ": \"" << a.Text.toStdString() << "\" overlaps \""
                         << b.Text.toStdString() << "\"";
    }
}

