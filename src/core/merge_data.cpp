#include "core/merge_data.h"

#include "core/language.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/text_codec.h"

#include <QFile>

#include <algorithm>
#include <sys/stat.h>

namespace MergeData {

namespace {

// The file is kept as it was read; the current record is found by its
// offset in it, so that walking N records reads each byte once instead of
// building every line up front or searching for line N from the start.
QString LoadedName;
QByteArray DataLines;
qsizetype NextLineStart = 0;  // offset of the line after the current record
bool OnRecord = false;
QStringList RecordFields;     // untrimmed

// What tells that a file changed since it was read: a file saved again has
// another size or modification time, one put in its place another inode.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};
FileStamp LoadedStamp;

// The stamp of the file Name as it is now; stat() does not open the file, so
// a FIFO cannot block it. A name that is not there has no stamp (size -1).
FileStamp StampOf(const QString &name)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(FindFileNoCase(name)).constData(), &st) == 0) {
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.modified = st.st_mtim;
    }
    return stamp;
}

bool IsBlank(QChar c) { return c.unicode() <= 32; }
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

// The line at NextLineStart, whole; NextLineStart moves behind its line end.
QByteArrayView TakeLine()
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
    return QByteArrayView(d + start, end - start);
}

void SplitRecord(QByteArrayView bytes)
{
    const QString line = DecodeLine(QByteArray::fromRawData(bytes.data(), bytes.size()));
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

} // namespace

void OpenDataFile(const QString &Name)
{
    // The empty name has no stamp: with nothing loaded it is that file, without records.
    const FileStamp stamp = StampOf(Name);
    if (Name != LoadedName || !(stamp == LoadedStamp)) {
        QByteArray data;
        if (!ReadWholeFile(Name, data)) {
            if (Name == LoadedName) {
                LoadedName.clear();
                LoadedStamp = FileStamp();
                DataLines.clear();
                FirstRecord();
            }
            throw EStreamError(FormatMessage(3106, Name));
        }
        // A file with a byte order mark is decoded here, whole, so that its
        // records are walked as UTF-8 lines; "Unicode text" is UTF-16.
        DataLines = DecodeByteOrderMark(data);
        LoadedName = Name;
        // Taken before the read: a change while reading shows at the next open.
        LoadedStamp = stamp;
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
    while (NextLineStart < DataLines.size()) {
        const QByteArrayView line = TakeLine();
        if (std::all_of(line.begin(), line.end(), IsBlankByte))
            continue;
        SplitRecord(line);
        return OnRecord = true;
    }
    return OnRecord = false;
}

bool HasRecord()
{
    return OnRecord;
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
