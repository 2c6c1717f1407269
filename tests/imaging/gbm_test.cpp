// The image library and its binding: loading by full path, the file types,
// the in-memory bitmap file, images of each type read by pixels, and every
// failure shown as a message with the file closed again.
#include "core/language.h"
#include "image_fixtures.h"
#include "imaging/gbm.h"
#include "platform/bitmap.h"
#include "test_support.h"

#include <QImageReader>
#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <dlfcn.h>
#include <random>

namespace {

// Compared letter for letter with the exception's message, so the blank before the exclamation
// mark counts too.
const QString LoadFailure = QStringLiteral("Unable to load GBM.DLL. Only *.BMP files supported !");

// Points the binding at another module for the life of the object.
struct ModuleAt
{
    // The override is shared by the whole program and is in force until the destructor empties it.
    // It does not bring back an earlier path, so two of these objects must not overlap.
    explicit ModuleAt(const QString &path) { TGBM::ModuleOverride = path; }
    ~ModuleAt() { TGBM::ModuleOverride.clear(); }
};

// Turns the outcome of a load into text: the exception's message, or "loaded", which can never
// equal LoadFailure. The override is set outside the try block, so it holds while the constructor
// runs.
QString LoadFailureOf(const QString &path)
{
    ModuleAt at(path);
    try {
        TGBM gbm;
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("loaded");
}

// Counts the process's open descriptors through /proc. QDir::System keeps in those that are
// neither plain files nor folders, such as pipes and sockets. The listing may hold a descriptor of
// its own, so compare one count with another and not with a fixed number.
int OpenFiles() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size()); }

// The library's own text for an error code.
QString LibraryText(const TGBM &gbm, int32_t rc)
{
    // Asks the loaded module directly and so passes by TGBM::LibraryErrorText; tests can then
    // compare the module's text with the one the user is shown.
    const auto err = reinterpret_cast<gbm_err_fn>(QueryProcAddr(gbm.ModuleHandle, "gbm_err"));
    const char *text = err(rc);
    return text ? QString::fromUtf8(text) : QString();
}

// The mask drops the alpha byte, so results compare directly with 0xRRGGBB values.
QRgb Pixel(const TBitmap &b, int x, int y) { return b.Image().pixel(x, y) & 0xFFFFFF; }

void Put32BigEndian(QByteArray &d, qsizetype at, uint32_t v)
{
    // The highest byte goes first: 8193, which is 0x2001, is stored as 00 00 20 01.
    for (int i = 0; i < 4; ++i)
        d[at + i] = char(v >> (24 - 8 * i));
}

// The checksum a PNG chunk carries, worked out bit by bit with the lowest bit first. It starts
// from all ones and is inverted at the end; without either step the result would not match the one
// a PNG reader computes.
uint32_t Crc32(QByteArrayView bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be widened
        // with ones and upset the upper 24 bits.
        crc ^= uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A small PNG whose header, checksum and all, says it is W x H pixels.
QByteArray PngSaying(int w, int h)
{
    QByteArray d = Encoded(TestPicture(), "PNG");
    // The header chunk follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
    Put32BigEndian(d, 16, uint32_t(w));
    Put32BigEndian(d, 20, uint32_t(h));
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which puts the checksum itself at 29. It has to be computed after both sizes are
    // written, or a reader could reject the header as damaged before it looks at the size.
    Put32BigEndian(d, 29, Crc32(QByteArrayView(d).sliced(12, 17)));
    return d;
}

// A small JPEG whose frame header says it is W x H pixels.
QByteArray JpegSaying(int w, int h)
{
    QByteArray d = Encoded(TestPicture(), "JPEG");
    // FF C0 marks the frame header of a baseline JPEG. Two bytes of length and one of sample
    // precision follow it, so the height lies at +5 and the width at +7.
    const qsizetype sof = d.indexOf("\xFF\xC0");
    // An ASSERT cannot stand here, because it returns without a value and this function has to
    // return one.
    EXPECT_GT(sof, 0);
    // Height comes before width, each as 16 bits with the high byte first: 9000 is 0x2328 and
    // becomes 23 28. Sizes above 65535 do not fit.
    d[sof + 5] = char(h >> 8);
    d[sof + 6] = char(h);
    d[sof + 7] = char(w >> 8);
    d[sof + 8] = char(w);
    return d;
}

} // namespace

TEST(ImageLibrary, IsLoadedByFullPathFromTheProgramsFolderOnly)
{
    const QString path = TGBM::ModulePath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    {
        TGBM gbm;
        EXPECT_NE(gbm.ModuleHandle, nullptr);
    }

    ScratchDir dir;
    dir.Write(QStringLiteral("fake.so"), "not a library");
    // A real library without the entries: Qt's own core library.
    Dl_info info{};
    // dladdr finds the file from which the given address was loaded and returns 0 when it finds
    // none; the name in info is of use only after this check.
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&qVersion), &info), 0);
    const struct { const char *what; QString path; } cases[] = {
        {"missing", dir.Path(QStringLiteral("none.so"))},
        {"not a library", dir.Path(QStringLiteral("fake.so"))},
        {"a library without the entries", QString::fromLocal8Bit(info.dli_fname)},
        // A bare name would be looked up along the library path: never.
        {"a name without a folder", QFileInfo(path).fileName()},
    };
    // Each kind of failure has to give the same message, whether the file is absent, unreadable as
    // a library or lacks the entries.
    for (const auto &c : cases)
        EXPECT_EQ(LoadFailureOf(c.path), LoadFailure) << c.what;
}

TEST(ImageLibrary, OffersItsFileTypesWithUpperCaseExtensions)
{
    TGBM gbm;
    const int32_t n = gbm.QueryNFileTypes();
    QStringList extensions;
    for (int32_t i = 0; i < n; ++i) {
        QString shortName, longName, ext;
        int32_t flags = 0;
        gbm.QueryFileType(i, shortName, longName, ext, flags);
        EXPECT_FALSE(shortName.isEmpty());
        EXPECT_EQ(ext, ext.toUpper());
        EXPECT_FALSE(ext.contains(u'.'));
        // Comparing with the whole constant demands all of its bits, where a plain test of the
        // masked value would accept any one of them.
        EXPECT_EQ(flags & GBM_FT_R24, GBM_FT_R24);
        // One type can list several extensions with blanks between them, so they are split before
        // single ones are looked up.
        extensions << ext.split(u' ');
    }
    for (const char *e : {"BMP", "PNG", "JPG", "JPEG", "GIF", "PPM", "XPM"})
        EXPECT_TRUE(extensions.contains(QLatin1String(e))) << e;
    EXPECT_FALSE(extensions.contains(QStringLiteral("SVG"))); // not a picture of pixels
    // The folder, the base name and the case of the letters make no difference to the type; only
    // the extension does.
    EXPECT_EQ(gbm.GuessFileType(QStringLiteral("/some/Where.Png")), gbm.GuessFileType(QStringLiteral("x.PNG")));
    try {
        QString shortName, longName, ext;
        int32_t flags = 0;
        // Types are numbered from 0, so n is the first number out of range. If the call returns,
        // the next line fails the test, as otherwise a missing exception would go unnoticed.
        gbm.QueryFileType(n, shortName, longName, ext, flags);
        ADD_FAILURE() << "a type beyond the count";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), TGBM::LibraryErrorText(GBM_ERR_BAD_ARG));
    }
}

TEST(ImageLibrary, DataSizeCountsWholeWordsPerRow)
{
    // A row is rounded up to whole 32-bit words, (w * bpp + 31) / 32 * 4 bytes. For 33 pixels of 1
    // bit that is 64 / 32 * 4 = 8 bytes; for 5 pixels of 4 bits it is 4 bytes, and three such rows
    // make 12.
    const struct { int w, h, bpp; int64_t size; } cases[] = {
        {1, 1, 8, 4}, {1, 1, 24, 4}, {33, 1, 1, 8}, {32, 1, 1, 4}, {3, 2, 24, 24}, {5, 3, 4, 12}, {1000, 100, 24, 300000},
    };
    for (const auto &c : cases) {
        TGBMHeader h = {};
        h.w = c.w, h.h = c.h, h.bpp = c.bpp;
        EXPECT_EQ(TGBM::DataSize(h), c.size) << c.w << "x" << c.h << "x" << c.bpp;
    }
}

TEST(ImageLibrary, TheInMemoryBitmapFileHasItsFixedLayout)
{
    TGBMHeader h = {};
    h.w = 3, h.h = 2, h.bpp = 24;
    TGBMPalette pal = {};
    // Palette entries hold red, green, blue in this order; three different values make the
    // reversed order in the file visible below.
    pal.entries[0][0] = 0x11, pal.entries[0][1] = 0x22, pal.entries[0][2] = 0x33;
    pal.entries[255][0] = 0xAA;
    // Two rows of 12 bytes, 9 for the pixels and 3 of padding, so the second row starts at
    // data[12] with the value 13.
    std::vector<uint8_t> data(size_t(TGBM::DataSize(h)));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i + 1);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    stream.write(QByteArray(5000, 'x')); // older content is overwritten from the start
    TGBM::BuildBmpStream(stream, h, pal, data.data());
    EXPECT_EQ(stream.pos(), 0);
    // The 5000 bytes written before may reach past the new content, so only the length of the
    // bitmap file is compared.
    const QByteArray bytes = stream.data().left(1054 + data.size());
    Bytes head;
    // The file header takes 14 bytes and the picture header 16, together 30. The 256 palette
    // entries of 4 bytes follow, so the pixels start at 30 + 1024 = 1054.
    head.u8('B').u8('M').i32(30).i16(0).i16(0).i32(1054).i32(16).i32(3).i32(2).i16(1).i16(24);
    EXPECT_EQ(bytes.left(30).toHex(), head.data.toHex());
    EXPECT_EQ(bytes.mid(30, 4).toHex(), QByteArray("33221100")); // blue, green, red, 0
    EXPECT_EQ(bytes.mid(30 + 255 * 4, 4).toHex(), QByteArray("0000aa00"));
    EXPECT_EQ(bytes.mid(1054), QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size())));
    // The bitmap reads it: rows bottom first, pixels blue, green, red.
    TBitmap b;
    b.LoadFromBytes(bytes);
    // The first data bytes 01 02 03 are blue, green, red of the bottom left pixel, hence 0x030201.
    // The top row starts at byte 12 with 0D 0E 0F, hence 0x0F0E0D.
    EXPECT_EQ(Pixel(b, 0, 1), 0x030201u);
    EXPECT_EQ(Pixel(b, 0, 0), 0x0F0E0Du);
}

TEST(ImageLibrary, ReadsEachTypeByPixels)
{
    ScratchDir dir;
    ModalScript script;
    const QImage colours = TestPicture();
    QImage four(4, 1, QImage::Format_Indexed8);
    four.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int x = 0; x < 4; ++x)
        four.setPixel(x, 0, uint(3 - x));
    QImage clear(2, 1, QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(255, 0, 0, 255));
    clear.setPixel(1, 0, qRgba(0, 0, 255, 0));
    QImage solid(16, 16, QImage::Format_RGB32);
    solid.fill(qRgb(200, 40, 40));

    dir.Write(QStringLiteral("os2.bmp"), MakeBmp({16, 24}, colours));
    dir.Write(QStringLiteral("old.BMP"), MakeBmp({12, 4}, TestIndexed(4)));
    dir.Write(QStringLiteral("four.gif"), MakeGif(four));
    ASSERT_TRUE(colours.save(dir.Path(QStringLiteral("colours.png")), "PNG"));
    ASSERT_TRUE(clear.save(dir.Path(QStringLiteral("clear.png")), "PNG"));
    ASSERT_TRUE(colours.save(dir.Path(QStringLiteral("colours.ppm")), "PPM"));
    ASSERT_TRUE(solid.save(dir.Path(QStringLiteral("solid.jpg")), "JPEG", 95));

    TGBM gbm;
    // Each call fills a new bitmap, so a picture from an earlier load cannot stand in for one that
    // failed.
    auto load = [&](const char *name) {
        TBitmap b;
        gbm.LoadBitmap(dir.Path(QLatin1String(name)), b);
        return b;
    };
    auto rows = [](const QImage &image) {
        QList<QRgb> px;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                px << (image.pixel(x, y) & 0xFFFFFF);
        return px;
    };
    const QList<QRgb> six = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00};
    for (const char *name : {"os2.bmp", "colours.png", "colours.ppm"}) {
        const TBitmap b = load(name);
        EXPECT_EQ(rows(b.Image()), six) << name;
        EXPECT_EQ(b.BitCount(), 24) << name;
    }
    const TBitmap old = load("old.BMP");
    EXPECT_EQ(old.BitCount(), 4);
    // Pixel (4, 2) holds index 4 + 3 * 2 = 10. The index and its colour are checked apart, since a
    // renumbered palette could still show the right colour.
    EXPECT_EQ(old.Image().pixelIndex(4, 2), (4 + 6) % 16);
    EXPECT_EQ(Pixel(old, 4, 2), TestIndexed(4).color(10) & 0xFFFFFF);

    const TBitmap gif = load("four.gif");
    // The pixels hold the indexes 3, 2, 1, 0, so the colours come out in the reverse order of the
    // table.
    EXPECT_EQ(rows(gif.Image()), (QList<QRgb>{0xFFFFFF, 0x000000, 0xC86432, 0x0A141E}));

    // Pictures of colour indexes come as indexes, in the depth their colours need.
    for (int bpp : {1, 4, 8}) {
        const QString name = QStringLiteral("indexed%1.png").arg(bpp);
        // Nine pixels of one bit need a second byte in each row, so the step from byte to byte is
        // tested as well.
        ASSERT_TRUE(TestIndexed(bpp, 9, 2).save(dir.Path(name), "PNG"));
        TBitmap b;
        gbm.LoadBitmap(dir.Path(name), b);
        EXPECT_EQ(b.BitCount(), bpp) << bpp;
        EXPECT_EQ(rows(b.Image()), rows(TestIndexed(bpp, 9, 2))) << bpp;
    }

    // Transparent parts lie on white paper.
    EXPECT_EQ(rows(load("clear.png").Image()), (QList<QRgb>{0xFF0000, 0xFFFFFF}));

    const TBitmap jpeg = load("solid.jpg");
    ASSERT_EQ(jpeg.Width(), 16);
    const QRgb c = Pixel(jpeg, 8, 8);
    // JPEG loses some precision even on a plain area, so the channels may differ a little from
    // 200, 40, 40.
    EXPECT_NEAR(qRed(c), 200, 6);
    EXPECT_NEAR(qGreen(c), 40, 6);
    EXPECT_NEAR(qBlue(c), 40, 6);
    // A load reports failure by a message and not by an exception, so this one check covers every
    // load above.
    EXPECT_TRUE(Modal::MessagesShown().isEmpty()) << Modal::MessagesShown().join(u'\n').toStdString();
}

TEST(ImageLibrary, FailuresAreShownTheFileClosedAndThePictureKept)
{
    ScratchDir dir;
    ModalScript script;
    dir.Write(QStringLiteral("good.bmp"), MakeBmp({40, 24}, TestPicture()));
    dir.Write(QStringLiteral("noise.png"), QByteArray(300, '\x5A'));
    // The two headers take 14 + 40 = 54 bytes, so 60 bytes leave them whole and keep only 6 of the
    // 24 bytes of pixels.
    dir.Write(QStringLiteral("cut.bmp"), MakeBmp({40, 24}, TestPicture()).left(60));
    const QByteArray png = Encoded(TestPicture(), "PNG");
    dir.Write(QStringLiteral("cut.png"), png.left(png.size() / 2));
    QDir().mkdir(dir.Path(QStringLiteral("folder.png")));
    dir.MakeFifo(QStringLiteral("pipe.png"));
    dir.LinkToZero(QStringLiteral("zero.bmp"));

    const struct { const char *name; int32_t code; } cases[] = {
        {"picture.xyz", GBM_ERR_NOT_FOUND}, // the type is not known from the name: nothing is opened
        {"noextension", GBM_ERR_NOT_FOUND},
        {"missing.png", GBM_ERR_READ},
        {"folder.png", GBM_ERR_READ},
        {"pipe.png", GBM_ERR_READ}, // neither waits for a writer nor reads without end
        {"zero.bmp", GBM_ERR_READ},
        {"noise.png", GBM_ERR_BAD_MAGIC},
        {"cut.bmp", GBM_ERR_BAD_MAGIC},
        {"cut.png", GBM_ERR_BAD_MAGIC},
    };
    TGBM gbm;
    TBitmap b;
    // This picture, 3 pixels wide, has to outlive every failed load below; the bitmap is shared by
    // all cases for that reason.
    gbm.LoadBitmap(dir.Path(QStringLiteral("good.bmp")), b);
    // Counted after a first successful load, so that anything this load leaves open for later use
    // is not taken for a leak.
    const int before = OpenFiles();
    for (const auto &c : cases) {
        // The answer has to be arranged before the load that shows the message. The reset at the
        // end of the round lets the next case find its own message at position 0.
        Modal::ExpectMessage(cmdOK);
        gbm.LoadBitmap(dir.Path(QLatin1String(c.name)), b);
        // The message names the file.
        EXPECT_EQ(Modal::MessagesShown().value(0), TGBM::LibraryErrorText(c.code) + u" : "_qs + dir.Path(QLatin1String(c.name)))
            << c.name;
        EXPECT_EQ(b.Width(), 3) << c.name;
        EXPECT_EQ(OpenFiles(), before) << c.name;
        Modal::Reset();
    }
    EXPECT_NE(LibraryText(gbm, GBM_ERR_READ), LibraryText(gbm, GBM_ERR_BAD_MAGIC));
}

TEST(ImageLibrary, HeadersArePassedByValueAndMustBelongToTheirFile)
{
    ScratchDir dir;
    dir.Write(QStringLiteral("a.bmp"), MakeBmp({40, 8}, TestIndexed(8, 2, 2)));
    dir.Write(QStringLiteral("b.bmp"), MakeBmp({40, 24}, TestPicture()));
    TGBM gbm;
    const int32_t ft = gbm.GuessFileType(dir.Path(QStringLiteral("a.bmp")));
    const int32_t fa = gbm.IoOpen(dir.Path(QStringLiteral("a.bmp")));
    const int32_t fb = gbm.IoOpen(dir.Path(QStringLiteral("b.bmp")));
    // The header is read first for each open file; the palette and data calls below take the
    // header it returned. One type number serves both files, as they share an extension.
    const TGBMHeader ha = gbm.ReadHeader(dir.Path(QStringLiteral("a.bmp")), fa, ft, QStringLiteral(" "));
    const TGBMHeader hb = gbm.ReadHeader(dir.Path(QStringLiteral("b.bmp")), fb, ft, QStringLiteral(" "));
    EXPECT_EQ((QList<int>{ha.w, ha.h, ha.bpp}), (QList<int>{2, 2, 8}));
    EXPECT_EQ((QList<int>{hb.w, hb.h, hb.bpp}), (QList<int>{3, 2, 24}));
    // A copy works as well as the original.
    const TGBMHeader copy = ha;
    const TGBMPalette pal = gbm.ReadPalette(fa, ft, copy);
    EXPECT_EQ((QList<int>{pal.entries[1][0], pal.entries[1][1], pal.entries[1][2]}),
              (QList<int>{qRed(TestIndexed(8).color(1)), qGreen(TestIndexed(8).color(1)), qBlue(TestIndexed(8).color(1))}));
    std::vector<uint8_t> data(size_t(TGBM::DataSize(ha)));
    gbm.ReadData(fa, ft, copy, data.data());
    // Rows of two 8-bit pixels are padded to 4 bytes. The bottom row holds the indexes 3 and 4,
    // and the top row, 0 and 1, starts at data[4].
    EXPECT_EQ((QList<int>{data[0], data[1], data[4], data[5]}), (QList<int>{3, 4, 0, 1})); // bottom row first
    // Another file's header, or a changed one, is refused.
    EXPECT_THROW(gbm.ReadPalette(fa, ft, hb), Exception);
    TGBMHeader bigger = ha;
    bigger.w = 1000;
    // The buffer is sized for the altered header, so if the call were accepted, the test would
    // fail on the missing exception and not by writing past the end.
    std::vector<uint8_t> big(size_t(TGBM::DataSize(bigger)));
    EXPECT_THROW(gbm.ReadData(fa, ft, bigger, big.data()), Exception);
    gbm.IoClose(fa);
    gbm.IoClose(fb);
    EXPECT_THROW(gbm.ReadPalette(fa, ft, ha), Exception); // closed: nothing left of it
}

TEST(ImageLibrary, DamagedFilesOfEveryTypeNeverBreakTheReader)
{
    ScratchDir dir;
    Modal::SetScripted(true);
    Modal::Reset();
    // Converting to RGB32 first makes this a PNG of direct colours instead of colour indexes.
    const QByteArray png = Encoded(TestIndexed(8, 9, 5).convertToFormat(QImage::Format_RGB32), "PNG");
    const QByteArray ppm = Encoded(TestPicture(), "PPM");
    QImage four(5, 3, QImage::Format_Indexed8);
    four.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12)});
    four.fill(2);
    const QList<QPair<QString, QByteArray>> seeds = {
        {QStringLiteral("f.bmp"), MakeBmp({16, 8, 0}, TestIndexed(8, 6, 3))},
        {QStringLiteral("f.png"), png},
        {QStringLiteral("f.gif"), MakeGif(four)},
        {QStringLiteral("f.ppm"), ppm},
    };
    TGBM gbm;
    // The fixed seed gives the same damaged files on every run, so a failure can be repeated. An
    // added or removed call of rng changes all files after it.
    std::mt19937 rng(6101);
    const int before = OpenFiles();
    for (int i = 0; i < 400; ++i) {
        // The index goes round the four seeds, so each type is damaged 100 times. The seed stays
        // as it is, because the damage is done to a copy.
        const auto &[name, good] = seeds[i % seeds.size()];
        QByteArray d = good;
        // Up to three bytes change, all within the first 64, where the headers are; the same place
        // may be hit twice.
        for (int k = 0; k < 3; ++k)
            d[int(rng() % uint32_t(std::min<qsizetype>(d.size(), 64)))] = char(rng() & 0xFF);
        // About one file in four is also cut, to anything from 0 bytes to one less than its
        // length, so empty files occur too.
        if (rng() % 4 == 0)
            d.truncate(int(rng() % uint32_t(d.size())));
        dir.Write(name, d);
        TBitmap b;
        gbm.LoadBitmap(dir.Path(name), b);
        // Damage may go unnoticed and leave a readable picture, so success is allowed as long as
        // its size keeps to the limit. The product is taken in 64 bits, as two large sides could
        // overflow an int.
        if (!b.Empty())
            ASSERT_LE(qint64(b.Width()) * b.Height(), TBitmap::MaxPixels);
    }
    EXPECT_EQ(OpenFiles(), before);
    Modal::Reset();
}

// The one limit of the program is 2^26 pixels: an image below it is read
// whatever the toolkit would allocate by itself, and an image above it is
// refused as too large, from its header, before its pixels are decoded.
TEST(ImageLibrary, ImagesUpToThePixelLimitAreReadAndLargerOnesAreTooLarge)
{
    ScratchDir dir;
    ModalScript script;
    // 5800 x 5800 is 33,640,000 pixels, about half of the 67,108,864 allowed.
    QImage png(5800, 5800, QImage::Format_RGB32); // 134 MB decoded
    png.fill(qRgb(0, 0, 255));
    png.setPixel(0, 0, qRgb(255, 0, 0));
    dir.Write(QStringLiteral("large.png"), Encoded(png, "PNG"));
    // Frees the pixels before the next large picture is made; the encoded file is already written.
    png = QImage();
    QImage jpeg(6000, 6000, QImage::Format_RGB32); // 144 MB decoded
    jpeg.fill(qRgb(128, 128, 128));
    dir.Write(QStringLiteral("large.jpg"), Encoded(jpeg, "JPEG"));
    jpeg = QImage();
    // The PNG's top left pixel is red: the top row stays on top.
    const struct { const char *name; int w, h; QRgb topLeft, centre; } large[] = {
        {"large.png", 5800, 5800, 0xFF0000, 0x0000FF},
        {"large.jpg", 6000, 6000, 0x808080, 0x808080},
    };
    TGBM gbm;
    for (const auto &c : large) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        gbm.LoadBitmap(dir.Path(QLatin1String(c.name)), b);
        EXPECT_EQ(Modal::MessagesShown(), QStringList());
        ASSERT_EQ(b.Width(), c.w);
        ASSERT_EQ(b.Height(), c.h);
        EXPECT_EQ(Pixel(b, 0, 0), c.topLeft);
        EXPECT_EQ(Pixel(b, c.w / 2, c.h / 2), c.centre);
    }

    // 8193 x 8192 is just one column more than 2^26 pixels. Only the headers claim these sizes;
    // the files themselves stay small.
    dir.Write(QStringLiteral("over.png"), PngSaying(8193, 8192));
    dir.Write(QStringLiteral("over.jpg"), JpegSaying(9000, 9000));
    dir.Write(QStringLiteral("over.bmp"), BmpSaying(8193, 8192));
    // 40,000 pixels are far below the limit, yet this file has to be refused as well: a single
    // side can be too long by itself.
    dir.Write(QStringLiteral("wide.bmp"), BmpSaying(40000, 1));
    EXPECT_EQ(LibraryText(gbm, GBM_ERR_BAD_SIZE), QStringLiteral("The image is too large to be read"));
    // The user reads the language's text for the code.
    dir.CopyLanguage();
    LanguageFile = DefaultLanguageFile;
    LoadLanguage();
    // The closing full stop tells the language's text from the module's own, checked above.
    EXPECT_EQ(TGBM::LibraryErrorText(GBM_ERR_BAD_SIZE), QStringLiteral("The image is too large to be read."));
    for (const char *name : {"over.png", "over.jpg", "over.bmp", "wide.bmp"}) {
        SCOPED_TRACE(name);
        Modal::Reset();
        Modal::ExpectMessage(cmdOK);
        TBitmap b;
        gbm.LoadBitmap(dir.Path(QLatin1String(name)), b);
        // The whole list is compared, so a second message for the same file would fail as well.
        EXPECT_EQ(Modal::MessagesShown(), QStringList{TGBM::LibraryErrorText(GBM_ERR_BAD_SIZE) + u" : "_qs + dir.Path(QLatin1String(name))});
        EXPECT_TRUE(b.Empty());
    }
}

// The read-me files promise TIFF and WebP besides the formats Qt reads by
// itself: the set-up installs the plugins that read them.
TEST(ImageLibrary, TheFormatsTheReadMeNamesAreRead)
{
    // Qt lists here the formats its installed plugins offer at run time, so a plugin that is not
    // installed shows up as a missing name. No picture is decoded.
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const char *format : {"bmp", "png", "jpeg", "gif", "tiff", "webp", "tga", "ico", "pbm", "pgm", "ppm", "xbm", "xpm"})
        EXPECT_TRUE(readable.contains(format)) << format;
}

// The module's texts are its own English; the user reads the language's.
TEST(ImageLibrary, ItsErrorsAreToldInTheLanguage)
{
    ScratchDir dir;
    ModalScript script;
    // Has to stay alive to the end of the test: the texts compared below come from this language
    // and start with its mark.
    OtherLanguage language(dir);
    dir.Write(QStringLiteral("noise.png"), QByteArray(300, '\x5A'));
    TGBM gbm;
    TBitmap b;
    const struct { const char *name; int32_t code; } cases[] = {
        {"picture.xyz", GBM_ERR_NOT_FOUND},
        {"missing.png", GBM_ERR_READ},
        {"noise.png", GBM_ERR_BAD_MAGIC},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Modal::Reset();
        Modal::ExpectMessage(cmdOK);
        gbm.LoadBitmap(dir.Path(QLatin1String(c.name)), b);
        const QString shown = Modal::MessagesShown().value(0);
        EXPECT_EQ(shown, TGBM::LibraryErrorText(c.code) + u" : "_qs + dir.Path(QLatin1String(c.name)));
        EXPECT_TRUE(shown.startsWith(OtherLanguage::Mark)) << shown.toStdString();
        EXPECT_NE(TGBM::LibraryErrorText(c.code), LibraryText(gbm, c.code));
    }
    // Every code the module knows has a text of its own, and one more for any other.
    QStringList texts;
    // The loop runs one past the last code, to take in the text given for an unknown one.
    for (int32_t rc = GBM_ERR_MEM; rc <= GBM_ERR_BAD_ARG + 1; ++rc)
        texts << TGBM::LibraryErrorText(rc);
    texts.removeDuplicates();
    // With codes numbered from 1, the loop collects GBM_ERR_BAD_ARG + 1 texts; two codes sharing a
    // text would make the count fall short once duplicates are removed.
    EXPECT_EQ(texts.size(), GBM_ERR_BAD_ARG + 1);
    for (const QString &t : texts)
        EXPECT_TRUE(t.startsWith(OtherLanguage::Mark)) << t.toStdString();
}
