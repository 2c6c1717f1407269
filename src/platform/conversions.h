#pragma once
// Text-to-number conversions of the runtime, as the settings profile uses them.
#include <QString>
#include <cstdint>

// Accepts blanks around the number, a sign and a "$" (or "0x") hexadecimal form;
// raises EConvertError "'%s' is not a legal integer value" otherwise.
int32_t StrToInt(const QString &s);
// Accepts ".", "," or the locale's decimal separator, whatever the locale,
// and an exponent; raises
// EConvertError "'%s' is not a legal floating point value" otherwise.
long double StrToFloat(const QString &s);
// At most 15 significant digits, always with "." so that a change of locale
// cannot make the text unreadable.
QString FloatToStr(long double v);
inline QString IntToStr(long long v) { return QString::number(v); }
