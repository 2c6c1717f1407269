// Every text number the program asks for must be in the shipped language file.
#include "core/language.h"
#include "test_support.h"

#include <QDirIterator>
#include <QRegularExpression>

// Collects the keys of the language file, then scans the sources for numbers written out as
// digits. A number worked out at run time is not seen by this search.
TEST(LanguageFile, HoldsEveryTextNumberTheCodeUses)
{
    QByteArray data;
    QFile lng(QStringLiteral(TAGORA_DATA_DIR "/Tagora.LNG"));
    ASSERT_TRUE(lng.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(lng.readAll());
    QSet<QString> known;
    QStringList twice; // a number given two texts shows only one of them
    for (const QString &line : text.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        // A key with an empty value is not counted as known, so a use of it is reported as
        // missing.
        if (eq > 0 && !line.mid(eq + 1).trimmed().isEmpty()) {
            if (known.contains(line.left(eq)))
                twice << line.left(eq);
            known.insert(line.left(eq));
        }
    }
    EXPECT_TRUE(twice.isEmpty()) << twice.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(known.contains(QStringLiteral("README")));
    EXPECT_TRUE(known.contains(QStringLiteral("language")));

    // Text numbers appear as GetText(n), FormatText(n, ...), FormatMessage(n, ...), PlatformText(n), PlatformTextOr(n, ...) and "%n" references.
    const QRegularExpression uses(QStringLiteral(R"((?:GetText|FormatText|FormatMessage|PlatformText|PlatformTextOr)\((\d+)|["|;]%(\d+)(?=[\\";|]))"));
    // The closing separator of a "%n" reference is only looked at, not consumed, so in "%7|%8" the
    // bar that ends the first match can begin the second.
    QStringList missing;
    QDirIterator it(QStringLiteral(TAGORA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    int found = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString src = QString::fromUtf8(f.readAll());
        for (auto m = uses.globalMatch(src); m.hasNext();) {
            const auto match = m.next();
            // One group belongs to the calls and the other to the "%n" form; a match fills one of
            // them.
            const QString n = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            ++found;
            if (!known.contains(n))
                missing << QStringLiteral("%1 (%2)").arg(n, QFileInfo(f.fileName()).fileName());
        }
    }
    // Guards against an empty pass: with a wrong directory or a broken pattern nothing would be
    // found and nothing would be missing.
    EXPECT_GT(found, 40);
    // The entries carry the file name, so a number is listed once for each file name that uses it.
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}
