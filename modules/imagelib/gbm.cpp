// The image library: reads image files of every type that Qt's image readers
// know, and BMP files with the program's own reader, which knows the OS/2
// header forms that Qt's does not. Each image is decoded once, when its
// header is read, and kept until its file is closed.
#include "gbm.h"

#include "platform/bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// C linkage keeps the plain name by which the program looks an entry up, and default visibility
// exports it even from a build that hides its symbols.
#define GBM_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t Version = 100;
// The largest image file read and the largest image decoded.
constexpr qint64 MaxFileBytes = qint64(1) << 29;
constexpr qint64 MaxPixels = TBitmap::MaxPixels;
// What Qt's decoders may allocate for an image of MaxPixels in their widest
// pixel, four 32-bit floats.
constexpr int AllocationLimitMB = int(MaxPixels * 16 >> 20);

// Reading depths only, to match gbm_write, which refuses every call.
constexpr int32_t ReadFlags = GBM_FT_R1 | GBM_FT_R4 | GBM_FT_R8 | GBM_FT_R24;

struct FileType
{
    TGBMFileType type;
    const char *qtFormat; // Qt's name of the format; "" for the own BMP reader
};

// Every type the library can offer, in the order it lists them; a type is
// offered when Qt has a reader for it.
const FileType KnownTypes[] = {
    {{"Bitmap", "OS/2 and Windows bitmap", "BMP DIB", ReadFlags}, ""},
    {{"GIF", "Graphics Interchange Format", "GIF", ReadFlags}, "gif"},
    {{"PNG", "Portable Network Graphics", "PNG", ReadFlags}, "png"},
    {{"JPEG", "JPEG File Interchange Format", "JPG JPEG JPE JFIF", ReadFlags}, "jpeg"},
    {{"TIFF", "Tagged Image File Format", "TIF TIFF", ReadFlags}, "tiff"},
    {{"WebP", "WebP image", "WEBP", ReadFlags}, "webp"},
    {{"Targa", "Truevision Targa", "TGA", ReadFlags}, "tga"},
    {{"PBM", "Portable bitmap", "PBM", ReadFlags}, "pbm"},
    {{"PGM", "Portable greymap", "PGM", ReadFlags}, "pgm"},
    {{"PPM", "Portable pixmap", "PPM", ReadFlags}, "ppm"},
    {{"XBM", "X bitmap", "XBM", ReadFlags}, "xbm"},
    {{"XPM", "X pixmap", "XPM", ReadFlags}, "xpm"},
    {{"ICO", "Windows icon", "ICO", ReadFlags}, "ico"},
};

// The position in this list is the file type number that callers pass, so it must not change while
// the library is loaded. It does depend on Qt's installed readers: Targa is number 6 when all are
// there, but 4 without those for TIFF and WebP. Callers must ask for numbers, not store them.
const QList<const FileType *> &Types()
{
    static const QList<const FileType *> types = [] {
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        QList<const FileType *> list;
        for (const FileType &t : KnownTypes)
            if (!*t.qtFormat || formats.contains(QByteArray(t.qtFormat)))
                list.append(&t);
        return list;
    }();
    return types;
}

// Null for a number out of range, negative ones included; the entries turn that into
// GBM_ERR_BAD_ARG.
const FileType *TypeAt(int32_t ft)
{
    return ft >= 0 && ft < Types().size() ? Types()[ft] : nullptr;
}

// An image decoded for one open file, as it is delivered: colour indexes
// (Indexed8) for 1, 4 and 8 bits, colours (RGB32) for 24.
struct Decoded
{
    // Matches one header read to this image.
    uint32_t serial = 0;
    // The depth told to the caller; the pixels of a 1 or 4 bit image still take a byte each here
    // and are packed only in gbm_read_data.
    int32_t bpp = 0;
    QImage image;
};

// The decoded images by file handle, at most one for each. gbm_read_header fills it; gbm_io_close,
// gbm_deinit and a new header read of the same handle empty it.
QHash<int32_t, Decoded> &Open()
{
    static QHash<int32_t, Decoded> open;
    return open;
}

// Counts successful header reads. The system gives closed handle numbers out again, so a handle
// alone cannot tell an old header from a current one.
uint32_t g_serial = 0;

// What the header's own bytes hold: a mark, the decoded image's serial
// number and its file handle.
constexpr char Mark[8] = {'T', 'A', 'G', 'O', 'R', 'A', 'I', 'L'};
// Goes in and out of the header by memcpy, as the byte array there promises no alignment.
struct Private
{
    char mark[8];
    uint32_t serial;
    int32_t fd;
};
// The program is built apart and relies on these sizes: three 4-byte numbers and 2000 bytes make
// 2012, and 256 entries of 3 bytes make 768.
static_assert(sizeof(Private) <= sizeof(TGBMHeader::priv));
static_assert(sizeof(TGBMHeader) == 2012);
static_assert(sizeof(TGBMPalette) == 768);

// The decoded image that a header of this open file describes, or none.
const Decoded *Lookup(int32_t fd, const TGBMHeader *gbm)
{
    if (!gbm)
        return nullptr;
    Private p;
    std::memcpy(&p, gbm->priv, sizeof p);
    auto it = Open().constFind(fd);
    // The caller may hand in any bytes, so all must agree. If handle 5 is closed and given out
    // again, a header with serial 1 no longer fits the new entry with serial 2. Size and depth are
    // compared too, because the caller sizes its buffer from the header while gbm_read_data writes
    // by the image.
    if (std::memcmp(p.mark, Mark, sizeof Mark) != 0 || p.fd != fd || it == Open().constEnd() ||
        it->serial != p.serial || it->image.width() != gbm->w || it->image.height() != gbm->h ||
        it->bpp != gbm->bpp)
        return nullptr;
    // Points into the hash, so it holds only until an image is next added or removed.
    return &*it;
}

// Blends a colour with straight (not premultiplied) alpha over white and returns it opaque. Adding
// 127 rounds to the nearest value: black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127.
// Alpha 255 leaves a colour as it is, and alpha 0 gives 255.
QRgb OnWhite(QRgb c)
{
    const int a = qAlpha(c);
    auto mix = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)));
}

// The image as it is delivered; transparent parts are laid on white paper.
Decoded Deliverable(const QImage &source)
{
    Decoded d;
    const QImage::Format f = source.format();
    // Only images with a colour table stay indexed; all other formats, greyscale among them, are
    // delivered in 24 bits.
    if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8) {
        d.image = source.convertToFormat(QImage::Format_Indexed8);
        QList<QRgb> table = d.image.colorTable();
        for (QRgb &c : table)
            c = OnWhite(c);
        const int n = int(table.size());
        // The depth follows the length of the colour table, not the depth in the file. A table of
        // 5 colours gives 4 bits and is filled up with black to 16 entries, so that every index
        // the depth allows has a colour.
        d.bpp = n <= 2 ? 1 : n <= 16 ? 4 : 8;
        table.resize(1 << d.bpp, qRgb(0, 0, 0));
        d.image.setColorTable(table);
        return d;
    }
    d.bpp = 24;
    // ARGB32 holds straight alpha, which OnWhite needs; a premultiplied format would be darkened
    // twice.
    d.image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < d.image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(d.image.scanLine(y));
        for (int x = 0; x < d.image.width(); ++x)
            line[x] = OnWhite(line[x]);
    }
    d.image = d.image.convertToFormat(QImage::Format_RGB32);
    return d;
}

// The whole file behind a handle.
int32_t ReadAll(int32_t fd, QByteArray &bytes)
{
    struct stat st;
    // Refuses pipes, devices and directories, whose size says nothing about their content. Going
    // back to the start lets a header be read again from the same handle.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || lseek(fd, 0, SEEK_SET) != 0)
        return GBM_ERR_READ;
    // Checked before the buffer is made, so that an oversized file costs no memory.
    if (st.st_size > MaxFileBytes)
        return GBM_ERR_BAD_SIZE;
    bytes.resize(qsizetype(st.st_size));
    qint64 done = 0;
    while (done < bytes.size()) {
        // One read may return fewer bytes than asked for, so the loop goes on until all are there.
        // A return of 0 before that means the file has shrunk since fstat, and counts as an error.
        const ssize_t n = read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return GBM_ERR_READ;
        done += n;
    }
    return GBM_ERR_OK;
}

int32_t Decode(const FileType &type, const QByteArray &bytes, QImage &image)
{
    if (!*type.qtFormat) {
        try {
            TBitmap bitmap;
            bitmap.LoadFromBytes(bytes);
            image = bitmap.Image();
            return GBM_ERR_OK;
        } catch (const std::bad_alloc &) {
            return GBM_ERR_MEM;
        } catch (const EImageTooLarge &) {
            return GBM_ERR_BAD_SIZE;
        } catch (const std::exception &) {
            return GBM_ERR_BAD_MAGIC;
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, type.qtFormat);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return GBM_ERR_BAD_MAGIC;
    const auto tooLarge = [](QSize size) { return TBitmap::TooLarge(size.width(), size.height()); };
    // From the header, before any memory is taken for the pixels.
    if (const QSize size = reader.size(); size.isValid() && tooLarge(size))
        return GBM_ERR_BAD_SIZE;
    if (!reader.read(&image) || image.isNull())
        return GBM_ERR_BAD_MAGIC;
    return tooLarge(image.size()) ? GBM_ERR_BAD_SIZE : GBM_ERR_OK;
}

} // namespace

GBM_ENTRY int32_t gbm_version(void) { return Version; }

GBM_ENTRY int32_t gbm_init(void)
{
    Types();
    // Qt refuses by itself to allocate more than 128 MB for an image, which
    // is far below the images of MaxPixels that the program reads. The size
    // a file says is checked against MaxPixels before decoding.
    QImageReader::setAllocationLimit(AllocationLimitMB);
    return GBM_ERR_OK;
}

// Drops the decoded images, so headers read before no longer match, but leaves the file handles
// open for gbm_io_close.
GBM_ENTRY int32_t gbm_deinit(void)
{
    Open().clear();
    return GBM_ERR_OK;
}

GBM_ENTRY int32_t gbm_io_open(const char *fn, int32_t mode)
{
    if (!fn)
        return -1;
    // The interface's mode values are not those of the system and must be translated. Read-write
    // wins over write-only, and anything else opens for reading.
    const int access = mode & GBM_O_RDWR ? O_RDWR : mode & GBM_O_WRONLY ? O_WRONLY : O_RDONLY;
    // Not waiting for a writer when the name is a pipe: the header read
    // then finds no plain file and says so.
    return open(fn, access | O_CLOEXEC | O_NONBLOCK);
}

GBM_ENTRY int32_t gbm_io_create(const char *fn, int32_t mode)
{
    if (!fn)
        return -1;
    const int access = mode & GBM_O_RDWR ? O_RDWR : O_WRONLY;
    return open(fn, access | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

GBM_ENTRY int32_t gbm_io_close(int32_t fd)
{
    // Forgotten whether or not the close succeeds, before the system can give the number to
    // another file.
    Open().remove(fd);
    return fd >= 0 && close(fd) == 0 ? GBM_ERR_OK : GBM_ERR_READ;
}

GBM_ENTRY int32_t gbm_query_n_filetypes(int32_t *n)
{
    if (!n)
        return GBM_ERR_BAD_ARG;
    *n = int32_t(Types().size());
    return GBM_ERR_OK;
}

GBM_ENTRY int32_t gbm_query_filetype(int32_t ft, TGBMFileType *gbmft)
{
    const FileType *type = TypeAt(ft);
    if (!type || !gbmft)
        return GBM_ERR_BAD_ARG;
    *gbmft = type->type;
    return GBM_ERR_OK;
}

GBM_ENTRY int32_t gbm_guess_filetype(const char *fn, int32_t *ft)
{
    if (!fn || !ft)
        return GBM_ERR_BAD_ARG;
    const QString name = QString::fromUtf8(fn);
    // The directory is cut off first, so that a dot in it is not taken for an extension:
    // "/tmp.d/photo" has none.
    const QString base = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot < 0)
        return GBM_ERR_NOT_FOUND;
    const QString ext = base.mid(dot + 1).toUpper();
    for (int32_t i = 0; i < Types().size(); ++i)
        if (QString::fromLatin1(Types()[i]->type.extensions).split(u' ').contains(ext)) {
            *ft = i;
            return GBM_ERR_OK;
        }
    return GBM_ERR_NOT_FOUND;
}

GBM_ENTRY int32_t gbm_read_header(const char *fn, int32_t fd, int32_t ft, TGBMHeader *gbm, const char *opt)
{
    (void)fn;
    (void)opt; // no options are known; any are accepted
    const FileType *type = TypeAt(ft);
    if (!type || !gbm)
        return GBM_ERR_BAD_ARG;
    // The earlier image goes even if this read fails, so headers from before stop working either
    // way.
    Open().remove(fd);
    // No exception may leave an entry, as the caller is only promised a C interface.
    try {
        QByteArray bytes;
        if (const int32_t rc = ReadAll(fd, bytes))
            return rc;
        QImage image;
        if (const int32_t rc = Decode(*type, bytes, image))
            return rc;
        Decoded d = Deliverable(image);
        // The image decoded well, so a null one here means that memory ran out in the conversion.
        if (d.image.isNull())
            return GBM_ERR_MEM;
        d.serial = ++g_serial;
        // Reached only on success; after an error the caller's record is unchanged.
        std::memset(gbm, 0, sizeof *gbm);
        gbm->w = d.image.width();
        gbm->h = d.image.height();
        gbm->bpp = d.bpp;
        Private p;
        std::memcpy(p.mark, Mark, sizeof Mark);
        p.serial = d.serial;
        p.fd = fd;
        std::memcpy(gbm->priv, &p, sizeof p);
        Open().insert(fd, std::move(d));
        return GBM_ERR_OK;
    } catch (const std::bad_alloc &) {
        return GBM_ERR_MEM;
    }
}

GBM_ENTRY int32_t gbm_read_palette(int32_t fd, int32_t ft, TGBMHeader *gbm, TGBMPalette *palette)
{
    const Decoded *d = Lookup(fd, gbm);
    if (!d || !TypeAt(ft) || !palette)
        return GBM_ERR_BAD_ARG;
    std::memset(palette, 0, sizeof *palette);
    // A 24 bit image succeeds too, with a table of zeros.
    if (d->bpp <= 8)
        for (int i = 0; i < d->image.colorCount() && i < 256; ++i) {
            const QRgb c = d->image.color(i);
            palette->entries[i][0] = uint8_t(qRed(c));
            palette->entries[i][1] = uint8_t(qGreen(c));
            palette->entries[i][2] = uint8_t(qBlue(c));
        }
    return GBM_ERR_OK;
}

GBM_ENTRY int32_t gbm_read_data(int32_t fd, int32_t ft, TGBMHeader *gbm, uint8_t *data)
{
    const Decoded *d = Lookup(fd, gbm);
    if (!d || !TypeAt(ft) || !data)
        return GBM_ERR_BAD_ARG;
    const int w = d->image.width(), h = d->image.height(), bpp = d->bpp;
    // Bytes in a row, rounded up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 +
    // 31) / 32 = 8 words, 32 bytes. The caller's buffer must hold this times the height.
    const qint64 stride = (qint64(w) * bpp + 31) / 32 * 4;
    for (int r = 0; r < h; ++r) {
        uint8_t *dst = data + stride * r;
        // Clears the padding, and the pixel bytes that the 1 and 4 bit cases only OR into.
        std::memset(dst, 0, size_t(stride));
        // Qt keeps the top row first, the interface wants the bottom one first.
        const uchar *line = d->image.constScanLine(h - 1 - r);
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            // Pixel 10 goes to byte 1, bit 7 - 2 = 5.
            case 1: dst[x / 8] |= uint8_t((line[x] & 1) << (7 - x % 8)); break;
            case 4: dst[x / 2] |= uint8_t((line[x] & 0xF) << (x % 2 ? 0 : 4)); break;
            case 8: dst[x] = line[x]; break;
            default: {
                const QRgb c = reinterpret_cast<const QRgb *>(line)[x];
                dst[3 * x] = uint8_t(qBlue(c));
                dst[3 * x + 1] = uint8_t(qGreen(c));
                dst[3 * x + 2] = uint8_t(qRed(c));
            }
            }
        }
    }
    return GBM_ERR_OK;
}

GBM_ENTRY int32_t gbm_write(const char *, int32_t, int32_t, const TGBMHeader *, const TGBMPalette *,
                            const uint8_t *, const char *)
{
    return GBM_ERR_NOT_SUPP; // the library reads images only
}

// Returns constant texts that the caller must not free, and never null, even for an unknown code.
GBM_ENTRY const char *gbm_err(int32_t rc)
{
    switch (rc) {
    case GBM_ERR_OK: return "No error";
    case GBM_ERR_MEM: return "There is not enough memory to read the image";
    case GBM_ERR_NOT_SUPP: return "The image library cannot do this";
    case GBM_ERR_BAD_OPTION: return "An option given to the image library is not known";
    case GBM_ERR_NOT_FOUND: return "The image type cannot be told from the file name";
    case GBM_ERR_BAD_MAGIC: return "The image file is damaged, or is not of the type its name says";
    case GBM_ERR_BAD_SIZE: return "The image is too large to be read";
    case GBM_ERR_READ: return "The image file could not be opened or read";
    case GBM_ERR_WRITE: return "The image file could not be written";
    case GBM_ERR_BAD_ARG: return "The image library was called with a wrong argument";
    default: return "Unknown error of the image library";
    }
}
