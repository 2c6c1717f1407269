/*
 * Converts sheet templates between memory and fixed-size records, and keeps the list of them in
 * order. Saving turns each template into a padded name, six extended lengths and two counts, joins
 * the records in memory and hands them over as one file. Loading walks the file in record-sized
 * steps, drops records that fail to decode and sorts the rest. Names pass through the same
 * shortening on encoding and on storing, so a name in the list compares equal to the one read back
 * later. Storing relies on a list that is already sorted.
 */
#include "printing/template_record.h"

#include "platform/files.h"
#include "platform/part_file.h"
#include "platform/stream.h"
#include "platform/text_codec.h"

#include <QBuffer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "templates keep their lengths as 80-bit extended values");

namespace {

constexpr int ExponentBias = 16383;
constexpr int MaxExponent = 0x7FFF;
constexpr uint64_t IntegerBit = uint64_t(1) << 63;
// A significand with exponent field E stands for significand * 2^(E - Bias - 63);
// exponent field 0 (denormals) scales as field 1.
constexpr int SignificandShift = ExponentBias + 63;

} // namespace

QByteArray EncodeExtended(long double v)
{
    uint64_t significand = 0;
    int exponent = 0;
    const long double a = std::fabs(v);
    if (std::isnan(v)) {
        significand = IntegerBit | (IntegerBit >> 1);
        exponent = MaxExponent;
    } else if (std::isinf(v)) {
        significand = IntegerBit;
        exponent = MaxExponent;
    } else if (a != 0) {
        int e = 0;
        const long double m = std::frexp(a, &e); // a = m * 2^e, m in [0.5, 1)
        // The format wants a significand in [1, 2) where frexp gives [0.5, 1), hence the e - 1.
        // For 1.0, m is 0.5 and e is 1, so the field is 16383 and the significand is 2^63, the
        // integer bit alone.
        exponent = e - 1 + ExponentBias;
        if (exponent > 0) {
            significand = uint64_t(std::ldexp(m, 64));
        } else {
            // Too small for a normal exponent: the value is scaled by the fixed power that
            // DecodeExtended undoes for field 0, which leaves the integer bit clear.
            exponent = 0;
            significand = uint64_t(std::ldexp(a, SignificandShift - 1));
        }
    }
    // signbit also sees the sign of a negative zero, which a comparison with 0 would lose.
    const uint16_t signExponent = uint16_t((std::signbit(v) ? 0x8000 : 0) | exponent);
    QByteArray bytes(ExtendedSize, Qt::Uninitialized);
    qToLittleEndian(significand, bytes.data());
    qToLittleEndian(signExponent, bytes.data() + 8);
    return bytes;
}

long double DecodeExtended(QByteArrayView bytes)
{
    if (bytes.size() != ExtendedSize)
        return std::numeric_limits<long double>::quiet_NaN();
    const auto significand = qFromLittleEndian<uint64_t>(bytes.data());
    const auto signExponent = qFromLittleEndian<uint16_t>(bytes.data() + 8);
    const int exponent = signExponent & MaxExponent;
    long double v;
    if (exponent == MaxExponent) {
        v = significand == IntegerBit ? std::numeric_limits<long double>::infinity()
                                      : std::numeric_limits<long double>::quiet_NaN();
    } else if (exponent == 0) {
        // Field 0 scales as field 1, so the power is 1 - SignificandShift and not 0 -
        // SignificandShift. A significand of 0 gives zero here.
        v = std::ldexp(static_cast<long double>(significand), 1 - SignificandShift);
    } else if (!(significand & IntegerBit)) {
        v = std::numeric_limits<long double>::quiet_NaN();
    } else {
        v = std::ldexp(static_cast<long double>(significand), exponent - SignificandShift);
    }
    return (signExponent & 0x8000) ? -v : v;
}

namespace {

// The bytes of a name in its field. A name that code page 850 holds takes one
// byte a character, as in the files of the original platform, unless those
// bytes would read back as UTF-8 of other characters; any other name is
// UTF-8, cut at a character boundary to fit the field.
QByteArray NameBytes(const QString &name)
{
    QString s = LeftCharacters(name, TemplateNameSize);
    if (FitsCp850(s)) {
        const QByteArray cp850 = EncodeCp850(s);
        if (DecodeLine(cp850) == s)
            return cp850;
    }
    QByteArray utf8 = EncodeUtf8(s);
    // Dropping one character at a time never splits a multi-byte sequence. Forty characters of 3
    // bytes each take 120 bytes and shrink to 13 characters, 39 bytes.
    while (utf8.size() > TemplateNameSize) {
        s = LeftCharacters(s, CharacterCount(s) - 1);
        utf8 = EncodeUtf8(s);
    }
    return utf8;
}

} // namespace

QByteArray EncodeTemplateRec(const TTemplateRec &rec)
{
    QByteArray name = NameBytes(rec.Name);
    const auto nameLength = uint8_t(name.size());
    // The length is taken before this padding. NameBytes gives at most 40 bytes, so the count
    // added is never negative.
    name.append(TemplateNameSize - name.size(), '\0');

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Stream s(buffer);
    s.WriteByte(nameLength);
    s.WriteBytes(name);
    for (long double v : {rec.TopMargen, rec.LeftMargen, rec.HorizonSpace, rec.VerticalSpace,
                          rec.LHeight, rec.Lwidth})
        s.WriteBytes(EncodeExtended(v));
    s.WriteInt32(rec.HNumber);
    s.WriteInt32(rec.VNumber);
    return bytes;
}

bool DecodeTemplateRec(QByteArrayView bytes, TTemplateRec &rec)
{
    if (bytes.size() != TemplateRecSize)
        return false;
    QByteArray data = bytes.toByteArray();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Stream s(buffer);

    // Filled apart from the caller's record, because a later length can still turn out not to be
    // finite.
    TTemplateRec r;
    const int nameLength = std::min<int>(s.ReadByte(), TemplateNameSize);
    // The whole field is read before it is cut to the name, so that the stream stands at the first
    // length whatever the name's size.
    r.Name = DecodeLine(s.ReadBytes(TemplateNameSize).left(nameLength));
    for (long double *v : {&r.TopMargen, &r.LeftMargen, &r.HorizonSpace, &r.VerticalSpace,
                           &r.LHeight, &r.Lwidth}) {
        *v = DecodeExtended(s.ReadBytes(ExtendedSize));
        if (!std::isfinite(*v))
            return false;
    }
    r.HNumber = s.ReadInt32();
    r.VNumber = s.ReadInt32();
    rec = r;
    return true;
}

QString FitTemplateName(const QString &name) { return DecodeLine(NameBytes(name)); }

bool TemplateNameLess(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    // The second comparison gives "Foo" and "foo" a fixed order, so two names tie only when they
    // are identical.
    return c != 0 ? c < 0 : a < b;
}

namespace {

bool ObjectLess(const TtemplateObject &a, const TtemplateObject &b)
{
    return TemplateNameLess(a.TEMPLATE.Name, b.TEMPLATE.Name);
}

} // namespace

QList<TtemplateObject> ReadTemplates(const QString &fileName)
{
    QList<TtemplateObject> templates;
    QByteArray data;
    if (!ReadWholeFile(fileName, data))
        return templates;
    const QByteArrayView view(data);
    // The step is fixed, so a damaged record does not shift the ones behind it. A file of 250
    // bytes yields two records and its last 32 bytes are ignored.
    for (qsizetype pos = 0; pos + TemplateRecSize <= view.size(); pos += TemplateRecSize) {
        TtemplateObject t;
        if (DecodeTemplateRec(view.sliced(pos, TemplateRecSize), t.TEMPLATE))
            templates.append(t);
    }
    // Stable, so records with the same name keep their order in the file.
    std::stable_sort(templates.begin(), templates.end(), ObjectLess);
    return templates;
}

bool WriteTemplates(const QString &fileName, const QList<TtemplateObject> &templates, QString &cause)
{
    QByteArray bytes;
    for (const TtemplateObject &t : templates)
        bytes += EncodeTemplateRec(t.TEMPLATE);
    return WriteWholeFile(FindFileNoCase(fileName), bytes, cause);
}

qsizetype StoreTemplate(QList<TtemplateObject> &templates, const TTemplateRec &rec)
{
    TtemplateObject t{rec};
    // Cut before the search, since the list holds cut names: a longer name must replace the
    // template it is shortened to.
    t.TEMPLATE.Name = FitTemplateName(rec.Name); // the name that the file gives back
    for (qsizetype i = 0; i < templates.size(); ++i)
        if (templates[i].TEMPLATE.Name == t.TEMPLATE.Name) {
            // The name is unchanged, so replacing in place keeps the list sorted.
            templates[i] = t;
            return i;
        }
    // The binary search needs the list in ObjectLess order, as ReadTemplates returns it.
    const auto place = std::upper_bound(templates.begin(), templates.end(), t, ObjectLess);
    const qsizetype index = place - templates.begin();
    templates.insert(index, t);
    return index;
}
