#pragma once
// Plain string helpers: placeholders, spaces, case folding, XML names. They use nothing
// else of the program, so the message catalogue can rely on them.
#include <QString>

// --- strings --------------------------------------------------------------------------
QString FillPlaceholder(const QString& text, const QString& value);
QString StripTrailingSpaces(const QString& text);
// Nothing but white space and control characters: for a name, as good as no name at all.
bool IsBlank(const QString& text);
QString RemoveSpaces(const QString& text);
QString PadWithSpaces(const QString& text);
QString GroupThousands(const QString& digits);
QString MakeXmlName(const QString& label);
// Folds only the ASCII letters, as every case-blind comparison of the program does.
QString FoldAsciiCase(const QString& text);
bool SameTextIgnoringCase(const QString& a, const QString& b);
