/*
 * Converts text to 32-bit integers and floating point numbers, and the latter back to text. Both
 * parsers drop blanks at the ends and must then use up the whole text; otherwise they throw
 * EConvertError, quoting the text as it was passed in.
 */
#include "platform/conversions.h"

#include "platform/exceptions.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString TrimBlanks(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

[[noreturn]] void IntError(const QString &s)
{
    throw EConvertError(QStringLiteral("'%1' is not a legal integer value").arg(s));
}

[[noreturn]] void FloatError(const QString &s)
{
    throw EConvertError(QStringLiteral("'%1' is not a legal floating point value").arg(s));
}

} // namespace

int32_t StrToInt(const QString &s)
{
    const QString t = TrimBlanks(s);
    int i = 0;
    bool negative = false;
    // The sign comes before the base prefix: "-$10" gives -16.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < t.size() && t[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Refuses an empty text as well as a lone sign or prefix.
    if (i >= t.size())
        IntError(s);
    uint64_t value = 0;
    for (; i < t.size(); ++i) {
        // isDigit also accepts digits of other scripts, hence the limit to ASCII.
        const int d = t[i].isDigit() && t[i].unicode() < 128 ? t[i].unicode() - '0'
                      : base == 16 && t[i].toLower() >= u'a' && t[i].toLower() <= u'f'
                          ? t[i].toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0 || d >= base)
            IntError(s);
        value = value * base + d;
        // Checked at each digit, so that the 64-bit value can't overflow however long the text is.
        if (value > 0xFFFFFFFFull)
            IntError(s);
    }
    if (base == 10) {
        // The negative range reaches one further: -2147483648 passes, 2147483648 doesn't.
        if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull)
            IntError(s);
        return negative ? int32_t(-int64_t(value)) : int32_t(value);
    }
    // Hexadecimal texts give the 32 bits as written.
    const auto bits = static_cast<uint32_t>(value);
    // "$FFFFFFFF" gives -1; the unsigned subtraction wraps without overflow.
    return negative ? int32_t(0u - bits) : int32_t(bits);
}

long double StrToFloat(const QString &s)
{
    // Files written under one locale are read under another: "." and ","
    // both separate the decimals, as does the locale's own separator.
    QString t = TrimBlanks(s);
    const QString sep = QLocale().decimalPoint();
    if (sep != QStringLiteral("."))
        t.replace(sep, QStringLiteral("."));
    // There are no thousands separators: "1,234" reads as 1.234, and "1,234.5" fails at its second
    // point.
    t.replace(u',', u'.');
    const QByteArray bytes = t.toLatin1();
    if (bytes.isEmpty() || t.size() != bytes.size())
        FloatError(s);
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    // from_chars takes a minus sign but no plus.
    if (*first == '+')
        ++first;
    long double v = 0;
    const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != last || !std::isfinite(v))
        FloatError(s);
    return v;
}

QString FloatToStr(long double v)
{
    char buf[64];
    // Fifteen significant digits hide binary rounding, so 0.1 gives "0.1". The decimal separator
    // is a point under every locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}
