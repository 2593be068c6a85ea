#pragma once
// The numbered catalogue of every message, prompt and hint, and of the label templates.
#include <QString>
#include <QStringList>

inline constexpr int MaxMessageNumber = 1645;

// The text of a catalogue number; empty for a number without an entry.
QString GetMessage(int number);

// The lowest number whose text equals the given one (trailing spaces of the argument cut,
// ASCII letters compared without case), or -1.
int FindMessageNumber(const QString& text);

// A message with its "%s" placeholders filled, one value per placeholder in order.
QString FormatMessage(int number, const QString& value);
QString FormatMessage(int number, const QString& first, const QString& second);
QString FormatMessageValues(int number, const QStringList& values);
