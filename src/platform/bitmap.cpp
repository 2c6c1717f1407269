/*
 * Parses BMP file images into a QImage and writes them back in one plain form. LoadFromFile and
 * LoadFromStream end in LoadFromBytes, where ReadHeader checks sizes, format and positions first;
 * the colour table and then the plain or run-length coded rows are read by what it found. Failures
 * are raised as exceptions, and the bitmap's members are set only after the last step that can
 * raise one. Saving goes through SaveToBytes, which builds the whole file in memory before
 * SaveToStream hands it to the device.
 */
#include "platform/bitmap.h"

#include "platform/files.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <bit>

namespace {

// The largest file image read: anything longer is refused before it is read.
constexpr qint64 MaxFileBytes = qint64(1) << 29;

[[noreturn]] void Invalid(const QString &why)
{
    throw EInvalidGraphic(QStringLiteral("The bitmap cannot be read: %1.").arg(why));
}

[[noreturn]] void RaiseTooLarge(const QString &why)
{
    throw EImageTooLarge(QStringLiteral("The bitmap cannot be read: %1.").arg(why));
}

// Little-endian reads of the file image, each checked against its end.
class Bytes
{
public:
    explicit Bytes(const QByteArray &data) : m_data(data) {}
    qint64 Size() const { return m_data.size(); }
    bool Has(qint64 pos, qint64 count) const
    {
        // Subtracts from the size instead of adding to the position, so a huge count cannot
        // overflow the sum and pass.
        return pos >= 0 && count >= 0 && pos <= Size() && count <= Size() - pos;
    }
    uint8_t U8(qint64 pos) const { return uint8_t(m_data[Need(pos, 1)]); }
    uint16_t U16(qint64 pos) const
    {
        Need(pos, 2);
        return uint16_t(U8(pos) | U8(pos + 1) << 8);
    }
    uint32_t U32(qint64 pos) const
    {
        Need(pos, 4);
        return uint32_t(U16(pos)) | uint32_t(U16(pos + 2)) << 16;
    }
    // Makes no check of its own: the caller must have tested the whole range with Has, as ReadRows
    // does.
    const uchar *At(qint64 pos) const { return reinterpret_cast<const uchar *>(m_data.constData()) + pos; }

private:
    // Returns the position, so that the check can stand inside an index expression.
    qint64 Need(qint64 pos, qint64 count) const
    {
        if (!Has(pos, count))
            Invalid(QStringLiteral("it is cut short"));
        return pos;
    }
    // Only a reference: the array must outlive the reader.
    const QByteArray &m_data;
};

// What the headers say, checked.
struct Header
{
    qint64 infoPos = 0;
    uint32_t cbFix = 0;
    int width = 0, height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t masks[3] = {0, 0, 0}; // red, green, blue, for 16 and 32 bits
    qint64 tablePos = 0;
    int entrySize = 4;
    int tableEntries = 0; // colour table entries that can be read
    qint64 dataPos = 0;
};

enum Compression : uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// A field of the info header; fields beyond a shortened header read as 0.
uint32_t Field(const Bytes &b, const Header &h, uint32_t offset, int size)
{
    // A 16-byte header still holds the bit count (14 + 2 = 16), but the compression at offset 16
    // would end at 20, so it reads as 0, which means uncompressed.
    if (offset + size > h.cbFix)
        return 0;
    return size == 2 ? b.U16(h.infoPos + offset) : b.U32(h.infoPos + offset);
}

Header ReadHeader(const Bytes &b)
{
    Header h;
    // An OS/2 bitmap array: its first picture follows the array header;
    // offsets still count from the start of the array.
    qint64 fileHeader = 0;
    if (b.Has(0, 2) && b.U8(0) == 'B' && b.U8(1) == 'A')
        fileHeader = 14;
    if (!b.Has(fileHeader, 14))
        Invalid(QStringLiteral("it is cut short"));
    if (b.U8(fileHeader) != 'B' || b.U8(fileHeader + 1) != 'M')
        Invalid(QStringLiteral("it is not a BMP file"));
    const uint32_t offBits = b.U32(fileHeader + 10);
    h.infoPos = fileHeader + 14;
    h.cbFix = b.U32(h.infoPos);

    const bool os2v1 = h.cbFix == 12;
    const bool windows = h.cbFix == 40 || h.cbFix == 52 || h.cbFix == 56 || h.cbFix == 108 || h.cbFix == 124;
    // The Windows sizes 40, 52 and 56 fall in this range too and are taken as Windows headers,
    // which matters for compression 3 below.
    const bool os2v2 = !windows && h.cbFix >= 16 && h.cbFix <= 64;
    if (!os2v1 && !windows && !os2v2)
        Invalid(QStringLiteral("its header has an unknown size (%1 bytes)").arg(h.cbFix));
    if (!b.Has(h.infoPos, h.cbFix))
        Invalid(QStringLiteral("it is cut short"));

    // Held in 64 bits, so that the lowest 32-bit height, -2147483648, can be negated and then
    // refused as too large.
    int64_t width = 0, height = 0;
    if (os2v1) {
        width = b.U16(h.infoPos + 4);
        height = b.U16(h.infoPos + 6);
        h.bitCount = b.U16(h.infoPos + 10);
        h.entrySize = 3;
    } else {
        width = int32_t(Field(b, h, 4, 4));
        height = int32_t(Field(b, h, 8, 4));
        h.bitCount = int(Field(b, h, 14, 2));
        h.compression = Field(b, h, 16, 4);
    }
    if (width < 1 || height == 0)
        Invalid(QStringLiteral("its size of %1 x %2 pixels cannot be").arg(width).arg(height));
    const int64_t rows = height < 0 ? -height : height;
    // Must come before the casts to int below and before LoadFromBytes creates the image.
    if (TBitmap::TooLarge(width, rows))
        RaiseTooLarge(QStringLiteral("its size of %1 x %2 pixels is too large").arg(width).arg(height));
    h.topDown = height < 0;
    h.width = int(width);
    h.height = int(rows);

    const int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        Invalid(QStringLiteral("it has %1 bits per pixel").arg(bpp));
    // Compression 3 means bit fields to Windows but Huffman coding to OS/2.
    const bool ok = h.compression == None || (h.compression == Rle8 && bpp == 8) ||
                    (h.compression == Rle4 && bpp == 4) ||
                    (h.compression == BitFields && windows && (bpp == 16 || bpp == 32));
    if (!ok)
        Invalid(QStringLiteral("its compression %1 is not read").arg(h.compression));
    // ReadRunLengths places its rows from the bottom up only.
    if (h.topDown && (h.compression == Rle8 || h.compression == Rle4))
        Invalid(QStringLiteral("a compressed picture cannot run from the top down"));

    h.tablePos = h.infoPos + h.cbFix;
    if (bpp == 16) {
        // Without masks in the file, 16-bit pixels have five bits per channel and 32-bit pixels
        // eight.
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (bpp == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0x00FF00, h.masks[2] = 0x0000FF;
    }
    if (h.compression == BitFields) {
        // The masks follow a 40-byte header and lie inside the longer ones.
        const qint64 at = h.cbFix == 40 ? h.tablePos : h.infoPos + 40;
        for (int i = 0; i < 3; ++i)
            h.masks[i] = b.U32(at + 4 * i);
        // The three masks take 12 bytes, so the colour table begins after them.
        if (h.cbFix == 40)
            h.tablePos += 12;
    }

    // The colour table: as many entries as the header says, or a full one.
    const uint32_t clrUsed = os2v1 ? 0 : Field(b, h, 32, 4);
    // With no count given, a 4-bit picture has 16 entries. If the file also gives no pixel offset,
    // the pixels begin 16 * 4 = 64 bytes after the table's start, or 48 with three-byte entries.
    const qint64 declared = clrUsed ? qint64(clrUsed) : bpp <= 8 ? (qint64(1) << bpp) : 0;
    h.dataPos = offBits ? qint64(offBits) : h.tablePos + declared * h.entrySize;
    if (h.dataPos < h.tablePos)
        Invalid(QStringLiteral("its pixels would begin inside its header"));
    if (bpp <= 8) {
        // The table may run neither into the pixels nor past the end of the file: if the pixels
        // begin 64 bytes after it, only 16 four-byte entries are read, even if 256 are declared. A
        // negative room is clamped to 0.
        const qint64 room = (std::min(h.dataPos, b.Size()) - h.tablePos) / h.entrySize;
        h.tableEntries = int(std::clamp<qint64>(std::min(declared, room), 0, qint64(1) << bpp));
    }
    if (h.dataPos > b.Size())
        Invalid(QStringLiteral("it is cut short"));
    return h;
}

QList<QRgb> ColourTable(const Bytes &b, const Header &h)
{
    // The table has its full size whatever the file holds, so that any index a pixel can have
    // names a colour; entries not read stay black.
    QList<QRgb> table(1 << h.bitCount, qRgb(0, 0, 0));
    for (int i = 0; i < h.tableEntries; ++i) {
        const qint64 at = h.tablePos + qint64(i) * h.entrySize;
        // The file stores blue, green, red; a fourth byte is skipped.
        table[i] = qRgb(b.U8(at + 2), b.U8(at + 1), b.U8(at));
    }
    return table;
}

// A colour channel under a mask, widened to 8 bits.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    // A zero mask would give a shift of 32 and a division by zero below.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = 32 - shift - std::countl_zero(mask);
    const uint64_t top = (uint64_t(1) << bits) - 1;
    // For mask 0x7C00 the shift is 10 and the width 5 bits, so top is 31: a field of 31 becomes
    // 255, and 16 becomes 16 * 255 / 31 = 131. The product needs 64 bits when the mask is wide.
    return uint8_t(uint64_t((pixel & mask) >> shift) * 255 / top);
}

void ReadRows(const Bytes &b, const Header &h, QImage &image)
{
    const int bpp = h.bitCount;
    // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes, and (72 + 31) / 32 * 4
    // gives 12.
    const qint64 stride = (qint64(h.width) * bpp + 31) / 32 * 4;
    // One check covers all the rows, since the loops below read through At without any.
    if (!b.Has(h.dataPos, stride * h.height))
        Invalid(QStringLiteral("it is cut short"));
    for (int r = 0; r < h.height; ++r) {
        const uchar *src = b.At(h.dataPos + stride * r);
        // The file's first row is the bottom one unless the height was negative.
        uchar *line = image.scanLine(h.topDown ? r : h.height - 1 - r);
        auto *rgb = reinterpret_cast<QRgb *>(line);
        for (int x = 0; x < h.width; ++x) {
            switch (bpp) {
            // Packed pixels are spread to one index per byte; the leftmost pixel sits in the
            // highest bits.
            case 1: line[x] = (src[x / 8] >> (7 - x % 8)) & 1; break;
            case 4: line[x] = (src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
            case 8: line[x] = src[x]; break;
            case 16: {
                const uint32_t p = src[2 * x] | src[2 * x + 1] << 8;
                rgb[x] = qRgb(Channel(p, h.masks[0]), Channel(p, h.masks[1]), Channel(p, h.masks[2]));
                break;
            }
            case 24: rgb[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            case 32: {
                // The top byte is widened to unsigned first, as shifting it by 24 in an int could
                // reach the sign bit.
                const uint32_t p = src[4 * x] | src[4 * x + 1] << 8 | src[4 * x + 2] << 16 | uint32_t(src[4 * x + 3]) << 24;
                rgb[x] = qRgb(Channel(p, h.masks[0]), Channel(p, h.masks[1]), Channel(p, h.masks[2]));
                break;
            }
            }
        }
    }
}

// Run-length coded rows. Pixels the codes do not reach keep index 0; codes
// past the end of the rows are ignored, and the data may end without its
// end-of-picture code, as some writers leave it out.
void ReadRunLengths(const Bytes &b, const Header &h, QImage &image)
{
    const bool four = h.compression == Rle4;
    qint64 x = 0, row = 0;
    auto put = [&](uint8_t index) {
        // Pixels outside the picture are dropped, but x still advances, so a run too long for its
        // row does not wrap into the next.
        if (x < h.width && row < h.height)
            image.scanLine(h.height - 1 - int(row))[x] = index;
        ++x;
    };
    qint64 p = h.dataPos;
    while (row < h.height && b.Has(p, 2)) {
        const int n = b.U8(p), c = b.U8(p + 1);
        p += 2;
        if (n > 0) {
            // A run of 5 with the byte 0x12 gives the indexes 1, 2, 1, 2, 1 in RLE4, and five
            // times 0x12 in RLE8.
            for (int i = 0; i < n; ++i)
                put(four ? (i % 2 ? c & 0xF : c >> 4) : c);
            continue;
        }
        if (c == 0) { // end of row
            x = 0;
            ++row;
        } else if (c == 1) { // end of picture
            break;
        } else if (c == 2) { // move right and up
            // The move needs two more bytes; if they are missing, reading ends and the picture
            // keeps what it has so far.
            if (!b.Has(p, 2))
                break;
            x += b.U8(p);
            row += b.U8(p + 1);
            p += 2;
        } else { // C pixels given one by one, padded to a whole word
            // Five RLE4 pixels take 3 bytes and one of padding; without skipping the padding, the
            // next code would be read one byte early.
            const qint64 bytes = four ? (c + 1) / 2 : c;
            if (!b.Has(p, bytes))
                break;
            for (int i = 0; i < c; ++i)
                put(four ? (i % 2 ? b.U8(p + i / 2) & 0xF : b.U8(p + i / 2) >> 4) : b.U8(p + i));
            p += bytes + (bytes & 1);
        }
    }
}

} // namespace

void TBitmap::LoadFromBytes(const QByteArray &bytes)
{
    const Bytes b(bytes);
    const Header h = ReadHeader(b);
    const bool indexed = h.bitCount <= 8;
    QImage image(h.width, h.height, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (image.isNull())
        Invalid(QStringLiteral("there is not enough memory for it"));
    if (indexed) {
        image.setColorTable(ColourTable(b, h));
        // Run codes may skip pixels, and a new QImage's memory is not initialised.
        image.fill(0);
    }
    if (h.compression == Rle8 || h.compression == Rle4)
        ReadRunLengths(b, h, image);
    else
        ReadRows(b, h, image);
    // Nothing past this point can refuse the file, so a failed load leaves the former picture in
    // place.
    m_image = image;
    // Pictures of 16 and 32 bits are held as RGB32 and count as 24, the form in which they are
    // saved.
    m_bitCount = indexed ? h.bitCount : 24;
}

void TBitmap::LoadFromStream(QIODevice &device)
{
    const qint64 remaining = device.size() - device.pos();
    if (remaining > MaxFileBytes)
        RaiseTooLarge(QStringLiteral("it is too large"));
    // If the position lies past the end, remaining is negative: nothing is read, and the
    // comparison below refuses it.
    const QByteArray bytes = device.read(std::max<qint64>(remaining, 0));
    if (bytes.size() != remaining)
        Invalid(QStringLiteral("it could not be read"));
    LoadFromBytes(bytes);
}

void TBitmap::LoadFromFile(const QString &fileName)
{
    // Opening a pipe would wait for a writer and a device never ends; only
    // plain files are read, up to the size they had once open.
    QFile file;
    if (!OpenRegularFile(file, fileName))
        throw EStreamError(QStringLiteral("Cannot open file %1: it is no plain file that can be read").arg(fileName));
    LoadFromStream(file);
}

QByteArray TBitmap::SaveToBytes() const
{
    if (Empty())
        return QByteArray();
    const int w = Width(), h = Height(), bpp = m_bitCount;
    const int32_t stride = (w * bpp + 31) / 32 * 4;
    const int32_t entries = bpp <= 8 ? 1 << bpp : 0;
    // The pixels follow the 14-byte file header, the 40-byte info header and the table: 54 for 24
    // bits, 54 + 1024 = 1078 for 8.
    const int32_t offBits = 14 + 40 + 4 * entries;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Stream s(buffer);
    s.WriteByte('B');
    s.WriteByte('M');
    // Fits 32 bits because loading limits the picture: 2^26 pixels of three bytes are about 201
    // million bytes, plus the row padding.
    s.WriteInt32(offBits + stride * h);
    s.WriteInt32(0); // hot spot
    s.WriteInt32(offBits);
    s.WriteInt32(40);
    s.WriteInt32(w);
    s.WriteInt32(h);
    s.WriteInt16(1);
    s.WriteInt16(int16_t(bpp));
    s.WriteInt32(None);
    s.WriteInt32(stride * h);
    for (int i = 0; i < 4; ++i) // resolution and colour counts: none given
        s.WriteInt32(0);
    for (int i = 0; i < entries; ++i) {
        // The header promises a full table, so colours the image lacks are written as black.
        const QRgb c = i < m_image.colorCount() ? m_image.color(i) : qRgb(0, 0, 0);
        s.WriteByte(uint8_t(qBlue(c)));
        s.WriteByte(uint8_t(qGreen(c)));
        s.WriteByte(uint8_t(qRed(c)));
        s.WriteByte(0);
    }
    QByteArray row(stride, '\0');
    // The height is written as positive, so the bottom row must come first.
    for (int y = h - 1; y >= 0; --y) {
        // The 1-bit and 4-bit cases below OR into the row, so bits of the row before would show
        // through; the padding stays zero too.
        row.fill('\0');
        auto *dst = reinterpret_cast<uchar *>(row.data());
        const uchar *line = m_image.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1: dst[x / 8] |= (line[x] & 1) << (7 - x % 8); break;
            case 4: dst[x / 2] |= (line[x] & 0xF) << (x % 2 ? 0 : 4); break;
            case 8: dst[x] = line[x]; break;
            default: {
                const QRgb c = reinterpret_cast<const QRgb *>(line)[x];
                dst[3 * x] = uchar(qBlue(c));
                dst[3 * x + 1] = uchar(qGreen(c));
                dst[3 * x + 2] = uchar(qRed(c));
            }
            }
        }
        s.WriteBytes(row);
    }
    return buffer.data();
}

void TBitmap::SaveToStream(QIODevice &device) const
{
    const QByteArray bytes = SaveToBytes();
    // A device that takes only part of the bytes counts as failed, though that part may already be
    // written.
    if (!bytes.isEmpty() && device.write(bytes) != bytes.size())
        throw EStreamError(QStringLiteral("The bitmap could not be written: %1").arg(device.errorString()));
}
