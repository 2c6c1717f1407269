// The picture object: its record embedded and by file name, byte for byte;
// counts that do not fit the file; drawing recorded and by pixels; reading
// with and without the image library.
#include "core/language.h"
#include "core/settings.h"
#include "imaging/gbm.h"
#include "imaging/image_fixtures.h"
#include "objects/bitmap_object.h"
#include "objects_support.h"
#include "platform/bitmap.h"
#include "platform/painter_canvas.h"
#include "platform/stream.h"
#include "test_support.h"

#include <QPainter>
#include <sys/stat.h>

namespace {

// Prepares the globals that picture tests rely on: a scratch directory, the language texts used in
// messages, and LeaveImages switched off. A test creates it first, so that its destructor runs
// after the objects and views declared later are gone.
struct ImageRun
{
    ScratchDir dir;
    ModalScript script;
    // Initialised before the constructor body sets LeaveImages to false, so it holds the setting
    // to put back.
    bool leave = LeaveImages;
    ImageRun()
    {
        dir.CopyLanguage();
        LanguageFile = DefaultLanguageFile;
        // Expected messages and captions are built with GetText, so the texts must be loaded
        // before any of them is compared.
        LoadLanguage();
        LeaveImages = false;
    }
    ~ImageRun()
    {
        LeaveImages = leave;
        // Undoes WithoutLibrary, which has no counterpart of its own. Without this, later tests
        // would run with no image library.
        TGBM::ModuleOverride.clear();
        Modified = false;
    }
    QString Picture(const char *name, const QByteArray &bytes) const
    {
        dir.Write(QLatin1String(name), bytes);
        return dir.Path(QLatin1String(name));
    }
};

// Points the module override at a path that doesn't exist, so loading fails. The effect lasts
// until ImageRun is destroyed, which is why cases that need the library have to come first in a
// test.
void WithoutLibrary() { TGBM::ModuleOverride = QStringLiteral("/nonexistent/gbm.so"); }

// Reads a record from behind its type code; the stream must be used up.
std::unique_ptr<TBitmapCtrlObject> Load(const QByteArray &record)
{
    // QBuffer works on the array through a pointer that can't be const, so it gets a local copy
    // that lives as long as the buffer.
    QByteArray data = record;
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    Stream s(buf);
    s.Seek(4);
    std::unique_ptr<TBitmapCtrlObject> o(TCtrlObject::CreateFromStream<TBitmapCtrlObject>(nullptr, s));
    EXPECT_EQ(s.Remaining(), 0);
    return o;
}

// The head of a new object's record in a view of 10 units per millimetre.
Bytes Head() { return Bytes().i32(2).i32(1).i32(1000).i32(1000).i32(1000).i32(1000); }

// TestPicture as the bitmap writes it.
QByteArray PictureBytes()
{
    Bytes b;
    // The sizes add up as 54 bytes of headers and two rows. Three pixels of three bytes make 9,
    // padded to 12, so the data takes 24 bytes and the whole picture 78.
    b.u8('B').u8('M').i32(78).i32(0).i32(54).i32(40).i32(3).i32(2).i16(1).i16(24).i32(0).i32(24);
    b.i32(0).i32(0).i32(0).i32(0);
    // The length is given because the literal holds zero bytes, at the first of which a plain
    // conversion from a C string would stop.
    b.data += QByteArray("\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\x00\x00\x00", 12);
    b.data += QByteArray("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 12);
    return b.data;
}

} // namespace

TEST(BitmapObject, NewObjectsAndTheirCaption)
{
    ImageRun run;
    RecordingView view(1000, 1000);
    TBitmapCtrlObject o(nullptr);
    EXPECT_EQ(o.TypeCode, tcBitmap);
    EXPECT_EQ(o.RecordVersion, 1);
    EXPECT_EQ(o.Bitmap, nullptr);
    EXPECT_TRUE(o.Edit());
    int32_t key = 0x105;
    EXPECT_FALSE(o.KeyPress(u'a'));
    EXPECT_FALSE(o.ScanKey(key));
    o.Draw(); // no picture: nothing drawn
    EXPECT_TRUE(view.canvas.Calls.isEmpty());
    o.FileName = QStringLiteral("/pictures/logo.bmp");
    EXPECT_EQ(o.Caption(), GetText(10002) + QStringLiteral(" : /pictures/logo.bmp"));
    o.FileName = QStringLiteral("/") + QString(300, u'x');
    // The file name alone has 301 characters, so the caption is cut at 255 in total, including the
    // kind's name.
    EXPECT_EQ(o.Caption().size(), 255);
}

TEST(BitmapObject, EmbeddedRecordsRoundTripByteForByte)
{
    ImageRun run;
    RecordingView view(1000, 1000);
    const QString path = run.Picture("old.bmp", MakeBmp({12, 24}, TestPicture()));
    std::unique_ptr<TBitmapCtrlObject> o(TBitmapCtrlObject::CreateFromFile(path, nullptr));
    EXPECT_TRUE(Modified);
    // A picture taken from a file does not count as embedded, yet with LeaveImages off it is saved
    // with its bytes: the count 78 and then the picture.
    EXPECT_FALSE(o->Embedded);
    const QByteArray expected = Head().line(path.toUtf8()).i32(78).data + PictureBytes();
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(Save(*o).toHex(), expected.toHex());

    auto back = Load(expected);
    EXPECT_TRUE(back->Embedded);
    EXPECT_EQ(back->FileName, path);
    // QImage counts rows from the top, so (2, 1) is the right end of the lower row. The mask
    // removes the alpha byte.
    EXPECT_EQ(back->Bitmap->Image().pixel(2, 1) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(Save(*back), expected);
    // Embedded it stays, whatever LeaveImages says, and without its file.
    LeaveImages = true;
    QFile::remove(path);
    EXPECT_EQ(Save(*back), expected);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
}

TEST(BitmapObject, RecordsByFileNameReadTheFileAgain)
{
    ImageRun run;
    RecordingView view(1000, 1000);
    LeaveImages = true;
    const QString path = run.Picture("pic.bmp", MakeBmp({40, 24}, TestPicture()));
    std::unique_ptr<TBitmapCtrlObject> o(TBitmapCtrlObject::CreateFromFile(path, nullptr));
    const QByteArray expected = Head().line(path.toUtf8()).i32(0).data;
    EXPECT_EQ(Save(*o), expected);

    auto back = Load(expected);
    EXPECT_FALSE(back->Embedded);
    ASSERT_FALSE(back->Bitmap->Empty());
    EXPECT_EQ(back->Bitmap->Width(), 3);
    EXPECT_EQ(Save(*back), expected);
    // With LeaveImages off, a picture read from its file is stored as bytes.
    LeaveImages = false;
    EXPECT_EQ(Save(*back), Head().line(path.toUtf8()).i32(78).data + PictureBytes());

    // The file gone: the object stays, empty, with its name, and says why.
    QFile::remove(path);
    const struct { bool library; QString message; } cases[] = {
        {true, TGBM::LibraryErrorText(GBM_ERR_READ)},
        {false, GetText(10001)},
    };
    for (const auto &c : cases) {
        if (!c.library)
            WithoutLibrary();
        Modal::Reset();
        Modal::ExpectMessage(cmdOK);
        auto gone = Load(expected);
        EXPECT_EQ(Modal::MessagesShown(), QStringList{c.message + QStringLiteral(" : ") + path});
        EXPECT_TRUE(gone->Bitmap->Empty());
        EXPECT_EQ(gone->FileName, path);
        EXPECT_FALSE(gone->Embedded);
        // Stored again, an empty picture is stored by its name alone.
        EXPECT_EQ(Save(*gone), expected);
    }
}

TEST(BitmapObject, CountsThatDoNotFitTheRecordFailTheRead)
{
    ImageRun run;
    const QByteArray picture = PictureBytes();
    // The count is compared with what is left in the stream: 79 announced with 78 present, the
    // largest value with 78 present, and 78 announced with only 40 present. All end in a stream
    // error.
    const struct { const char *what; int32_t n; QByteArray tail; } cases[] = {
        {"one beyond the bytes left", int32_t(picture.size()) + 1, picture},
        {"largest", INT32_MAX, picture},
        {"bytes cut short", int32_t(picture.size()), picture.left(40)},
    };
    for (const auto &c : cases) {
        QByteArray data = Head().line("x.bmp").i32(c.n).data + c.tail;
        QBuffer buf(&data);
        buf.open(QIODevice::ReadOnly);
        Stream s(buf);
        s.Seek(4);
        // The result is wrapped in a unique_ptr so that an object returned without the expected
        // exception would still be freed.
        EXPECT_THROW(std::unique_ptr<TBitmapCtrlObject>(TCtrlObject::CreateFromStream<TBitmapCtrlObject>(nullptr, s)),
                     EStreamError) << c.what;
    }
    // A count that fits but bytes that are no picture: the bitmap says so.
    QByteArray junk = Head().line("x.bmp").i32(10).data + QByteArray(10, 'j');
    QBuffer buf(&junk);
    buf.open(QIODevice::ReadOnly);
    Stream s(buf);
    s.Seek(4);
    EXPECT_THROW(std::unique_ptr<TBitmapCtrlObject>(TCtrlObject::CreateFromStream<TBitmapCtrlObject>(nullptr, s)),
                 EInvalidGraphic);
    // A picture followed by more records: exactly its bytes are read.
    QByteArray two = Head().line("x.bmp").i32(int32_t(picture.size())).data + picture + "next";
    QBuffer more(&two);
    more.open(QIODevice::ReadOnly);
    Stream m(more);
    m.Seek(4);
    std::unique_ptr<TBitmapCtrlObject> o(TCtrlObject::CreateFromStream<TBitmapCtrlObject>(nullptr, m));
    // The four bytes of "next" must be untouched, because in a file the following record starts
    // right there.
    EXPECT_EQ(m.Remaining(), 4);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
}

TEST(BitmapObject, ANegativeCountReadsThePictureFromItsFileAsZeroDoes)
{
    ImageRun run;
    const QString path = run.Picture("pic.bmp", MakeBmp({40, 24}, TestPicture()));
    // The smallest value is included because it has no positive counterpart in 32 bits, so code
    // that negates or converts the count would stumble over it.
    for (int32_t n : {0, -1, INT32_MIN}) {
        QByteArray data = Head().line(path.toUtf8()).i32(n).data + "next";
        QBuffer buf(&data);
        buf.open(QIODevice::ReadOnly);
        Stream s(buf);
        s.Seek(4);
        std::unique_ptr<TBitmapCtrlObject> o(TCtrlObject::CreateFromStream<TBitmapCtrlObject>(nullptr, s));
        // Only the count itself is consumed: a count of zero or below takes no picture bytes from
        // the stream, so the marker behind it stays.
        EXPECT_EQ(s.Remaining(), 4) << n;
        EXPECT_FALSE(o->Embedded) << n;
        EXPECT_EQ(o->Bitmap->Width(), 3) << n;
    }
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
}

TEST(BitmapObject, DrawsItsPictureStretchedToItsRectangle)
{
    ImageRun run;
    const QString path = run.Picture("pic.bmp", MakeBmp({40, 24}, TestPicture()));
    {
        // A new picture fills the square every new object gets.
        RecordingView view(1000, 1000);
        std::unique_ptr<TBitmapCtrlObject> o(TBitmapCtrlObject::CreateFromFile(path, nullptr));
        o->Draw();
        EXPECT_EQ(view.canvas.Calls, QStringList{QStringLiteral("StretchBitmap(100,100,200,200,3x2)")});
        // No frame, no background: only the picture, wherever the object is.
        view.canvas.Calls.clear();
        o->X = 1000, o->Y = 500, o->W = 2000, o->H = 1000;
        o->Draw();
        EXPECT_EQ(view.canvas.Calls, QStringList{QStringLiteral("StretchBitmap(100,50,300,150,3x2)")});
    }

    // By pixels: columns 100 to 399 and rows 50 to 149, edges included,
    // each picture pixel 100 columns wide and 50 rows high.
    QImage device(420, 200, QImage::Format_RGB32);
    device.fill(qRgb(128, 128, 128));
    {
        QPainter painter(&device);
        QPainterCanvas canvas(painter);
        const TViewScope view({1000, 1000, 0, 0, &canvas});
        std::unique_ptr<TBitmapCtrlObject> o(TBitmapCtrlObject::CreateFromFile(path, nullptr));
        o->X = 1000, o->Y = 500, o->W = 2990, o->H = 990;
        canvas.SetMix(Mix::Invert); // a picture is copied whatever the pen's mix
        o->Draw();
    }
    auto at = [&](int x, int y) { return device.pixel(x, device.height() - 1 - y) & 0xFFFFFF; };
    const struct { int x, y; QRgb colour; } points[] = {
        {100, 50, 0xFFFFFF}, {199, 99, 0xFFFFFF}, {200, 99, 0x000000}, {399, 50, 0xFFFF00},
        {100, 100, 0xFF0000}, {250, 125, 0x00FF00}, {399, 149, 0x0000FF},
        {99, 50, 0x808080}, {100, 49, 0x808080}, {400, 149, 0x808080}, {399, 150, 0x808080},
    };
    for (const auto &p : points)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(BitmapObject, ReadsOtherTypesOnlyThroughTheLibrary)
{
    ImageRun run;
    RecordingView view(1000, 1000);
    const QString png = run.dir.Path(QStringLiteral("pic.png"));
    ASSERT_TRUE(TestPicture().save(png, "PNG"));
    const QString os2 = run.Picture("os2.bmp", MakeBmp({16, 8}, TestIndexed(8)));

    // The PNG is loaded while the library is available, which shows that the file itself is good
    // before the same file is refused below.
    std::unique_ptr<TBitmapCtrlObject> withLibrary(TBitmapCtrlObject::CreateFromFile(png, nullptr));
    EXPECT_EQ(withLibrary->Bitmap->Width(), 3);

    WithoutLibrary();
    // This bitmap is read without the library, so bitmap files have a reader of their own to fall
    // back on.
    std::unique_ptr<TBitmapCtrlObject> bmp(TBitmapCtrlObject::CreateFromFile(os2, nullptr));
    EXPECT_EQ(bmp->Bitmap->Width(), 5);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty()); // the missing library itself is not mentioned
    Modal::ExpectMessage(cmdOK);
    std::unique_ptr<TBitmapCtrlObject> none(TBitmapCtrlObject::CreateFromFile(png, nullptr));
    ASSERT_NE(none, nullptr); // made all the same, empty
    EXPECT_TRUE(none->Bitmap->Empty());
    EXPECT_EQ(none->FileName, png);
    EXPECT_EQ(Modal::MessagesShown(), QStringList{GetText(10001) + QStringLiteral(" : ") + png});
}

// The program's one limit of pixels holds for every reader, and a picture
// over it is called too large, not damaged.
TEST(BitmapObject, APictureOverThePixelLimitIsTooLargeWithOrWithoutTheLibrary)
{
    ImageRun run;
    const QString over = run.Picture("over.bmp", BmpSaying(8193, 8192));
    EXPECT_EQ(GetText(10004), QStringLiteral("The image is too large to be read."));
    const struct { bool library; QString message; } cases[] = {
        {true, TGBM::LibraryErrorText(GBM_ERR_BAD_SIZE)},
        {false, GetText(10004)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.library);
        if (!c.library)
            WithoutLibrary();
        Modal::Reset();
        Modal::ExpectMessage(cmdOK);
        std::unique_ptr<TBitmapCtrlObject> o(TBitmapCtrlObject::CreateFromFile(over, nullptr));
        EXPECT_TRUE(o->Bitmap->Empty());
        EXPECT_EQ(Modal::MessagesShown(), QStringList{c.message + QStringLiteral(" : ") + over});
    }
}

TEST(BitmapObject, APipeOrADeviceNamedLikeAPictureIsRefusedWithoutWaiting)
{
    ImageRun run;
    const QString pipe = run.dir.MakeFifo(QStringLiteral("pipe.bmp"));
    const QString zero = run.dir.LinkToZero(QStringLiteral("zero.bmp"));
    const struct { bool library; QString message; } cases[] = {
        {true, TGBM::LibraryErrorText(GBM_ERR_READ)},
        {false, GetText(10001)},
    };
    for (const auto &c : cases) {
        if (!c.library)
            WithoutLibrary();
        for (const QString &name : {pipe, zero}) {
            Modal::Reset();
            Modal::ExpectMessage(cmdOK);
            std::unique_ptr<TBitmapCtrlObject> o(TBitmapCtrlObject::CreateFromFile(name, nullptr));
            EXPECT_TRUE(o->Bitmap->Empty());
            EXPECT_EQ(Modal::MessagesShown(), QStringList{c.message + QStringLiteral(" : ") + name}) << name.toStdString();
        }
    }
}
