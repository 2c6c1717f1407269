// Damaged BMP files, made by seeded random changes to good ones of every
// form: the reader either gives a picture it can write and read back, or
// refuses the file with EInvalidGraphic. Run under the sanitizers, a read
// past a buffer or an overflow shows here.
#include "image_fixtures.h"
#include "platform/bitmap.h"

#include <gtest/gtest.h>
#include <random>

namespace {

QList<QByteArray> Seeds()
{
    return {
        MakeBmp({12, 8}, TestIndexed(8, 7, 3)),
        MakeBmp({12, 24}, TestPicture()),
        MakeBmp({16, 4}, TestIndexed(4, 9, 2)),
        MakeBmp({16, 1, 0, false, true}, TestIndexed(1, 17, 2)),
        MakeBmp({64, 24}, TestPicture()),
        MakeBmp({40, 8, 1}, TestIndexed(8, 20, 4)),
        MakeBmp({40, 4, 2}, TestIndexed(4, 13, 3)),
        MakeBmp({40, 16, 3}, TestPicture()),
        MakeBmp({108, 32, 3}, TestPicture()),
        MakeBmp({124, 24, 0, true}, TestPicture()),
    };
}

// Values that headers get wrong most often.
const uint32_t Edges[] = {0, 1, 2, 3, 4, 8, 12, 16, 24, 32, 40, 64, 255, 256, 0x7FFF, 0x8000, 0xFFFF,
                          30000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu};

QByteArray Mutate(QByteArray d, std::mt19937 &rng)
{
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const int changes = 1 + pick(4);
    for (int k = 0; k < changes && !d.isEmpty(); ++k) {
        // Most changes hit the headers, where sizes and offsets live.
        const int span = pick(4) == 0 ? int(d.size()) : std::min(int(d.size()), 80);
        const int at = pick(span);
        switch (pick(5)) {
        case 0: d[at] = char(pick(256)); break;
        case 1:
        case 2: {
            const uint32_t v = pick(3) == 0 ? uint32_t(rng()) : Edges[pick(int(std::size(Edges)))];
            const int width = pick(2) == 0 ? 2 : 4;
            for (int i = 0; i < width && at + i < d.size(); ++i)
                d[at + i] = char((v >> (8 * i)) & 0xFF);
            break;
        }
        case 3: d.truncate(at); break;
        case 4: d.insert(at, QByteArray(1 + pick(16), char(pick(256)))); break;
        }
    }
    return d;
}

} // namespace

TEST(BitmapFuzz, SeededMutationsAreReadOrRefused)
{
    const QList<QByteArray> seeds = Seeds();
    std::mt19937 rng(20261227);
    int read = 0, refused = 0;
    for (int i = 0; i < 4000; ++i) {
        const QByteArray data = Mutate(seeds[i % seeds.size()], rng);
        TBitmap b;
        try {
            b.LoadFromBytes(data);
        } catch (const EInvalidGraphic &) {
            ++refused;
            EXPECT_TRUE(b.Empty());
            continue;
        }
        ++read;
        ASSERT_FALSE(b.Empty()) << i;
        ASSERT_LE(qint64(b.Width()) * b.Height(), TBitmap::MaxPixels) << i;
        if (b.BitCount() <= 8)
            ASSERT_EQ(b.Image().colorCount(), 1 << b.BitCount()) << i;
        // What was read writes itself in a form that reads back the same.
        TBitmap again;
        again.LoadFromBytes(b.SaveToBytes());
        ASSERT_EQ(again.Image().convertToFormat(QImage::Format_RGB32),
                  b.Image().convertToFormat(QImage::Format_RGB32)) << i;
    }
    // Both outcomes occur: the mutations are neither all harmless nor all fatal.
    EXPECT_GT(read, 400);
    EXPECT_GT(refused, 400);
}
