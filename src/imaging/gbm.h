#pragma once
// The binding to the image library. Creating a TGBM loads the library from
// the program's own folder and initialises it; freeing it unloads it. Through
// it the program learns which file types the library reads and reads an
// image file of any of them into a bitmap: the image comes from the library
// into memory, is rebuilt there as an OS/2 bitmap file, and the bitmap loads
// itself from that.
#include "imagelib/gbm.h"
#include "platform/module.h"

#include <QString>
#include <cstdint>
#include <exception>

class QIODevice;
class TBitmap;

class TGBM
{
public:
    // Raises Exception when the library cannot be loaded or lacks an entry.
    TGBM();
    ~TGBM();
    TGBM(const TGBM &) = delete;
    TGBM &operator=(const TGBM &) = delete;

    int32_t QueryNFileTypes();
    void QueryFileType(int32_t ft, QString &shortName, QString &longName, QString &extensions,
                       int32_t &flags);
    int32_t GuessFileType(const QString &fileName);
    int32_t IoOpen(const QString &fileName);
    void IoClose(int32_t fd);
    TGBMHeader ReadHeader(const QString &fileName, int32_t fd, int32_t ft, const QString &options);
    TGBMPalette ReadPalette(int32_t fd, int32_t ft, TGBMHeader header);
    void ReadData(int32_t fd, int32_t ft, TGBMHeader header, uint8_t *data);
    // Raises Exception with the language's text for a code other than 0.
    void CheckError(int32_t rc);
    // What the user is told of an error code: the language's text for it.
    static QString LibraryErrorText(int32_t rc);
    // The size of the pixel rows of an image: whole 32-bit words per row.
    static int64_t DataSize(const TGBMHeader &header);

    // Reads the image file into Bitmap; a failure raises Exception with a
    // message that names the file, and Bitmap keeps the picture it had.
    void ReadBitmap(const QString &fileName, TBitmap &bitmap);
    // The same, with every failure shown in a message box.
    void LoadBitmap(const QString &fileName, TBitmap &bitmap);
    // The in-memory bitmap file of an image read: a 30-byte header, a colour
    // table of 256 entries and the pixel rows, written from the start of
    // Stream, which is left at its start.
    static void BuildBmpStream(QIODevice &stream, const TGBMHeader &header, const TGBMPalette &palette,
                               const uint8_t *data);

    // Where the library is loaded from: the program's folder, unless a test
    // names another file.
    static QString ModulePath();
    static QString ModuleOverride;

    HMODULE ModuleHandle = nullptr;

private:
    gbm_version_fn gbm_version = nullptr;
    gbm_init_fn gbm_init = nullptr;
    gbm_deinit_fn gbm_deinit = nullptr;
    gbm_io_open_fn gbm_io_open = nullptr;
    gbm_io_close_fn gbm_io_close = nullptr;
    gbm_query_n_filetypes_fn gbm_query_n_filetypes = nullptr;
    gbm_query_filetype_fn gbm_query_filetype = nullptr;
    gbm_guess_filetype_fn gbm_guess_filetype = nullptr;
    gbm_read_header_fn gbm_read_header = nullptr;
    gbm_err_fn gbm_err = nullptr;
    gbm_read_palette_fn gbm_read_palette = nullptr;
    gbm_read_data_fn gbm_read_data = nullptr;
    gbm_write_fn gbm_write = nullptr;
    gbm_io_create_fn gbm_io_create = nullptr;
};

// What is said of a picture that the bitmap, reading BMP files without the
// library, could not read from FileName: too large, or not readable at all.
QString BmpOnlyFailure(const std::exception &e, const QString &fileName);
