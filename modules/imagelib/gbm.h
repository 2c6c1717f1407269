#pragma once
// The interface of the image library: the records it exchanges with the
// program and its fourteen entries, which the program resolves by name after
// loading the library at run time. Plain C: the library and the program are
// built apart and meet only here.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One open image as the header read describes it: its size and depth, then
// bytes that belong to the library. The program passes copies of the whole
// record to the palette and data reads, so those bytes hold no address.
typedef struct
{
    int32_t w, h, bpp; // bpp: 1, 4, 8 or 24
    uint8_t priv[2000];
} TGBMHeader;

// The colour table: entries in the order red, green, blue. Images of 1, 4 and
// 8 bits use the first 2, 16 and 256 entries, those of 24 bits none.
typedef struct
{
    uint8_t entries[256][3];
} TGBMPalette;

// One file type: three texts that the library owns (short name, long name,
// and its file extensions in upper case without dots, separated by single
// blanks) and the depths it reads and writes.
typedef struct
{
    const char *short_name;
    const char *long_name;
    const char *extensions;
    int32_t flags;
} TGBMFileType;

// Open modes.
#define GBM_O_WRONLY 0x0001
#define GBM_O_RDWR 0x0002
#define GBM_O_RDONLY 0x0004
#define GBM_O_BINARY 0x8000

// File type flags: the depths a type can be read in, and written in.
#define GBM_FT_R1 0x0001
#define GBM_FT_R4 0x0002
#define GBM_FT_R8 0x0004
#define GBM_FT_R24 0x0008
#define GBM_FT_W1 0x0100
#define GBM_FT_W4 0x0200
#define GBM_FT_W8 0x0400
#define GBM_FT_W24 0x0800

// Error codes: 0 is success; gbm_err gives the text of every other.
#define GBM_ERR_OK 0
#define GBM_ERR_MEM 1
#define GBM_ERR_NOT_SUPP 2
#define GBM_ERR_BAD_OPTION 3
#define GBM_ERR_NOT_FOUND 4
#define GBM_ERR_BAD_MAGIC 5
#define GBM_ERR_BAD_SIZE 6
#define GBM_ERR_READ 7
#define GBM_ERR_WRITE 8
#define GBM_ERR_BAD_ARG 9

// The entries. Pixel rows as gbm_read_data delivers them: the bottom row
// first, each row padded to a whole number of 32-bit words, pixels of 1, 4
// and 8 bits as colour table indexes (the leftmost in the high bits of a
// byte), pixels of 24 bits as blue, green, red bytes.
typedef int32_t (*gbm_version_fn)(void);
typedef int32_t (*gbm_init_fn)(void);
typedef int32_t (*gbm_deinit_fn)(void);
typedef int32_t (*gbm_io_open_fn)(const char *fn, int32_t mode);   // a file handle, -1 on failure
typedef int32_t (*gbm_io_create_fn)(const char *fn, int32_t mode); // a file handle, -1 on failure
typedef int32_t (*gbm_io_close_fn)(int32_t fd);
typedef int32_t (*gbm_query_n_filetypes_fn)(int32_t *n);
typedef int32_t (*gbm_query_filetype_fn)(int32_t ft, TGBMFileType *gbmft);
// The file type from the name alone; the file is not opened.
typedef int32_t (*gbm_guess_filetype_fn)(const char *fn, int32_t *ft);
typedef int32_t (*gbm_read_header_fn)(const char *fn, int32_t fd, int32_t ft, TGBMHeader *gbm, const char *opt);
typedef int32_t (*gbm_read_palette_fn)(int32_t fd, int32_t ft, TGBMHeader *gbm, TGBMPalette *palette);
typedef int32_t (*gbm_read_data_fn)(int32_t fd, int32_t ft, TGBMHeader *gbm, uint8_t *data);
typedef int32_t (*gbm_write_fn)(const char *fn, int32_t fd, int32_t ft, const TGBMHeader *gbm,
                                const TGBMPalette *palette, const uint8_t *data, const char *opt);
typedef const char *(*gbm_err_fn)(int32_t rc);

#ifdef __cplusplus
}
#endif
