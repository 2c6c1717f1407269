/*
 * Loads a settings file into an ordered list of sections with key and value entries, answers reads
 * from that memory, and writes the whole file again after a change. Names and keys are compared
 * exactly, including case, and the first match wins. Typed reads and writes go through the same
 * stored text. Each write reaches the disk at once unless an update is open, in which case the
 * outermost EndUpdate writes once for all of them.
 */
#include "platform/profile.h"

#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/part_file.h"
#include "platform/text_codec.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName))
{
    // A missing file is an empty profile, and the first write creates it.
    if (!QFileInfo::exists(m_fileName))
        return;
    // A FIFO would wait for a writer and /dev/zero never ends.
    QByteArray data;
    if (!ReadWholeFile(m_fileName, data))
        throw EStreamError(QStringLiteral("Cannot open settings file %1").arg(m_fileName));
    Section *current = nullptr;
    for (const QByteArray &raw : data.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = DecodeLine(line);
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2);
            m_sections.append({name, {}});
            // Appending can move the sections in memory, so the pointer is taken anew after each
            // append.
            current = &m_sections.last();
            continue;
        }
        const int eq = text.indexOf(u'=');
        // Skips lines without "=", with nothing before it, or ahead of the first section. They are
        // not kept, so the next Flush writes the file without them. Only the first "=" divides:
        // "a=b=c" is key "a" with value "b=c", and blanks around either stay.
        if (eq <= 0 || !current)
            continue;
        current->entries.append({text.left(eq), text.mid(eq + 1)});
    }
}

const TIniFile::Section *TIniFile::Find(const QString &section) const
{
    for (const Section &s : m_sections)
        if (s.name == section)
            return &s;
    return nullptr;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    if (const Section *s = Find(section))
        for (const auto &e : s->entries)
            if (e.first == key)
                return e.second;
    return def;
}

// The default serves only for a missing section or key. "-12px" reads as -12, and "abc" as 0
// whatever def is.
int32_t TIniFile::ReadInteger(const QString &section, const QString &key, int32_t def) const
{
    const Section *s = Find(section);
    if (!s)
        return def;
    for (const auto &e : s->entries)
        if (e.first == key) {
            // The profile's own integer reading: leading blanks, a sign and
            // the digits that follow; a text without digits reads as 0.
            const QString t = e.second.trimmed();
            qsizetype i = 0;
            const bool negative = i < t.size() && t[i] == u'-';
            if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
                ++i;
            int64_t v = 0;
            // Stopping once v exceeds INT32_MAX keeps the int64_t from overflowing, however many
            // digits follow. "99999999999" stops after ten digits and is clamped to 2147483647.
            for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9' && v <= INT32_MAX; ++i)
                v = v * 10 + (t[i].unicode() - '0');
            v = negative ? -v : v;
            return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        }
    return def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // A stored text without digits, such as "yes", reads as false even when def is true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section *target = nullptr;
    for (Section &s : m_sections)
        if (s.name == section) {
            target = &s;
            break;
        }
    if (!target) {
        m_sections.append({section, {}});
        target = &m_sections.last();
    }
    // A replaced entry is removed and appended again, so it moves to the end of its section.
    for (qsizetype i = 0; i < target->entries.size(); ++i)
        if (target->entries[i].first == key) {
            target->entries.removeAt(i);
            break;
        }
    QString clean = value;
    // A line break inside a value would split it into two lines at the next load, so "a" and "b"
    // on two lines are stored as "ab".
    clean.remove(u'\r').remove(u'\n');
    target->entries.append({key, clean});
    if (m_updating > 0)
        m_unwritten = true;
    else
        Flush();
}

void TIniFile::EndUpdate()
{
    // With two nested updates the first call only lowers the count to 1, and the second writes if
    // something changed. A call without an open update does nothing. The flag is cleared before
    // Flush runs, so it stays cleared if Flush raises an error.
    if (m_updating > 0 && --m_updating == 0 && std::exchange(m_unwritten, false))
        Flush();
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::Keys(const QString &section) const
{
    QStringList keys;
    if (const Section *s = Find(section))
        for (const auto &e : s->entries)
            keys << e.first;
    return keys;
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

// Builds the full text in memory before touching the file. An entry Name with value "PDF file" in
// section Printer becomes "[Printer]", "Name=PDF file" and a blank line, which the constructor
// skips.
void TIniFile::Flush() const
{
    QByteArray out;
    for (const Section &s : m_sections) {
        out += '[' + s.name.toUtf8() + "]\n";
        for (const auto &e : s.entries)
            out += e.first.toUtf8() + '=' + e.second.toUtf8() + '\n';
        out += '\n';
    }
    if (QString cause; !WriteWholeFile(m_fileName, out, cause))
        throw EStreamError(QStringLiteral("Cannot write settings file %1: %2").arg(m_fileName, cause));
}
