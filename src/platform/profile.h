#pragma once
// The settings profile: sections of named keys with text values, in a plain
// INI file. Keys stay in the order they were last written; every write goes to
// disk at once (a new file renamed over the old), so a refused write raises
// where it happens and never leaves half a file. Writes between BeginUpdate
// and EndUpdate go to disk together, once, at EndUpdate.
#include <QList>
#include <QPair>
#include <QString>

class TIniFile
{
public:
    // Reads the file when it exists; raises EStreamError when it exists but
    // cannot be read or is no regular file.
    explicit TIniFile(QString fileName);

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // The integer of the text; the default when the key is absent.
    int32_t ReadInteger(const QString &section, const QString &key, int32_t def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int32_t value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();

    const QString &FileName() const { return m_fileName; }
    QStringList Keys(const QString &section) const;
    QStringList Sections() const;

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section *Find(const QString &section) const;
    void Flush() const;

    QString m_fileName;
    QList<Section> m_sections;
    int m_updating = 0;
    bool m_unwritten = false;
};
