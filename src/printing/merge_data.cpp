#include "printing/merge_data.h"

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/text_codec.h"

namespace MergeData {

namespace {

// The file is kept as it was read, once; the current record is found by its
// offset in it, so that walking N records reads each byte once instead of
// building every line up front or searching for line N from the start.
QString LoadedName;
QByteArray DataLines;
qsizetype NextLineStart = 0;  // offset of the line after the current record
QStringList RecordFields;     // untrimmed

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == 0x1A; }

// The line at NextLineStart, as far as text lines are kept; NextLineStart
// moves behind its line end.
QString TakeLine()
{
    const char *d = DataLines.constData();
    const qsizetype n = DataLines.size();
    const qsizetype start = NextLineStart;
    qsizetype end = start;
    while (end < n && !IsLineEnd(d[end]))
        ++end;
    NextLineStart = end;
    if (end < n) {
        ++NextLineStart;
        if (d[end] == '\r' && end + 1 < n && d[end + 1] == '\n')
            ++NextLineStart;
    }
    return DecodeShortLine(QByteArrayView(d + start, end - start));
}

void SplitRecord(const QString &line)
{
    bool quoting = false;
    QString field;
    for (QChar c : line) {
        if (c == u'"') {
            quoting = !quoting;
        } else if (c == FieldSeparator && !quoting) {
            RecordFields.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    if (!field.isEmpty())
        RecordFields.append(field);
}

bool IsBlank(QChar c) { return c.unicode() <= 32; }

} // namespace

void OpenDataFile(const QString &Name)
{
    if (Name != LoadedName) {
        QByteArray data;
        if (!ReadWholeFile(Name, data))
            throw EStreamError(QStringLiteral("Cannot read file %1").arg(Name));
        DataLines = std::move(data);
        LoadedName = Name;
    }
    FirstRecord();
}

void FirstRecord()
{
    NextLineStart = 0;
    NextRecord();
}

bool NextRecord()
{
    RecordFields.clear();
    if (NextLineStart >= DataLines.size())
        return false;
    SplitRecord(TakeLine());
    return true;
}

int32_t FieldCount()
{
    return int32_t(RecordFields.size());
}

QString GetField(int32_t I)
{
    if (I < 0 || I >= FieldCount())
        return QString();
    const QString &field = RecordFields[I];
    qsizetype first = 0, last = field.size();
    while (first < last && IsBlank(field[first]))
        ++first;
    while (last > first && IsBlank(field[last - 1]))
        --last;
    return field.sliced(first, last - first);
}

void FillFieldNames(const QString &Names, QStringList &List, bool FromData)
{
    List.clear();
    if (FromData) {
        for (int32_t i = 0; i < FieldCount(); ++i)
            List.append(GetField(i));
    } else if (!Names.isEmpty()) {
        List = Names.split(u';');
    }
}

void LoadFieldNames(const QString &FileName, const QString &Names, QStringList &List, bool FromData)
{
    List.clear();
    if (FromData)
        OpenDataFile(FileName);
    FillFieldNames(Names, List, FromData);
}

QString DataFileName()
{
    return LoadedName;
}

} // namespace MergeData
