#pragma once
// Sheet templates: named sheet layouts kept in the file Templates.dat of the
// current directory, one 109-byte record per template, no header:
//   0    1  name length in bytes, 0 to 40
//   1   40  name: code page 850, one byte a character, when it holds the
//           name (as files from the original platform have it), else UTF-8;
//           read as UTF-8 when valid, else as code page 850. Bytes behind
//           the name are zero
//   41  60  TopMargen, LeftMargen, HorizonSpace, VerticalSpace, LHeight,
//           Lwidth: 80-bit x87 extended, millimetres
//   101  8  HNumber, VNumber: 32-bit signed
// All numbers are little-endian.
//
// The page setup dialog keeps its templates as a QList<TtemplateObject> in
// the order of its sorted template list (whose first entry, the empty text,
// stands for no template), so that template i of the list is entry i + 1 of
// the combo box. Typical use:
//   show:   Templates = ReadTemplates(TemplatesFile); fill ComboBox1 with ""
//           and the names of Templates; ComboBox1->setCurrentText(TemplateName)
//   save:   name = FitTemplateName(answer of the input box); refuse an empty
//           name; GETVALUE; fill a TTemplateRec with name and the working
//           values; StoreTemplate(Templates, rec); fill ComboBox1 again;
//           WriteTemplates(TemplatesFile, Templates, cause); show text 3062
// Reading the values before storing keeps a failed conversion from leaving a
// template without values in the list.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>

constexpr const char *TemplatesFile = "Templates.dat";
constexpr qsizetype TemplateRecSize = 109;
constexpr qsizetype TemplateNameSize = 40; // bytes of the name field
constexpr qsizetype ExtendedSize = 10;

struct TTemplateRec
{
    QString Name; // at most 40 characters that fit the 40 bytes of the name field
    long double TopMargen = 0, LeftMargen = 0, HorizonSpace = 0, VerticalSpace = 0, LHeight = 0,
                Lwidth = 0;
    int32_t HNumber = 0, VNumber = 0;
};

// One template; the object of its entry in the template list.
struct TtemplateObject
{
    TTemplateRec TEMPLATE;
};

// The 10 bytes of the x87 extended form of V: 64-bit significand with its
// integer bit, then sign and 15-bit exponent.
QByteArray EncodeExtended(long double v);
// The value of 10 bytes of x87 extended form; NaN for the encodings that the
// x87 itself refuses (unnormals, pseudo-infinities and pseudo-NaNs).
long double DecodeExtended(QByteArrayView bytes);

// The 109 bytes of Rec; its name is cut with FitTemplateName.
QByteArray EncodeTemplateRec(const TTemplateRec &rec);
// Reads one record from exactly TemplateRecSize bytes. A name length above 40
// is taken as 40. False, leaving Rec alone, when the size is wrong or a length
// is not a finite number: such a record is damaged and no sheet layout.
bool DecodeTemplateRec(QByteArrayView bytes, TTemplateRec &rec);

// Name as a template can hold it and the file gives it back: its first 40
// characters, in code page 850 when it holds them; other names shortened
// until their UTF-8 form fits the 40 bytes of the name field.
QString FitTemplateName(const QString &name);
// The order of the template list: names without regard to case, names that
// differ only in case in character order.
bool TemplateNameLess(const QString &a, const QString &b);

// The templates of the file FileName (found without regard to case), sorted by
// TemplateNameLess; none when the file is missing or cannot be read. Only whole
// records are read, and damaged records are left out.
QList<TtemplateObject> ReadTemplates(const QString &fileName);
// Writes Templates in their order as the whole file FileName. The file is
// replaced only when every record has been written; on failure the previous
// file stays as it was, the result is false and Cause says why.
bool WriteTemplates(const QString &fileName, const QList<TtemplateObject> &templates, QString &cause);
// Stores Rec in Templates: replaces the template of the same name (exact,
// case-sensitive) or inserts it at its sorted place, under its name cut by
// FitTemplateName. Returns its index.
qsizetype StoreTemplate(QList<TtemplateObject> &templates, const TTemplateRec &rec);
