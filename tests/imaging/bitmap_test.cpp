// The platform bitmap: BMP files in their header forms, depths and
// compressions, read by pixels; what it writes; damaged files refused.
#include "image_fixtures.h"
#include "platform/bitmap.h"
#include "test_support.h"

#include <QBuffer>

namespace {

// Writes the picture as text, so a failed comparison prints its pixels. A red and a black pixel
// side by side give "FF0000 000000"; rows are parted by slashes. pixel() looks indexes up in the
// colour table and the mask drops alpha, so pictures of different depths compare by colour alone.
QString Pixels(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QStringList row;
        for (int x = 0; x < image.width(); ++x)
            row << QString::asprintf("%06X", image.pixel(x, y) & 0xFFFFFF);
        rows << row.join(u' ');
    }
    return rows.join(u'/');
}

TBitmap Read(const QByteArray &bytes)
{
    TBitmap b;
    b.LoadFromBytes(bytes);
    return b;
}

} // namespace

TEST(Bitmap, ReadsEveryHeaderFormAndDepth)
{
    const QImage colours = TestPicture();
    // A form lists header size, bits per pixel and compression, then flags for top down, bitmap
    // array and a data offset of 0. The OS/2 RLE8 header has 16 + 4 bytes because the compression
    // field takes the four bytes after the first 16.
    const struct { const char *what; BmpForm form; bool indexed; } cases[] = {
        {"OS/2 1.x, 24 bits", {12, 24}, false},
        {"OS/2 1.x, 1 bit", {12, 1}, true},
        {"OS/2 1.x, 4 bits", {12, 4}, true},
        {"OS/2 1.x, 8 bits", {12, 8}, true},
        {"OS/2 2.x cut to 16 bytes, 24 bits", {16, 24}, false},
        {"OS/2 2.x cut to 16 bytes, 8 bits", {16, 8}, true},
        {"OS/2 2.x cut to 20 bytes, 4 bits", {20, 4}, true},
        {"OS/2 2.x cut to 36 bytes, 1 bit", {36, 1}, true},
        {"OS/2 2.x in full, 8 bits", {64, 8}, true},
        {"OS/2 2.x in full, 24 bits", {64, 24}, false},
        {"Windows, 24 bits", {40, 24}, false},
        {"Windows, 1 bit", {40, 1}, true},
        {"Windows, 4 bits", {40, 4}, true},
        {"Windows, 8 bits", {40, 8}, true},
        {"Windows, 16 bits 5-5-5", {40, 16}, false},
        {"Windows, 16 bits 5-6-5 bit fields", {40, 16, 3}, false},
        {"Windows, 32 bits", {40, 32}, false},
        {"Windows, 32 bits, own bit fields", {40, 32, 3}, false},
        {"Windows V4, 32 bits, bit fields", {108, 32, 3}, false},
        {"Windows V5, 24 bits", {124, 24}, false},
        {"Windows, top down", {40, 24, 0, true}, false},
        {"Windows, RLE8", {40, 8, 1}, true},
        {"Windows, RLE4", {40, 4, 2}, true},
        {"OS/2 2.x, RLE8", {16 + 4, 8, 1}, true},
        {"bitmap array", {16, 24, 0, false, true}, false},
        {"data offset 0", {40, 8, 0, false, false, true}, true},
    };
    for (const auto &c : cases) {
        // Forms without a palette share one picture whose channels are all 0 or 255, so storing
        // them in 5 or 6 bits loses nothing.
        const QImage pic = c.indexed ? TestIndexed(c.form.bpp) : colours;
        TBitmap b;
        ASSERT_NO_THROW(b.LoadFromBytes(MakeBmp(c.form, pic))) << c.what;
        EXPECT_EQ(Pixels(b.Image()), Pixels(pic)) << c.what;
        // Files of 16 and 32 bits are held at 24 as well; indexed ones keep their depth and a full
        // table, such as 16 colours for 4 bits.
        EXPECT_EQ(b.BitCount(), c.indexed ? c.form.bpp : 24) << c.what;
        if (c.indexed)
            EXPECT_EQ(b.Image().colorCount(), 1 << c.form.bpp) << c.what;
    }
}

TEST(Bitmap, RunLengthCodesWithDeltasAbsoluteRunsAndNoEnd)
{
    // 5 x 3 pixels of 8 bits. Bottom row: a run of three 1s, then 2, 3 given
    // one by one... padded; middle row: a move of two to the right and one
    // up; top row left to index 0 by the end of the data (no end code).
    QImage pic(5, 3, QImage::Format_Indexed8);
    pic.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    Bytes rle;
    rle.u8(3).u8(1);                      // 1 1 1
    rle.u8(0).u8(3).u8(2).u8(3).u8(2).u8(0); // absolute: 2 3 2, padded (the 2 runs off the row)
    rle.u8(0).u8(0);                      // end of row
    rle.u8(0).u8(2).u8(2).u8(1);          // move 2 right, 1 up: into the top row
    rle.u8(2).u8(3);                      // 3 3 at x 2 and 3 of the top row
    // The header and colour table of this file are kept, 14 + 40 + 1024 = 1078 bytes, and the
    // hand-made codes take the place of its pixels.
    const QByteArray head = MakeBmp({40, 8, 1}, TestIndexed(8, 5, 3));
    const int offBits = 14 + 40 + 256 * 4;
    QByteArray file = head.left(offBits) + rle.data;
    TBitmap b;
    ASSERT_NO_THROW(b.LoadFromBytes(file));
    auto index = [&](int x, int y) { return b.Image().pixelIndex(x, y); };
    const int bottom = 2, top = 0;
    EXPECT_EQ((QList<int>{index(0, bottom), index(1, bottom), index(2, bottom), index(3, bottom), index(4, bottom)}),
              (QList<int>{1, 1, 1, 2, 3}));
    // The end of row puts the position at the start of the middle row and the move leaves it at
    // once, so nothing is drawn there.
    EXPECT_EQ((QList<int>{index(0, 1), index(4, 1)}), (QList<int>{0, 0}));
    EXPECT_EQ((QList<int>{index(1, top), index(2, top), index(3, top), index(4, top)}), (QList<int>{0, 3, 3, 0}));

    // RLE4: runs alternate the two indexes of their byte.
    Bytes rle4;
    // Five pixels from byte 0x12, high half first, give 1 2 1 2 1; the pair 0, 1 ends the picture.
    rle4.u8(5).u8(0x12).u8(0).u8(1);
    const QByteArray head4 = MakeBmp({40, 4, 2}, TestIndexed(4, 5, 1));
    TBitmap b4;
    ASSERT_NO_THROW(b4.LoadFromBytes(head4.left(14 + 40 + 16 * 4) + rle4.data));
    QList<int> row;
    for (int x = 0; x < 5; ++x)
        row << b4.Image().pixelIndex(x, 0);
    EXPECT_EQ(row, (QList<int>{1, 2, 1, 2, 1}));
}

TEST(Bitmap, WritesOneFormThatReadsBackByteForByte)
{
    // A 24-bit picture: file header, 40-byte info header, rows of 12 bytes.
    TBitmap b = Read(MakeBmp({12, 24}, TestPicture()));
    Bytes expected;
    // 78 bytes in all, with the pixels from byte 54: the 12-byte header that was read is not
    // carried over into the output.
    expected.u8('B').u8('M').i32(14 + 40 + 24).i32(0).i32(54);
    expected.i32(40).i32(3).i32(2).i16(1).i16(24).i32(0).i32(24).i32(0).i32(0).i32(0).i32(0);
    // Rows go bottom first and pixels as blue, green, red: white, black, yellow, then red, green,
    // blue. Nine bytes are padded to twelve. The length is passed because the bytes contain zeros,
    // which would end a C string.
    for (const char *px : {"\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\x00\x00\x00", "\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00"})
        expected.data += QByteArray(px, 12);
    EXPECT_EQ(b.SaveToBytes().toHex(), expected.data.toHex());

    // Pictures of indexes keep their depth and their whole colour table.
    for (int bpp : {1, 4, 8}) {
        const QByteArray first = Read(MakeBmp({16, bpp}, TestIndexed(bpp, 9, 2))).SaveToBytes();
        const TBitmap again = Read(first);
        EXPECT_EQ(again.BitCount(), bpp);
        EXPECT_EQ(Pixels(again.Image()), Pixels(TestIndexed(bpp, 9, 2))) << bpp;
        EXPECT_EQ(again.SaveToBytes(), first) << bpp;
        // Rows are padded to four bytes. Nine pixels at 4 bits take 36 bits, rounded up to 64, so
        // 8 bytes a row; with two rows and 16 colours the file has 54 + 64 + 16 = 134 bytes.
        EXPECT_EQ(first.size(), 14 + 40 + 4 * (1 << bpp) + (9 * bpp + 31) / 32 * 4 * 2) << bpp;
    }

    TBitmap empty;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    empty.SaveToStream(out);
    EXPECT_EQ(out.size(), 0);
}

TEST(Bitmap, StreamsReadFromTheirPositionToTheEnd)
{
    QByteArray data = "junk" + MakeBmp({40, 24}, TestPicture());
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    // The data offset in the header counts from the picture's first byte, not the stream's: pixels
    // at 54 lie at 58 here.
    in.seek(4);
    TBitmap b;
    b.LoadFromStream(in);
    EXPECT_EQ(Pixels(b.Image()), Pixels(TestPicture()));
}

TEST(Bitmap, DamagedFilesAreRefusedAndThePictureKept)
{
    const QByteArray good = MakeBmp({40, 24}, TestPicture());
    // Stores the value lowest byte first, as BMP does. The positions patched below are 10 for the
    // data offset, 14 header size, 18 width, 22 height, 28 bits per pixel and 30 compression.
    auto patch32 = [](QByteArray d, int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[at + i] = char((v >> (8 * i)) & 0xFF);
        return d;
    };
    auto with32 = [&](int at, uint32_t v) { return patch32(good, at, v); };
    auto with16 = [&](int at, uint16_t v) {
        QByteArray d = good;
        d[at] = char(v & 0xFF);
        d[at + 1] = char(v >> 8);
        return d;
    };
    // Width 30000 alone is within the limit and fails for lack of pixel bytes; 30000 by 30000 is
    // 900 million pixels and counts as too large. Compression 3 is read as bit fields in a 40-byte
    // header, but in the 64-byte one it stands for Huffman coding.
    const struct { const char *what; QByteArray data; } cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("B")},
        {"not BM", QByteArray("XY") + good.mid(2)},
        {"cut in the file header", good.left(10)},
        {"cut in the info header", good.left(30)},
        {"cut in the rows", good.left(good.size() - 1)},
        {"header size 13", with32(14, 13)},
        {"header size 2^31", with32(14, 0x80000000u)},
        {"width 0", with32(18, 0)},
        {"width negative", with32(18, 0xFFFFFFFFu)},
        {"width beyond the largest", with32(18, 40000)},
        {"height 0", with32(22, 0)},
        {"height beyond the largest", with32(22, 0x7FFFFFFFu)},
        {"more pixels than the largest", patch32(with32(22, 30000), 18, 30000)},
        {"huge size, few bytes", with32(18, 30000)},
        {"3 bits per pixel", with16(28, 3)},
        {"0 bits per pixel", with16(28, 0)},
        {"RLE8 at 24 bits", with32(30, 1)},
        {"compression 7", with32(30, 7)},
        {"data offset inside the header", with32(10, 20)},
        {"data offset beyond the end", with32(10, 100000)},
        {"data offset 2^32 - 1", with32(10, 0xFFFFFFFFu)},
        {"bitmap array cut short", QByteArray("BA") + QByteArray(12, '\0') + QByteArray("BM")},
        {"OS/2 Huffman coding", MakeBmp({64, 1}, TestIndexed(1)).replace(14 + 16, 1, "\x03")},
    };
    // Sizes beyond the largest are too large rather than damaged.
    const QStringList tooLarge = {"width beyond the largest", "height beyond the largest", "more pixels than the largest"};
    // Loaded once, before the loop, so a refused file that changed the picture would show in the
    // comparison that ends its round.
    TBitmap b = Read(good);
    for (const auto &c : cases) {
        EXPECT_THROW(b.LoadFromBytes(c.data), EInvalidGraphic) << c.what;
        bool large = false;
        // EImageTooLarge is a kind of EInvalidGraphic, so the check above accepts both and a
        // second load tells them apart. Its handler has to come first, or the general one would
        // take it.
        try {
            b.LoadFromBytes(c.data);
        } catch (const EImageTooLarge &) {
            large = true;
        } catch (const EInvalidGraphic &) {
        }
        EXPECT_EQ(large, tooLarge.contains(QLatin1String(c.what))) << c.what;
        EXPECT_EQ(Pixels(b.Image()), Pixels(TestPicture())) << c.what;
    }
    // A colour table cut by the data offset: the entries missing are black.
    QByteArray shortTable = MakeBmp({40, 8}, TestIndexed(8, 4, 1));
    const int tableStart = 14 + 40;
    // Keeps two of the 256 colours, up to byte 62, and the single row of four pixels that ends the
    // file.
    shortTable = shortTable.left(tableStart + 2 * 4) + shortTable.right(4);
    shortTable.replace(10, 4, QByteArray("\x3E\x00\x00\x00", 4)); // data at 62
    TBitmap t;
    ASSERT_NO_THROW(t.LoadFromBytes(shortTable));
    EXPECT_EQ(t.Image().color(0), TestIndexed(8).color(0));
    EXPECT_EQ(t.Image().color(1), TestIndexed(8).color(1));
    EXPECT_EQ(t.Image().color(2), qRgb(0, 0, 0));
}

TEST(Bitmap, FilesThatCannotBeOpenedRaiseStreamErrors)
{
    ScratchDir dir;
    TBitmap b;
    EXPECT_THROW(b.LoadFromFile(dir.Path(QStringLiteral("none.bmp"))), EStreamError);
    // This file can be opened, so the error is about its two bytes of content and no longer about
    // the stream.
    dir.Write(QStringLiteral("bad.bmp"), "BM");
    EXPECT_THROW(b.LoadFromFile(dir.Path(QStringLiteral("bad.bmp"))), EInvalidGraphic);
    dir.Write(QStringLiteral("good.bmp"), MakeBmp({12, 24}, TestPicture()));
    b.LoadFromFile(dir.Path(QStringLiteral("good.bmp")));
    EXPECT_EQ(b.Width(), 3);
}
