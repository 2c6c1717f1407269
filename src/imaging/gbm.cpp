/*
 * Loads an image library at run time and uses it to turn picture files into bitmaps. The
 * constructor loads the module, resolves its entries and initialises it; the destructor undoes
 * this in reverse. ReadBitmap guesses the file type, reads header, palette and pixels through one
 * file handle, builds a bitmap file in memory and lets TBitmap load that. Library error codes
 * become exceptions in CheckError, and ReadBitmap adds the file name to their messages. LoadBitmap
 * shows such a failure instead of passing it on.
 */
#include "imaging/gbm.h"

#include "core/language.h"
#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "platform/modal.h"
#include "platform/stream.h"
#include "platform/text_codec.h"

#include <QBuffer>
#include <QFile>
#include <new>
#include <vector>

// Takes effect only for a TGBM created after it is set, since the path is read in the constructor.
QString TGBM::ModuleOverride;

namespace {

const QString LoadFailure = QStringLiteral("Unable to load GBM.DLL. Only *.BMP files supported !");

// The library's read-only binary open mode.
constexpr int32_t ReadMode = GBM_O_RDONLY | GBM_O_BINARY;

// The sum of what FillBmpHeader writes: 2 + 4 + 2 + 2 + 4 = 14 bytes of file header and 4 + 4 + 4
// + 2 + 2 = 16 of info header.
constexpr int32_t HeaderSize = 30;
// Comes to 30 + 1024 = 1054. BuildBmpStream writes the whole colour table at every depth, even 24
// bits, so the offset does not depend on the picture.
constexpr int32_t DataOffset = HeaderSize + 256 * 4;

// F is deduced from the member passed in, and the cast is unchecked, so the member's declared type
// must match the library's function.
template <typename F>
void Resolve(HMODULE module, const char *name, F &entry)
{
    entry = reinterpret_cast<F>(QueryProcAddr(module, name));
    if (!entry)
        throw Exception(LoadFailure);
}

// The header as the library filled it must describe a picture that can be
// held, before any memory is taken for its pixels.
void CheckHeader(const TGBMHeader &h)
{
    const bool depth = h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 24;
    if (!depth || h.w < 1 || h.h < 1)
        throw Exception(GetText(10003));
    // Comes before DataSize is used to size a buffer, so an oversized picture is refused without
    // trying to allocate it.
    if (TBitmap::TooLarge(h.w, h.h))
        throw Exception(GetText(10004));
}

// The first 30 bytes of the in-memory bitmap file: the file header and an
// info header cut to its first 16 bytes.
QByteArray FillBmpHeader(const TGBMHeader &h)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Stream s(buffer);
    s.WriteByte('B');
    s.WriteByte('M');
    s.WriteInt32(HeaderSize);
    s.WriteInt16(0); // hot spot
    s.WriteInt16(0);
    s.WriteInt32(DataOffset);
    // The length of the info header, counting this field itself.
    s.WriteInt32(16);
    s.WriteInt32(h.w);
    s.WriteInt32(h.h);
    s.WriteInt16(1);
    s.WriteInt16(int16_t(h.bpp & 0xFFFF));
    return buffer.data();
}

} // namespace

QString TGBM::ModulePath()
{
    if (!ModuleOverride.isEmpty())
        return ModuleOverride;
    // The two literals are joined at compile time, so the macro has to be a string literal.
    return ProgramFolder() + QStringLiteral("/" TAGORA_IMAGE_MODULE);
}

TGBM::TGBM()
{
    ModuleHandle = LoadModule(ModulePath());
    if (!ModuleHandle)
        throw Exception(LoadFailure);
    // A constructor that throws gets no destructor call, so the module has to be freed here.
    try {
        Resolve(ModuleHandle, "gbm_version", gbm_version);
        Resolve(ModuleHandle, "gbm_init", gbm_init);
        Resolve(ModuleHandle, "gbm_deinit", gbm_deinit);
        Resolve(ModuleHandle, "gbm_io_open", gbm_io_open);
        Resolve(ModuleHandle, "gbm_query_n_filetypes", gbm_query_n_filetypes);
        Resolve(ModuleHandle, "gbm_query_filetype", gbm_query_filetype);
        Resolve(ModuleHandle, "gbm_guess_filetype", gbm_guess_filetype);
        Resolve(ModuleHandle, "gbm_io_close", gbm_io_close);
        Resolve(ModuleHandle, "gbm_read_header", gbm_read_header);
        Resolve(ModuleHandle, "gbm_err", gbm_err);
        Resolve(ModuleHandle, "gbm_read_palette", gbm_read_palette);
        Resolve(ModuleHandle, "gbm_read_data", gbm_read_data);
        Resolve(ModuleHandle, "gbm_write", gbm_write);
        Resolve(ModuleHandle, "gbm_io_create", gbm_io_create);
    } catch (...) {
        // A module without every entry is no image library.
        FreeModule(ModuleHandle);
        ModuleHandle = nullptr;
        throw;
    }
    // Called only once every entry is resolved; the destructor pairs it with gbm_deinit.
    gbm_init();
}

TGBM::~TGBM()
{
    if (!ModuleHandle)
        return;
    // Must come before FreeModule, because its code lives in the module.
    gbm_deinit();
    FreeModule(ModuleHandle);
}

void TGBM::CheckError(int32_t rc)
{
    if (rc != GBM_ERR_OK)
        throw Exception(ShortString(LibraryErrorText(rc)));
}

// Codes without a case of their own share the text of the default branch. A bad size gets the same
// text as a picture that CheckHeader finds too large.
QString TGBM::LibraryErrorText(int32_t rc)
{
    // The module's own texts are English: the user reads the language's.
    switch (rc) {
    case GBM_ERR_MEM: return GetText(10011);
    case GBM_ERR_NOT_SUPP: return GetText(10012);
    case GBM_ERR_BAD_OPTION: return GetText(10013);
    case GBM_ERR_NOT_FOUND: return GetText(10014);
    case GBM_ERR_BAD_MAGIC: return GetText(10015);
    case GBM_ERR_BAD_SIZE: return GetText(10004);
    case GBM_ERR_READ: return GetText(10017);
    case GBM_ERR_WRITE: return GetText(10018);
    case GBM_ERR_BAD_ARG: return GetText(10019);
    default: return GetText(10020);
    }
}

int32_t TGBM::QueryNFileTypes()
{
    int32_t n = 0;
    CheckError(gbm_query_n_filetypes(&n));
    return n;
}

void TGBM::QueryFileType(int32_t ft, QString &shortName, QString &longName, QString &extensions,
                         int32_t &flags)
{
    // Zeroed first, so a name the library leaves unset is a null pointer, which the lambda below
    // turns into an empty string.
    TGBMFileType type = {};
    CheckError(gbm_query_filetype(ft, &type));
    auto text = [](const char *s) { return ShortString(QString::fromUtf8(s ? s : "")); };
    shortName = text(type.short_name);
    longName = text(type.long_name);
    extensions = text(type.extensions);
    flags = type.flags;
}

int32_t TGBM::GuessFileType(const QString &fileName)
{
    // Stays negative if the library reports success without setting a type, and ReadBitmap treats
    // that as an unknown type.
    int32_t ft = -1;
    CheckError(gbm_guess_filetype(QFile::encodeName(fileName).constData(), &ft));
    return ft;
}

int32_t TGBM::IoOpen(const QString &fileName)
{
    return gbm_io_open(QFile::encodeName(fileName).constData(), ReadMode);
}

void TGBM::IoClose(int32_t fd) { gbm_io_close(fd); }

TGBMHeader TGBM::ReadHeader(const QString &fileName, int32_t fd, int32_t ft, const QString &options)
{
    TGBMHeader header = {};
    CheckError(gbm_read_header(QFile::encodeName(fileName).constData(), fd, ft, &header,
                               options.toUtf8().constData()));
    return header;
}

// The header comes by value, so whatever the library changes through the pointer stays in this
// copy.
TGBMPalette TGBM::ReadPalette(int32_t fd, int32_t ft, TGBMHeader header)
{
    TGBMPalette palette = {};
    CheckError(gbm_read_palette(fd, ft, &header, &palette));
    return palette;
}

// The buffer must hold at least DataSize(header) bytes; its size is not passed to the library.
void TGBM::ReadData(int32_t fd, int32_t ft, TGBMHeader header, uint8_t *data)
{
    CheckError(gbm_read_data(fd, ft, &header, data));
}

int64_t TGBM::DataSize(const TGBMHeader &header)
{
    // Rounds each row up to a multiple of 4 bytes. A row of 5 pixels at 24 bits has 120 bits: (120
    // + 31) / 32 = 4 words, so 16 bytes for 15 used. Widening w first keeps the product from
    // overflowing 32 bits.
    return (int64_t(header.w) * header.bpp + 31) / 32 * 4 * header.h;
}

void TGBM::BuildBmpStream(QIODevice &stream, const TGBMHeader &header, const TGBMPalette &palette,
                          const uint8_t *data)
{
    stream.seek(0);
    Stream s(stream);
    s.WriteBytes(FillBmpHeader(header));
    // The format reads blue, green, red and an options byte.
    for (const auto &entry : palette.entries) {
        // The palette entries hold red, green and blue in that order, so they are written
        // backwards.
        s.WriteByte(entry[2]);
        s.WriteByte(entry[1]);
        s.WriteByte(entry[0]);
        s.WriteByte(0);
    }
    // Wraps the pixels without copying them, so data must stay valid during the write and hold
    // DataSize(header) bytes.
    s.WriteBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(DataSize(header))));
    stream.seek(0);
}

void TGBM::ReadBitmap(const QString &fileName, TBitmap &bitmap)
{
    try {
        const int32_t ft = GuessFileType(fileName);
        if (ft < 0)
            throw Exception(FormatMessage(10005, fileName));
        // Released in the reverse order: the stream, the pixels, the file.
        struct Handle
        {
            TGBM &gbm;
            int32_t fd;
            // Closes the file on every way out, including an exception from the reads below.
            ~Handle() { gbm.IoClose(fd); }
        } handle{*this, IoOpen(fileName)};
        const TGBMHeader header = ReadHeader(fileName, handle.fd, ft, QStringLiteral(" "));
        CheckHeader(header);
        const TGBMPalette palette = ReadPalette(handle.fd, ft, header);
        std::vector<uint8_t> data(size_t(DataSize(header)));
        ReadData(handle.fd, ft, header, data.data());
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        BuildBmpStream(stream, header, palette, data.data());
        // The first use of the caller's bitmap, so a failure in any earlier step cannot alter it.
        bitmap.LoadFromStream(stream);
    } catch (const Exception &e) {
        // A message that already names the file is passed on as it is; otherwise the name would
        // appear twice.
        if (e.Message().contains(fileName))
            throw;
        throw Exception(e.Message() + QStringLiteral(" : ") + fileName);
    } catch (const std::bad_alloc &) {
        // Turned into an Exception as well, because LoadBitmap catches nothing else.
        throw Exception(GetText(10003) + QStringLiteral(" : ") + fileName);
    }
}

void TGBM::LoadBitmap(const QString &fileName, TBitmap &bitmap)
{
    try {
        ReadBitmap(fileName, bitmap);
    } catch (const Exception &e) {
        Modal::MessageBox(e.Message());
    }
}

QString BmpOnlyFailure(const std::exception &e, const QString &fileName)
{
    // Tells the cases apart by the exception's dynamic type, so e must be the caught object
    // itself, not a copy sliced to its base.
    const bool tooLarge = dynamic_cast<const EImageTooLarge *>(&e) != nullptr;
    return GetText(tooLarge ? 10004 : 10001) + QStringLiteral(" : ") + fileName;
}
