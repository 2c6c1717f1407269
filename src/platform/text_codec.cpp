/*
 * Converts between file bytes and QString, and measures text in code points. Decoding takes a line
 * as UTF-8 when it is valid and otherwise maps it through the code page 850 table, which
 * EncodeCp850 searches in reverse. SplitTextLines cuts raw bytes at line ends and hands each piece
 * to DecodeShortLine, so one file may mix both encodings line by line. UTF-16 data has to pass
 * DecodeByteOrderMark before it is split or decoded.
 */
#include "platform/text_codec.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// Code page 850, characters 0x80 to 0xFF.
const char16_t Cp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The code page 850 byte of Ch, or 0 when it has none.
char Cp850Code(QChar ch)
{
    if (ch.unicode() < 0x80)
        return char(ch.unicode());
    for (int i = 0; i < 128; ++i)
        if (Cp850High[i] == ch.unicode())
            return char(0x80 + i);
    // Zero is also the code of U+0000, so callers test isNull() to tell the two apart.
    return 0;
}

} // namespace

qsizetype CharacterUnits(QStringView s, qsizetype i)
{
    // The index must lie inside the text. A lone surrogate counts as one unit, so a loop that
    // advances by this result always moves on.
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
}

qsizetype CharacterCount(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++n)
        i += CharacterUnits(s, i);
    return n;
}

qsizetype CharacterOffset(QStringView s, qsizetype n)
{
    // For a surrogate pair followed by "A", n = 1 gives 2 and n = 2 gives 3; zero or a negative n
    // gives 0.
    qsizetype i = 0;
    for (; n > 0 && i < s.size(); --n)
        i += CharacterUnits(s, i);
    return i;
}

QString DecodeCp850(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        s.append(b < 0x80 ? QChar(b) : QChar(Cp850High[b - 0x80]));
    }
    return s;
}

QByteArray EncodeCp850(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char code = Cp850Code(ch);
        out.append(code || ch.isNull() ? code : '?');
    }
    return out;
}

bool FitsCp850(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isNull() || Cp850Code(ch) != 0; });
}

QByteArray EncodeUtf8(const QString &text)
{
    QString s = text;
    for (qsizetype i = 0; i < s.size(); i += CharacterUnits(s, i))
        if (s[i].isSurrogate() && CharacterUnits(s, i) == 1)
            s[i] = QChar::ReplacementCharacter;
    return s.toUtf8();
}

QString DecodeLine(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error, so such a line is read as
    // code page 850 too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return DecodeCp850(bytes);
}

QByteArray DecodeByteOrderMark(const QByteArray &bytes)
{
    const struct
    {
        QByteArrayView mark;
        QStringConverter::Encoding encoding;
    } marks[] = {
        {"\xEF\xBB\xBF", QStringConverter::Utf8},
        {"\xFF\xFE", QStringConverter::Utf16LE},
        {"\xFE\xFF", QStringConverter::Utf16BE},
    };
    for (const auto &m : marks) {
        if (!bytes.startsWith(m.mark))
            continue;
        // The mark is taken off here; a second one is a character of the
        // text. Stateless: a character cut off at the end of the file is
        // U+FFFD rather than held back for bytes that never come.
        QStringDecoder decoder(m.encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // Decoding also removes the zero bytes inside UTF-16 letters, at which DecodeText would
        // end the text: FF FE 41 00 comes back as the single byte 41.
        return EncodeUtf8(decoder.decode(QByteArrayView(bytes).sliced(m.mark.size())));
    }
    return bytes;
}

QString DecodeText(const QByteArray &bytes)
{
    // The cut comes before decoding, so bytes behind the zero have no say in the choice of
    // encoding.
    const qsizetype end = bytes.indexOf('\0');
    return DecodeLine(end < 0 ? bytes : bytes.left(end));
}

QString DecodeShortLine(QByteArrayView bytes)
{
    // A UTF-8 character takes at most four bytes and gives at least one
    // QChar, so this many bytes always hold the characters that are kept.
    constexpr qsizetype Utf8Bytes = 4 * MaxStringLength;
    // The whole line is checked before the cut, because 1020 bytes may end inside a character and
    // that must not turn a valid line into code page 850.
    if (bytes.isValidUtf8()) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return ShortString(utf8.decode(bytes.first(qMin(bytes.size(), Utf8Bytes))));
    }
    return DecodeCp850(bytes.first(qMin(bytes.size(), qsizetype(MaxStringLength))).toByteArray());
}

QStringList SplitTextLines(const QByteArray &data)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (IsLineEnd(c)) {
            lines.append(DecodeShortLine(QByteArrayView(data).sliced(start, i - start)));
            // Skips the LF of a CR LF pair so that the pair ends one line, not two; LF followed by
            // CR still gives an empty line between them.
            if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
                ++i;
            start = ++i;
            continue;
        }
        ++i;
    }
    // Text behind the last line end is a line too; data that stops at a line end adds no empty
    // one.
    if (start < n)
        lines.append(DecodeShortLine(QByteArrayView(data).sliced(start)));
    return lines;
}
