#pragma once
// Little-endian records and text lines on a file or memory stream. Reads
// transfer exactly the count asked for and raise EStreamError when fewer
// bytes remain.
#include <QIODevice>
#include <QString>
#include <cstdint>

class Stream
{
public:
    explicit Stream(QIODevice &device) : m_device(device) {}

    uint8_t ReadByte();
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16();
    int32_t ReadInt32();
    QByteArray ReadBytes(qint64 count);
    // At most 255 characters up to CR, LF, CR LF or 0x1A; the rest of a longer
    // line is consumed. Raises at the end of the stream.
    QString ReadTextLine();

    void WriteByte(uint8_t v);
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(int16_t v);
    void WriteInt32(int32_t v);
    void WriteBytes(const QByteArray &bytes);
    // At most 255 characters, without CR, LF or 0x1A inside, then CR LF.
    void WriteTextLine(const QString &text);

    qint64 Position() const { return m_device.pos(); }
    qint64 Size() const { return m_device.size(); }
    qint64 Remaining() const { return m_device.size() - m_device.pos(); }
    void Seek(qint64 pos);
    QIODevice &Device() { return m_device; }

private:
    void Read(char *data, qint64 count);
    void Write(const char *data, qint64 count);
    QIODevice &m_device;
};
