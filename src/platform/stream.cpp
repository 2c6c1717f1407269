#include "platform/stream.h"

#include "platform/exceptions.h"
#include "platform/text_codec.h"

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
    if (Remaining() <= 0)
        throw EStreamError(QStringLiteral("Stream read error"));
    QByteArray line;
    char c;
    while (m_device.getChar(&c)) {
        if (c == '\n' || c == 0x1A)
            break;
        if (c == '\r') {
            char next;
            if (m_device.getChar(&next) && next != '\n')
                m_device.ungetChar(next);
            break;
        }
        line.append(c);
    }
    return ShortString(DecodeLine(line));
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
    const QByteArray bytes = s.toUtf8() + "\r\n";
    Write(bytes.constData(), bytes.size());
}
