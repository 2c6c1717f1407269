#include "platform/stream.h"

#include "platform/exceptions.h"
#include "platform/text_codec.h"

#include <QStringDecoder>
#include <QtEndian>

void Stream::Read(char *data, qint64 count)
{
    // A short read is the end of the stream; asking a file for its size on
    // every read would cost a system call each.
    if (count < 0 || m_device.read(data, count) != count)
        throw EStreamError(QStringLiteral("Stream read error"));
}

void Stream::Write(const char *data, qint64 count)
{
    if (m_device.write(data, count) != count)
        throw EStreamError(QStringLiteral("Stream write error"));
}

void Stream::Seek(qint64 pos)
{
    if (!m_device.seek(pos))
        throw EStreamError(QStringLiteral("Stream seek error"));
}

uint8_t Stream::ReadByte()
{
    char c;
    Read(&c, 1);
    return static_cast<uint8_t>(c);
}

int16_t Stream::ReadInt16()
{
    char b[2];
    Read(b, 2);
    return qFromLittleEndian<int16_t>(b);
}

int32_t Stream::ReadInt32()
{
    char b[4];
    Read(b, 4);
    return qFromLittleEndian<int32_t>(b);
}

QByteArray Stream::ReadBytes(qint64 count)
{
    if (count < 0 || Remaining() < count)
        throw EStreamError(QStringLiteral("Stream read error"));
    QByteArray bytes(count, Qt::Uninitialized);
    Read(bytes.data(), count);
    return bytes;
}

QString Stream::ReadTextLine()
{
    // Only the bytes that a string can keep are held; the rest of a longer
    // line is read through in blocks to find its end. The whole line still
    // decides between UTF-8 and code page 850, so every block goes through
    // the decoder.
    constexpr qsizetype Kept = 4 * MaxStringLength;
    constexpr qint64 Block = 4096;
    QByteArray kept;
    QStringDecoder utf8(QStringDecoder::Utf8);
    for (;;) {
        // A line that the end of the stream cuts before its line end is as
        // damaged as any other record cut short.
        const qint64 remaining = Remaining();
        const QByteArray block = remaining > 0 ? m_device.peek(qMin(Block, remaining)) : QByteArray();
        if (block.isEmpty())
            throw EStreamError(QStringLiteral("Stream read error: the text line has no end"));
        qsizetype n = 0;
        while (n < block.size() && !IsLineEnd(block[n]))
            ++n;
        const QByteArrayView text = QByteArrayView(block).first(n);
        kept.append(text.first(qMin(n, Kept - kept.size())));
        (void)QString(utf8.decode(text));
        if (n == block.size()) {
            Skip(n);
            continue;
        }
        Skip(n + 1);
        char next;
        if (block[n] == '\r' && Remaining() > 0 && m_device.peek(&next, 1) == 1 && next == '\n')
            Skip(1);
        break;
    }
    // A sequence left open at the line end is no UTF-8.
    (void)QString(utf8.decode(QByteArrayView("\n")));
    if (utf8.hasError())
        return DecodeCp850(kept.left(MaxStringLength));
    return ShortString(QString::fromUtf8(kept));
}

void Stream::Skip(qint64 count)
{
    if (m_device.skip(count) != count)
        throw EStreamError(QStringLiteral("Stream read error"));
}

void Stream::WriteByte(uint8_t v)
{
    const char c = char(v);
    Write(&c, 1);
}

void Stream::WriteInt16(int16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    Write(b, 2);
}

void Stream::WriteInt32(int32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    Write(b, 4);
}

void Stream::WriteBytes(const QByteArray &bytes) { Write(bytes.constData(), bytes.size()); }

void Stream::WriteTextLine(const QString &text)
{
    QString s = ShortString(text);
    s.remove(QChar(u'\r')).remove(QChar(u'\n')).remove(QChar(0x1A));
    const QByteArray bytes = EncodeUtf8(s) + "\r\n";
    Write(bytes.constData(), bytes.size());
}
