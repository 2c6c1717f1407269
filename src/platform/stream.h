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
    // A stream that ends at Size whatever the device grows to meanwhile: a
    // file is read up to the size it had once open.
    Stream(QIODevice &device, qint64 size) : m_device(device), m_size(size) {}

    uint8_t ReadByte();
    bool ReadBool() { return ReadByte() != 0; }
    int16_t ReadInt16();
    int32_t ReadInt32();
    QByteArray ReadBytes(qint64 count);
    // At most 255 characters up to CR, LF, CR LF or 0x1A; the rest of a longer
    // line is consumed without being held. Raises when the stream ends before
    // the line does.
    QString ReadTextLine();

    void WriteByte(uint8_t v);
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteInt16(int16_t v);
    void WriteInt32(int32_t v);
    void WriteBytes(const QByteArray &bytes);
    // At most 255 characters, without CR, LF or 0x1A inside, then CR LF.
    void WriteTextLine(const QString &text);

    qint64 Position() const { return m_device.pos(); }
    qint64 Size() const { return m_size < 0 ? m_device.size() : m_size; }
    qint64 Remaining() const { return Size() - m_device.pos(); }
    void Seek(qint64 pos);
    QIODevice &Device() { return m_device; }

private:
    void Read(char *data, qint64 count);
    void Skip(qint64 count);
    void Write(const char *data, qint64 count);
    QIODevice &m_device;
    qint64 m_size = -1;
};
