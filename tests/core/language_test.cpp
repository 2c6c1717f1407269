/*
 * Exercises loading of the language files, lookup by number, formatting, and translation of stored
 * texts and whole forms. Each test writes small language files into a scratch directory, loads
 * them through one helper and then compares what the lookups return. The loaded texts, the chosen
 * file name and the readme name are globals, so each load has to replace what the previous one
 * left. Where a load is meant to fail, the answer to its message box is queued beforehand and the
 * message shown is checked afterwards.
 */
#include "core/language.h"
#include "platform/application.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "platform/forms.h"

namespace {

// Loads the two files (either may be absent) the way start-up does.
void Load(ScratchDir &dir, const QByteArray *defaultFile, const QString &chosen,
          const QByteArray *chosenFile = nullptr)
{
    // A null pointer writes nothing, so a file already in the directory stays as the test has
    // prepared it.
    if (defaultFile)
        dir.Write(QStringLiteral("Tagora.LNG"), *defaultFile);
    if (chosenFile)
        dir.Write(chosen, *chosenFile);
    // The name has to be set first, as LoadLanguage takes no argument and reads the choice from
    // this global.
    LanguageFile = chosen;
    LoadLanguage();
}

// Mixes CR LF, LF, CR and 0x1A as line ends on purpose. The literal is split after the 0x1A
// because the digits of "23" would otherwise be read as part of the hex escape.
const QByteArray DefaultFile = "README=READ.ME\r\n"
                               "1=Default one\r\n"
                               "2=Default two\r\n"
                               "3=Default three\n"
                               "59=Delete\r"
                               "10=first\r\n"
                               "10=second\r\n"
                               "11 =blank before equals\r\n"
                               " 12=blank before id\r\n"
                               "   \r\n"
                               "   // a comment\r\n"
                               "20=two % signs %\r\n"
                               "21=no sign\r\n"
                               "22=value = with = signs\r\n"
                               "\x1A"
                               "23=after eof mark\r\n";

} // namespace

TEST(Language, LookupRules)
{
    ScratchDir dir;
    ModalScript script;
    const QByteArray chosen = "readme=LIESMICH\r\n1=Chosen one\r\n2=\r\n030=led by a zero\r\n-30=minus thirty\r\n";
    Load(dir, &DefaultFile, QStringLiteral("de.lng"), &chosen);

    const struct { int n; const char *text; } cases[] = {
        {1, "Chosen one"},       // the chosen file first
        {2, "Default two"},      // an empty value falls back
        {3, "Default three"},    // missing in the chosen file
        {10, "first"},           // the first matching line wins
        {11, ""},                // a blank before "=" makes the line unfindable
        {12, ""},                // so does a blank before the id
        {22, "value = with = signs"},
        {23, "after eof mark"},  // 0x1A ends a line like CR or LF
        {30, ""},                // a number is named as written, without a leading zero
        {-30, "minus thirty"},
        {9999, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetText(c.n), QString::fromUtf8(c.text)) << c.n;
    EXPECT_EQ(ReadMeFile, QStringLiteral("LIESMICH")); // key compared without regard to case
    // Blank and comment lines are dropped when the file is cleaned.
    for (const QString &line : DefaultTexts)
        EXPECT_FALSE(line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1String("//")));
}

TEST(Language, FormatAndTranslate)
{
    ScratchDir dir;
    ModalScript script;
    Load(dir, &DefaultFile, QStringLiteral("Tagora.LNG"));

    // Only the first percent sign is replaced; the second stays as text.
    EXPECT_EQ(FormatText(20, QStringLiteral("X")), QStringLiteral("two X signs %"));
    EXPECT_EQ(FormatText(21, QStringLiteral("X")), QStringLiteral("no sign"));
    // The full result would have 312 characters: 4 before the sign, 300 put in and 8 after it. It
    // is cut to 255.
    EXPECT_EQ(FormatText(20, QString(300, u'a')).size(), 255);

    // The doubled backslash stands for a backslash and a letter t in the text, not for a tab
    // character. The suffix starts there and is kept as it is.
    const struct { const char *stored; const char *shown; } cases[] = {
        {"%1", "Default one"},
        {"%59\\tCtrl+Del", "Delete\\tCtrl+Del"},
        {"%58\\tCtrl+Del", "\\tCtrl+Del"},   // a missing text with a suffix shows the suffix alone
        {"%9999", "** Unknown text ** (9999)"},
        {"%abc", "** Unknown text ** (abc)"},
        {"%", "** Unknown text ** ()"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TranslateText(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
}

TEST(Language, DefaultNameInSmallLettersMeansTheDefaultFile)
{
    ScratchDir dir;
    ModalScript script;
    Load(dir, &DefaultFile, QStringLiteral("tagora.lng"));
    // The name differs from the default one only in case, so no second set of texts is loaded and
    // the readme name comes from the default file.
    EXPECT_TRUE(Texts.isEmpty());
    EXPECT_EQ(ReadMeFile, QStringLiteral("READ.ME"));
}

TEST(Language, ChosenFileWithoutReadmeLeavesItEmpty)
{
    ScratchDir dir;
    ModalScript script;
    const QByteArray chosen = "1=x\r\n";
    Load(dir, &DefaultFile, QStringLiteral("fr.lng"), &chosen);
    // Unlike a numbered text, the readme name does not fall back to the default file, which does
    // have one here.
    EXPECT_EQ(ReadMeFile, QString());
}

// Goes from a missing chosen file, which still leaves the default texts usable, to a missing
// default file, which calls the terminate handler. The order matters, as the later steps take away
// the default file that the earlier ones need.
TEST(Language, MissingFilesAreReported)
{
    ScratchDir dir;
    ModalScript script;
    int terminated = 0;
    // Counts the calls so that the test can go on after a halt. The handler refers to a local
    // variable and must therefore be removed before the test returns.
    SetTerminateHandler([&] { ++terminated; });

    // Queued before the load, because the message comes up while LoadLanguage is still running.
    Modal::ExpectMessage(cmdOK);
    Load(dir, &DefaultFile, QStringLiteral("missing.lng"));
    EXPECT_EQ(Modal::MessagesShown().last(), QStringLiteral("Languagefile (missing.lng) not found, default loaded !"));
    EXPECT_EQ(ReadMeFile, QStringLiteral("READ.ME"));
    EXPECT_EQ(GetText(1), QStringLiteral("Default one"));
    EXPECT_EQ(terminated, 0);

    // A chosen file that is a pipe or a device is no language file: refused
    // at once, as a missing one is.
    for (const QString &name : {QStringLiteral("pipe.lng"), QStringLiteral("zero.lng")}) {
        // Opening a pipe that has no writer can block for good, so a loader that simply opened the
        // file might never come back.
        if (name.startsWith(u'p'))
            dir.MakeFifo(name);
        else
            dir.LinkToZero(name);
        Modal::ExpectMessage(cmdOK);
        Load(dir, &DefaultFile, name);
        EXPECT_EQ(Modal::MessagesShown().last(), QStringLiteral("Languagefile (%1) not found, default loaded !").arg(name));
        EXPECT_EQ(GetText(1), QStringLiteral("Default one"));
    }

    // The regular file from the loads above has to go before the link can take its name. The null
    // pointer passed to Load then keeps the link from being written to.
    QFile::remove(dir.Path(QStringLiteral("Tagora.LNG")));
    dir.LinkToZero(QStringLiteral("Tagora.LNG"));
    Modal::ExpectMessage(cmdOK);
    Load(dir, nullptr, QStringLiteral("Tagora.LNG"));
    EXPECT_EQ(Modal::MessagesShown().last(),
              QStringLiteral("Default languagefile (Tagora.LNG) not found, program halted !"));
    EXPECT_EQ(terminated, 1);
    // Starts the count again, so that the next check proves a call of its own.
    terminated = 0;

    // The same outcome is expected with no default file at all as with one that is a device.
    QFile::remove(dir.Path(QStringLiteral("Tagora.LNG")));
    Modal::ExpectMessage(cmdOK);
    Load(dir, nullptr, QStringLiteral("Tagora.LNG"));
    EXPECT_EQ(Modal::MessagesShown().last(),
              QStringLiteral("Default languagefile (Tagora.LNG) not found, program halted !"));
    EXPECT_EQ(terminated, 1);
    // Text 1 was loaded several times above, so this also shows that a failed load leaves no old
    // texts behind.
    EXPECT_EQ(TranslateText(QStringLiteral("%1")), QStringLiteral("** Unknown text ** (1)"));
    SetTerminateHandler({});
}

TEST(Language, BadFilesNeverBreakTheLookup)
{
    ScratchDir dir;
    ModalScript script;
    QByteArray binary;
    // The factor is odd, so the low byte runs through all 256 values, line ends and equals signs
    // among them. The bytes are the same on each run.
    for (int i = 0; i < 5000; ++i)
        binary.append(char((i * 7919) & 0xFF));
    QByteArray longLine = "1=" + QByteArray(1000, 'x') + "\r\n2=after\r\n";
    // The literal is split before the "e", which is a hex digit and would be taken into the
    // escape.
    QByteArray cp850 = "3=Gr\xE1\xE1" "e\r\n"; // code page 850 bytes are not UTF-8
    // The line end after the binary bytes makes "1=" start a line of its own; otherwise it would
    // hang on to whatever the garbage ends with.
    const QByteArray file = binary + "\r\n" + longLine + cp850;
    Load(dir, &file, QStringLiteral("Tagora.LNG"));
    // Two of those characters are the "1=" in front, which leaves 253 of the 1000 in the value.
    EXPECT_EQ(GetText(1).size(), 253); // the line keeps 255 characters
    EXPECT_EQ(GetText(2), QStringLiteral("after"));
    // The byte 0xE1 is the sharp s in code page 850, so the line was decoded by that page and not
    // as UTF-8.
    EXPECT_EQ(GetText(3), QStringLiteral("Gr\u00DF\u00DF" "e"));
}

// Builds a form whose captions are "%n" references, translates it once and checks each control.
// Every number used has a text in the file, so a caption left as a reference means that its kind
// of control was passed over.
TEST(Language, TranslateFormCoversEveryControlKind)
{
    ScratchDir dir;
    ModalScript script;
    const QByteArray file = "1=One\n2=Two\n3=Three\n4=Four\n5=Five\n6=Hint\n7=Page\n8=PageHint\n";
    Load(dir, &file, QStringLiteral("Tagora.LNG"));

    QWidget form;
    form.setWindowTitle(QStringLiteral("%1"));
    // In the item lists a semicolon parts the entries, and for notebook pages a bar parts the
    // caption from its hint: "%7|%8" is a page named by text 7 with text 8 as its tooltip.
    const ControlDef table[] = {
        {Ctl::Label, "Label1", nullptr, "%1", 0, 0, 50, 20},
        {Ctl::Button, "Button1", nullptr, "%2", 0, 30, 50, 20},
        {Ctl::CheckBox, "CheckBox1", nullptr, "%3", 0, 60, 50, 20},
        {Ctl::RadioGroup, "RadioGroup1", nullptr, "%4", 0, 90, 80, 80, "%1;%2;plain"},
        {Ctl::ComboBox, "ComboBox1", nullptr, "", 100, 0, 80, 20, "%5;plain"},
        {Ctl::GroupBox, "GroupBox1", nullptr, "%5", 100, 30, 80, 40},
        {Ctl::Panel, "Panel1", nullptr, "%3", 100, 80, 80, 40},
        {Ctl::TabbedNotebook, "Notebook1", nullptr, "", 200, 0, 100, 100, "%7|%8;%1|%2"},
        {Ctl::Edit, "Edit1", nullptr, "%1", 200, 120, 80, 20},
    };
    BuildControls(&form, table);
    // The tooltip and the menu are added after the controls are built, but before TranslateForm
    // runs, since it can only translate what the form already holds.
    Control<QPushButton>(&form, "Button1")->setToolTip(QStringLiteral("%6"));
    auto *menu = new QMenu(QStringLiteral("%2"), &form);
    QAction *entry = menu->addAction(QStringLiteral("%3\\tCtrl+Del"));

    TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("One"));
    EXPECT_EQ(Control<QLabel>(&form, "Label1")->text(), QStringLiteral("One"));
    EXPECT_EQ(Control<QPushButton>(&form, "Button1")->text(), QStringLiteral("Two"));
    EXPECT_EQ(Control<QPushButton>(&form, "Button1")->toolTip(), QStringLiteral("Hint"));
    EXPECT_EQ(Control<QCheckBox>(&form, "CheckBox1")->text(), QStringLiteral("Three"));
    auto *rg = Control<RadioGroup>(&form, "RadioGroup1");
    EXPECT_EQ(rg->title(), QStringLiteral("Four"));
    // An item without a percent sign passes through unchanged, next to translated ones in the same
    // list.
    EXPECT_EQ(rg->Items(), (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("plain")}));
    auto *cb = Control<QComboBox>(&form, "ComboBox1");
    EXPECT_EQ(cb->itemText(0), QStringLiteral("Five"));
    EXPECT_EQ(cb->itemText(1), QStringLiteral("plain"));
    EXPECT_EQ(Control<QGroupBox>(&form, "GroupBox1")->title(), QStringLiteral("Five"));
    EXPECT_EQ(Control<Panel>(&form, "Panel1")->Caption(), QStringLiteral("Three"));
    auto *nb = Control<QTabWidget>(&form, "Notebook1");
    EXPECT_EQ(nb->tabText(0), QStringLiteral("Page"));
    EXPECT_EQ(nb->tabToolTip(0), QStringLiteral("PageHint"));
    EXPECT_EQ(nb->tabText(1), QStringLiteral("One"));
    EXPECT_EQ(menu->title(), QStringLiteral("Two"));
    // Only the reference in front is replaced; the shortcut suffix survives.
    EXPECT_EQ(entry->text(), QStringLiteral("Three\\tCtrl+Del"));
    // Edits keep their stored text.
    EXPECT_EQ(Control<QLineEdit>(&form, "Edit1")->text(), QStringLiteral("%1"));
}
