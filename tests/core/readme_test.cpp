// The read-me that new users start from: the controls it names in quotes are
// named as the program shows them, and the run script says where it builds.
#include "test_support.h"

#include <QRegularExpression>
#include <QSet>

namespace {

QString SourceFile(const char *name)
{
    QFile f(QStringLiteral(TAGORA_SOURCE_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(Readme, NamesTheControlsAsTheProgramShowsThem)
{
    QFile lng(QStringLiteral(TAGORA_DATA_DIR "/Tagora.LNG"));
    ASSERT_TRUE(lng.open(QIODevice::ReadOnly));
    QSet<QString> words;
    for (const QString &line : QString::fromUtf8(lng.readAll()).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            words.insert(line.mid(eq + 1).trimmed().remove(u'&'));
    }
    // A quote may run on to the next line.
    const QString readme = SourceFile("README.md").replace(QRegularExpression(QStringLiteral(R"(\s*\n\s*)")), QStringLiteral(" "));
    ASSERT_FALSE(readme.isEmpty());
    QStringList quoted;
    for (auto m = QRegularExpression(QStringLiteral(R"re("([^"]+)")re")).globalMatch(readme); m.hasNext();)
        quoted << m.next().captured(1);
    // How a merge field is made, where its data file and names are chosen, where
    // a template is saved and which queue writes a PDF: named as the program shows them.
    for (const char *control : {"Merge field from the data file", "Choose file...", "Field names...",
                                "The first line holds the field names", "Save template...", "PDF file"}) {
        EXPECT_TRUE(quoted.contains(QLatin1String(control))) << control;
        EXPECT_TRUE(words.contains(QLatin1String(control))) << control;
    }
}

TEST(Readme, RunScriptSaysWhereItBuilds)
{
    const QString script = SourceFile("run.sh");
    const auto build = QRegularExpression(QStringLiteral(R"re(tagora_build "\$TAGORA_ROOT/([^"\s]+)")re")).match(script);
    ASSERT_TRUE(build.hasMatch());
    const QString folder = build.captured(1);
    // The comment at its head, the lines after "#!".
    QString head;
    for (const QString &line : script.split(u'\n').mid(1)) {
        if (!line.startsWith(u'#'))
            break;
        head += line + u' ';
    }
    EXPECT_TRUE(head.contains(QStringLiteral(" into %1 ").arg(folder))) << head.toStdString();
    EXPECT_TRUE(SourceFile("README.md").contains(folder));
}
