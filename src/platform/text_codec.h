#pragma once
// Texts in files are UTF-8; a line that is not valid UTF-8 comes from the
// original platform and is read as code page 850.
#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr int MaxStringLength = 255;

QString DecodeCp850(const QByteArray &bytes);
QByteArray EncodeCp850(const QString &text); // characters without a code become '?'
// True when every character of Text has a code in code page 850.
bool FitsCp850(const QString &text);
QString DecodeLine(const QByteArray &bytes);  // UTF-8 when valid, else code page 850
// UTF-8 of Text. A lone half of a surrogate pair, which UTF-8 cannot hold,
// becomes U+FFFD rather than the "?" that would pass for a real character.
QByteArray EncodeUtf8(const QString &text);
// A text file as the readers take it, as bytes. A file that begins with a
// byte order mark (UTF-8, UTF-16 LE or UTF-16 BE) is decoded by it and comes
// back as UTF-8 without the mark, every line of it valid; any other file comes
// back as it stands, its lines left to DecodeLine.
QByteArray DecodeByteOrderMark(const QByteArray &bytes);
// The text of a block of bytes, which ends at its first zero byte; decoded as
// DecodeLine decodes a line.
QString DecodeText(const QByteArray &bytes);
// The text of a whole text file: DecodeText after DecodeByteOrderMark.
inline QString DecodeTextFile(const QByteArray &bytes) { return DecodeText(DecodeByteOrderMark(bytes)); }
// The first MaxStringLength characters of DecodeLine(bytes), without decoding
// the rest of a long line.
QString DecodeShortLine(QByteArrayView bytes);

// The bytes that end a line of a text file: CR, LF and 0x1A.
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == 0x1A; }

// Splits a whole file into lines the way text files are read: a line ends at
// CR, LF, the pair CR LF, or 0x1A. Each line keeps at most MaxStringLength
// characters; the rest of a longer line is dropped.
QStringList SplitTextLines(const QByteArray &data);

// Characters are code points: a pair of surrogates counts as one and is
// never split.
// The UTF-16 units (1 or 2) of the character that starts at index I.
qsizetype CharacterUnits(QStringView s, qsizetype i);
qsizetype CharacterCount(QStringView s);
// The UTF-16 index behind the first N characters of S (its size when S is shorter).
qsizetype CharacterOffset(QStringView s, qsizetype n);
inline QString LeftCharacters(const QString &s, qsizetype n) { return s.left(CharacterOffset(s, n)); }

// A string cut to the 255 characters that the program's strings hold.
inline QString ShortString(const QString &s) { return LeftCharacters(s, MaxStringLength); }
