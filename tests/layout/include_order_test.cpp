// The folders of src/ are floors: each may include the headers of the floors
// below it and of its own, never of one above. The order of the floors is kept
// in one place, the build's TAGORA_LAYERS list, which this test reads.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QStringList &Layers()
{
    static const QStringList layers = QString::fromUtf8(TAGORA_LAYERS).split(u',');
    return layers;
}

// Every include of a project header that names a floor above the file's own.
QStringList IncludesPointingUp()
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]+")"),
                                            QRegularExpression::MultilineOption);
    QStringList up;
    const QDir src(QStringLiteral(TAGORA_SOURCE_DIR "/src"));
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = src.relativeFilePath(path);
        const qsizetype floor = Layers().indexOf(relative.section(u'/', 0, 0));
        if (floor < 0)
            continue; // main.cpp stands above every floor
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            if (Layers().indexOf(match.captured(1)) > floor)
                up << relative + QStringLiteral(" -> ") + match.captured(0).trimmed();
        }
    }
    up.sort();
    return up;
}

} // namespace

TEST(Layout, EverySourceFolderIsAFloor)
{
    const QDir src(QStringLiteral(TAGORA_SOURCE_DIR "/src"));
    for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(Layers().contains(folder)) << folder.toStdString() << " is not in TAGORA_LAYERS";
}

TEST(Layout, NoIncludePointsUp)
{
    const QStringList up = IncludesPointingUp();
    EXPECT_TRUE(up.isEmpty()) << up.join(u'\n').toStdString();
}
