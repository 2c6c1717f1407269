#pragma once
// Small images made by the tests themselves: BMP files in every header form
// that the bitmap reads, GIF files written by hand (Qt writes none), and
// files of other types written by Qt.
#include "objects/objects_support.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <gtest/gtest.h>

// The picture most tests use: 3 x 2 pixels of six colours whose channels are
// all 0 or 255, so that every depth holds them exactly; the top row is red,
// green, blue, the bottom row white, black, yellow.
inline QImage TestPicture()
{
    QImage p(3, 2, QImage::Format_RGB32);
    const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                                {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            p.setPixel(x, y, colours[y][x]);
    return p;
}

// A picture of colour indexes with a full table of 1 << Bpp distinct colours:
// pixel (x, y) holds index (x + 3 y) modulo the table's size.
inline QImage TestIndexed(int bpp, int w = 5, int h = 3)
{
    QImage p(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < (1 << bpp); ++i)
        table << qRgb((i * 37 + 11) % 256, (255 - i * 3) % 256, (i * 91) % 256);
    p.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, uint((x + 3 * y) % (1 << bpp)));
    return p;
}

// How a BMP file is laid out.
struct BmpForm
{
    int cbFix = 40;           // 12 (OS/2 1.x), 16 to 64 (OS/2 2.x), 40, 108, 124 (Windows)
    int bpp = 24;
    uint32_t compression = 0; // 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown = false;
    bool array = false;       // the first picture of an OS/2 bitmap array
    bool noOffset = false;    // a data offset of 0: the rows follow the colour table
};

inline QByteArray RleRows(const QImage &pic, bool four)
{
    Bytes d;
    for (int y = pic.height() - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width();) {
            const int index = pic.pixelIndex(x, y);
            int n = 1;
            while (x + n < pic.width() && n < 255 && pic.pixelIndex(x + n, y) == index)
                ++n;
            d.u8(uint8_t(n)).u8(uint8_t(four ? index << 4 | index : index));
            x += n;
        }
        d.u8(0).u8(0);
    }
    d.u8(0).u8(1);
    return d.data;
}

inline QByteArray PixelRows(const QImage &pic, const BmpForm &f)
{
    QByteArray out;
    const int stride = (pic.width() * f.bpp + 31) / 32 * 4;
    for (int r = 0; r < pic.height(); ++r) {
        const int y = f.topDown ? r : pic.height() - 1 - r;
        QByteArray row(stride, '\0');
        for (int x = 0; x < pic.width(); ++x) {
            const QRgb c = pic.pixel(x, y);
            const int R = qRed(c), G = qGreen(c), B = qBlue(c);
            switch (f.bpp) {
            case 1: row[x / 8] = char(row[x / 8] | pic.pixelIndex(x, y) << (7 - x % 8)); break;
            case 4: row[x / 2] = char(row[x / 2] | pic.pixelIndex(x, y) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = char(pic.pixelIndex(x, y)); break;
            case 16: {
                // 5-5-5, or 5-6-5 under bit fields.
                const int v = f.compression == 3 ? (R >> 3) << 11 | (G >> 2) << 5 | B >> 3
                                                 : (R >> 3) << 10 | (G >> 3) << 5 | B >> 3;
                row[2 * x] = char(v & 0xFF);
                row[2 * x + 1] = char(v >> 8);
                break;
            }
            case 24:
                row[3 * x] = char(B), row[3 * x + 1] = char(G), row[3 * x + 2] = char(R);
                break;
            case 32:
                // Blue, green, red, unused; under bit fields unused, red, green, blue.
                if (f.compression == 3)
                    row[4 * x + 1] = char(R), row[4 * x + 2] = char(G), row[4 * x + 3] = char(B);
                else
                    row[4 * x] = char(B), row[4 * x + 1] = char(G), row[4 * x + 2] = char(R);
                break;
            }
        }
        out += row;
    }
    return out;
}

// The picture as a file of a type that Qt writes.
inline QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&b, format)) << format;
    return bytes;
}

// The picture as a BMP file of the given form.
inline QByteArray MakeBmp(const BmpForm &f, const QImage &pic)
{
    const int w = pic.width(), h = pic.height();
    QList<uint32_t> masks;
    if (f.compression == 3)
        masks = f.bpp == 16 ? QList<uint32_t>{0xF800, 0x07E0, 0x001F}
                            : QList<uint32_t>{0x0000FF00, 0x00FF0000, 0xFF000000};
    Bytes info;
    if (f.cbFix == 12) {
        info.i32(12).i16(int16_t(w)).i16(int16_t(h)).i16(1).i16(int16_t(f.bpp));
    } else {
        Bytes full;
        full.i32(f.cbFix).i32(w).i32(f.topDown ? -h : h).i16(1).i16(int16_t(f.bpp)).i32(int32_t(f.compression));
        full.i32(0).i32(2835).i32(2835).i32(0).i32(0);
        if (f.cbFix >= 52)
            for (uint32_t m : masks)
                full.i32(int32_t(m));
        full.data = full.data.leftJustified(124, '\0').left(f.cbFix);
        info = full;
        if (f.cbFix == 40)
            for (uint32_t m : masks)
                info.i32(int32_t(m));
    }
    Bytes table;
    if (f.bpp <= 8)
        for (int i = 0; i < (1 << f.bpp); ++i) {
            const QRgb c = i < pic.colorCount() ? pic.color(i) : 0;
            table.u8(uint8_t(qBlue(c))).u8(uint8_t(qGreen(c))).u8(uint8_t(qRed(c)));
            if (f.cbFix != 12)
                table.u8(0);
        }
    const QByteArray rows = f.compression == 1 || f.compression == 2 ? RleRows(pic, f.compression == 2)
                                                                      : PixelRows(pic, f);
    const int arrayHeader = f.array ? 14 : 0;
    const int offBits = arrayHeader + 14 + int(info.data.size() + table.data.size());
    Bytes file;
    if (f.array)
        file.u8('B').u8('A').i32(40).i32(0).i16(0).i16(0);
    file.u8('B').u8('M').i32(offBits + int(rows.size())).i16(0).i16(0).i32(f.noOffset ? 0 : offBits);
    file.data += info.data + table.data + rows;
    return file.data;
}

// A GIF file of a picture of at most four colours, its codes never beyond
// three bits: a clear code before every second pixel keeps the table short.
inline QByteArray MakeGif(const QImage &indexed)
{
    Bytes g;
    g.data = "GIF89a";
    g.i16(int16_t(indexed.width())).i16(int16_t(indexed.height())).u8(0x80 | 0x01).u8(0).u8(0);
    for (int i = 0; i < 4; ++i) {
        const QRgb c = i < indexed.colorCount() ? indexed.color(i) : 0;
        g.u8(uint8_t(qRed(c))).u8(uint8_t(qGreen(c))).u8(uint8_t(qBlue(c)));
    }
    g.u8(',').i16(0).i16(0).i16(int16_t(indexed.width())).i16(int16_t(indexed.height())).u8(0);
    g.u8(2); // the least code size
    QByteArray codes;
    uint32_t acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        acc |= uint32_t(code) << bits;
        bits += 3;
        while (bits >= 8) {
            codes.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x) {
            if (n++ % 2 == 0)
                put(4);
            put(indexed.pixelIndex(x, y));
        }
    put(5);
    if (bits > 0)
        codes.append(char(acc & 0xFF));
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        g.u8(uint8_t(block.size()));
        g.data += block;
    }
    g.u8(0).u8(';');
    return g.data;
}

// A BMP file whose header says it is W x H pixels.
inline QByteArray BmpSaying(int w, int h)
{
    QByteArray d = MakeBmp({40, 24}, TestPicture());
    for (int i = 0; i < 4; ++i) {
        d[18 + i] = char(uint32_t(w) >> (8 * i));
        d[22 + i] = char(uint32_t(h) >> (8 * i));
    }
    return d;
}
