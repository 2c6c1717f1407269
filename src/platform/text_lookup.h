#pragma once
// The texts that the platform layer shows itself (the buttons of message and
// input boxes, the words of file dialogs, the help window), by number in the
// language file. The application core hands its lookups over when it loads
// the language.
#include <QString>
#include <cstdint>

using TextLookup = QString (*)(int32_t n);
using TextFormat = QString (*)(int32_t n, const QString &arg);

void SetTextLookup(TextLookup lookup, TextFormat format);
// The text with number N; '' before the lookups are set.
QString PlatformText(int32_t n);
// The text N; Fallback (Qt's own words) when there is none.
QString PlatformTextOr(int32_t n, const QString &fallback);
// The text N with its first "%" replaced by Arg.
QString PlatformText(int32_t n, const QString &arg);
