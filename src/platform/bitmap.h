#pragma once
// The class library's bitmap: a picture that reads and writes itself as a BMP
// file. It reads the forms that pictures of the original platform and of
// other programs come in: the OS/2 1.x header (12 bytes, three-byte colours),
// the OS/2 2.x header in any length from 16 to 64 bytes, the Windows headers
// (40, 52, 56, 108 and 124 bytes), the first picture of an OS/2 bitmap array,
// 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4, RLE8 and bit fields. It writes
// one form: a 40-byte header, the colour table and uncompressed rows.
#include "platform/exceptions.h"

#include <QByteArray>
#include <QImage>

class QIODevice;

// A picture that cannot be read: damaged, cut short, or of a form not read.
class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};

// A picture larger than the largest that is read (TBitmap::MaxSide,
// TBitmap::MaxPixels): not damaged, only too large.
class EImageTooLarge : public EInvalidGraphic
{
public:
    using EInvalidGraphic::EInvalidGraphic;
};

class TBitmap
{
public:
    // Reads a BMP file image from the device's position to its end; offsets
    // count from that position. On failure raises EInvalidGraphic and keeps
    // the picture it had.
    void LoadFromStream(QIODevice &device);
    // The same from a file; a file that cannot be opened raises EStreamError.
    void LoadFromFile(const QString &fileName);
    // Parses a whole BMP file image held in memory.
    void LoadFromBytes(const QByteArray &bytes);
    // Writes the picture as a BMP file image; an empty bitmap writes nothing.
    void SaveToStream(QIODevice &device) const;
    QByteArray SaveToBytes() const;

    bool Empty() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    // 1, 4 or 8 for a picture of colour indexes (an Indexed8 image with that
    // many colour table entries), 24 for one of colours (RGB32).
    int BitCount() const { return m_bitCount; }
    const QImage &Image() const { return m_image; }

    // The largest picture read: wider or higher pictures, and pictures of
    // more pixels, are refused before any memory is taken for them.
    static constexpr int MaxSide = 32768;
    static constexpr qint64 MaxPixels = qint64(1) << 26;
    static constexpr bool TooLarge(qint64 w, qint64 h) { return w > MaxSide || h > MaxSide || w * h > MaxPixels; }

private:
    QImage m_image;
    int m_bitCount = 0;
};
