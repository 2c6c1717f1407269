/*
 * Checks what the Info menu opens: the About box, the read-me viewer and the home page. The two
 * dialogs are modal, so a test first registers a check with Modal and then triggers the menu
 * entry; the check runs while the dialog is open, inspects it and closes it. Each test writes the
 * files it needs into its window's own folder. For the home page, HomePage replaces the program
 * starter, so that the browser call is recorded and nothing is launched.
 */
#include "mainwindow/about_box.h"
#include "mainwindow/readme_viewer.h"
#include "platform/child_program.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "platform/user_profile.h"
#include "window_support.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <map>

namespace {

// Runs the Info menu entry Name with Check handling the dialog it opens.
template <typename Form>
void RunEntry(Window &w, const char *name, std::function<void(Form &)> check)
{
    // The callback runs inside trigger() below, so capturing locals by reference is fine. If the
    // dialog has another type, ASSERT_NE leaves only the callback, the check is skipped, and ran
    // stays false to fail the test here too.
    bool ran = false;
    Modal::ExpectDialog([&](QDialog &d) {
        auto *form = qobject_cast<Form *>(&d);
        ASSERT_NE(form, nullptr) << d.objectName().toStdString();
        ran = true;
        check(*form);
    });
    w.form->MenuEntry(QLatin1String(name))->trigger();
    EXPECT_TRUE(ran);
}

void RunViewer(Window &w, std::function<void(TForm8 &)> check) { RunEntry<TForm8>(w, "MenuItem22", std::move(check)); }

// Asks whether the widget would show once its window does, so the answer depends on the widget's
// own hiding and not on the state of the dialog.
bool Shown(QWidget *w) { return w->isVisibleTo(w->window()); }

// What the viewer shows: the memo's text, or "<missing>" for the missing-file
// notice; and the toggle's caption, or "<none>" when it is hidden.
QString ShownText(TForm8 &v)
{
    // Exactly one of memo and notice may show. Every caller gets this check along with the text.
    EXPECT_NE(Shown(v.Memo1), Shown(v.Label1));
    return Shown(v.Memo1) ? v.Memo1->toPlainText() : QStringLiteral("<missing>");
}

QString Toggle(TForm8 &v) { return Shown(v.Button1) ? v.Button1->text() : QStringLiteral("<none>"); }

// A language's read-me set for the test; a new window sets it again.
struct ReadMeChoice
{
    // Must be declared after the Window, whose construction would otherwise overwrite the name.
    explicit ReadMeChoice(const QString &name) { ReadMeFile = name; }
    ~ReadMeChoice() { ReadMeFile = DefaultReadMeFile; }
};

} // namespace

// --- About box --------------------------------------------------------------

TEST(AboutBox, ShowsTheVersionAndFixedTextsInEveryLanguage)
{
    QStringList seen;
    for (const char *language : {"Tagora.LNG", "Deutsch.lng"}) {
        Window w;
        // The file translates the title, the read-me entry and the OK caption ("Gut"), yet the box
        // must come out the same, with "&Ok" on its button. That shows its texts do not come from
        // the language file.
        w.dir.Write(QStringLiteral("Deutsch.lng"), "language=Deutsch\n250=Über\n253=Liesmich\n100000=Gut\n");
        LanguageFile = QLatin1String(language);
        LoadLanguage();
        RunEntry<TAboutBox1>(w, "MenuItem16", [&](TAboutBox1 &box) {
            EXPECT_EQ(AboutBox1, &box);
            EXPECT_EQ(box.size(), QSize(392, 332));
            EXPECT_EQ(box.Version->text(), QStringLiteral("Version 2.00\u00DF"));
            EXPECT_EQ(box.OkButton->text(), QStringLiteral("&Ok"));
            EXPECT_EQ(box.OkButton->toolTip(), QStringLiteral("Click here to accept"));
            EXPECT_TRUE(box.OkButton->isDefault());
            seen << box.windowTitle() + u'|' + box.Version->text() + u'|' + box.Copyright->text();

            // White behind the texts; the picture drawn in its place.
            const QImage shot = box.grab().toImage();
            // Four pixels inside the panel's corner, clear of its border.
            EXPECT_EQ(shot.pixel(box.Panel1->geometry().topLeft() + QPoint(4, 4)), qRgb(255, 255, 255));
            // The picture's geometry is relative to Panel1, while the screenshot is relative to
            // the box, hence the shift by the panel's position.
            const QRect picture = box.Image3->geometry().translated(box.Panel1->pos());
            int inked = 0;
            for (int y = picture.top(); y <= picture.bottom(); ++y)
                for (int x = picture.left(); x <= picture.right(); ++x)
                    inked += shot.pixel(x, y) != qRgb(255, 255, 255);
            // A tenth of the area must differ from white, which an empty or missing picture would
            // not reach. The loops include right() and bottom() because QRect counts these as its
            // last pixels.
            EXPECT_GT(inked, picture.width() * picture.height() / 10);

            box.OkButton->click();
            EXPECT_FALSE(box.isVisible());
            EXPECT_EQ(box.result(), cmdOK);
        });
        // The global pointer is valid only while the box is open.
        EXPECT_EQ(AboutBox1, nullptr);
        LanguageFile = DefaultLanguageFile;
    }
    // Stops here if a box did not open, since seen[1] would then be out of range.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_TRUE(seen[0].startsWith(QLatin1String("About|")));
}

TEST(AboutBox, InfoMenuTitleRunsItOnlyWhenItsActionIsTriggered)
{
    Window w;
    QMenu *info = w.form->SubMenu(QStringLiteral("MenuItem13"));
    ASSERT_NE(info, nullptr);
    // Opening the menu shows its entries and nothing else (the script allows no dialog).
    info->popup(QPoint(0, 0));
    EXPECT_TRUE(info->isVisible());
    info->hide();
    QStringList entries;
    for (QAction *a : info->actions())
        entries << a->objectName() + u'=' + a->text();
    // The order counts as well as the texts: read-me, About, home page.
    EXPECT_EQ(entries, QStringList({QStringLiteral("MenuItem22=") + GetText(253),
                                    QStringLiteral("MenuItem16=") + GetText(250),
                                    QStringLiteral("MenuItem37=") + GetText(254)}));
    bool ran = false;
    // Closes whatever dialog comes up, even one of the wrong type, so that a failure cannot leave
    // the test waiting in it.
    Modal::ExpectDialog([&](QDialog &d) {
        ran = qobject_cast<TAboutBox1 *>(&d) != nullptr;
        d.done(cmdOK);
    });
    // The menu's title is an action of its own. Triggering it runs the About box, while opening
    // the menu above must not.
    info->menuAction()->trigger();
    EXPECT_TRUE(ran);
}

// --- Read-me viewer ------------------------------------------------------------

TEST(ReadMeViewer, OpensWithTheLanguagesFileOrTheGeneralOne)
{
    // Keyed by the exact name on disk. The map is case-sensitive, so both spellings of the general
    // file need an entry.
    const std::map<QString, QByteArray> content = {
        {QStringLiteral("READ.ME"), "general"}, {QStringLiteral("read.me"), "general"},
        {QStringLiteral("Liesmich.txt"), "german"}};
    // readMe is the name the language gives, files are those present in the folder, and toggle is
    // the text number of the button's caption, with 0 for a hidden button. The toggle shows only
    // when the language's file differs from the general one and was found.
    const struct { const char *readMe; QStringList files; const char *shown; int toggle; } cases[] = {
        {"READ.ME", {"READ.ME"}, "general", 0},
        {"read.Me", {"READ.ME"}, "general", 0},             // any case: the general file, no toggle
        {"READ.ME", {"read.me"}, "general", 0},             // found on disk whatever its case
        {"LIESMICH.TXT", {"READ.ME", "Liesmich.txt"}, "german", 6003},
        {"LIESMICH.TXT", {"READ.ME"}, "<missing>", 0},      // the language's file is missing
        {"READ.ME", {}, "<missing>", 0},
        {"", {"READ.ME"}, "<missing>", 0},                  // a language without README
    };
    for (const auto &c : cases) {
        Window w;
        for (const QString &f : c.files)
            w.dir.Write(f, content.at(f));
        ReadMeChoice choice(QLatin1String(c.readMe));
        RunViewer(w, [&](TForm8 &v) {
            EXPECT_EQ(Form8, &v);
            EXPECT_EQ(v.windowTitle(), GetText(6000));
            EXPECT_EQ(v.BitBtn1->text(), GetText(100000));
            EXPECT_EQ(v.Label1->text(), GetText(6001));
            EXPECT_EQ(ShownText(v), QLatin1String(c.shown)) << c.readMe;
            EXPECT_EQ(Toggle(v), c.toggle ? GetText(c.toggle) : QStringLiteral("<none>")) << c.readMe;
            v.BitBtn1->click();
            EXPECT_EQ(v.result(), cmdOK);
        });
        // As with the About box, the global pointer must be cleared once the viewer has closed.
        EXPECT_EQ(Form8, nullptr);
    }
}

TEST(ReadMeViewer, ToggleSwitchesBetweenTheTwoFiles)
{
    Window w;
    w.dir.Write(QStringLiteral("READ.ME"), "general");
    // Written in lower case while the language names it in capitals, so the file has to be found
    // regardless of case.
    w.dir.Write(QStringLiteral("liesmich.txt"), "german");
    ReadMeChoice choice(QStringLiteral("LIESMICH.TXT"));
    RunViewer(w, [&](TForm8 &v) {
        EXPECT_EQ(ShownText(v) + u'|' + Toggle(v), QStringLiteral("german|") + GetText(6003));
        v.Button1->click();
        EXPECT_TRUE(v.isVisible()); // the toggle does not close the viewer
        // The caption changes with the file: text 6003 while the language's file shows, 6002 while
        // the general one does.
        EXPECT_EQ(ShownText(v) + u'|' + Toggle(v), QStringLiteral("general|") + GetText(6002));
        v.Button1->click();
        EXPECT_EQ(ShownText(v) + u'|' + Toggle(v), QStringLiteral("german|") + GetText(6003));
        v.done(cmdOK);
    });
}

TEST(ReadMeViewer, SwitchingToAMissingGeneralFileLeavesNoWayBack)
{
    Window w;
    w.dir.Write(QStringLiteral("LIESMICH.TXT"), "german");
    ReadMeChoice choice(QStringLiteral("LIESMICH.TXT"));
    RunViewer(w, [&](TForm8 &v) {
        EXPECT_EQ(ShownText(v), QStringLiteral("german"));
        // The general file does not exist. The notice replaces the text and the toggle disappears,
        // so "german" cannot be reached again in this viewer.
        v.Button1->click();
        EXPECT_EQ(ShownText(v) + u'|' + Toggle(v), QStringLiteral("<missing>|<none>"));
        EXPECT_EQ(v.Label1->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        v.done(cmdOK);
    });
}

TEST(ReadMeViewer, ReadsLinesOfEitherEndingAndEitherCodePageWhole)
{
    Window w;
    const QByteArray longLine(300, 'x');
    // Mixes "\r\n", "\n" and a lone "\r" as line ends, and two encodings. The bytes 81 E1 are not
    // valid UTF-8 and are read from the DOS code page as "üß", while C3 84 on the next line is
    // UTF-8 for "Ä", so one choice for the whole file would spoil one of them. The literal is
    // split before "e" because the compiler would take that letter as part of the hex escape. The
    // closing 1A, the DOS end-of-file mark, must not show, nor may the last line end add an empty
    // line.
    w.dir.Write(QStringLiteral("READ.ME"),
                "one\r\ntwo\nthree\rGr\x81\xE1" "e\r\n\xC3\x84pfel\n" + longLine + "\r\n\x1A");
    RunViewer(w, [&](TForm8 &v) {
        EXPECT_EQ(ShownText(v), QStringLiteral("one\ntwo\nthree\nGr\u00FC\u00DFe\n\u00C4pfel\n") +
                                    QString::fromLatin1(longLine));
        EXPECT_TRUE(v.Memo1->isReadOnly());
        v.done(cmdOK);
    });
}

TEST(ReadMeViewer, AFolderInPlaceOfTheFileCountsAsMissing)
{
    Window w;
    // The name exists on disk, so a mere test for existence would take the folder for the file.
    QDir().mkdir(w.dir.Path(QStringLiteral("READ.ME")));
    RunViewer(w, [&](TForm8 &v) {
        EXPECT_EQ(ShownText(v), QStringLiteral("<missing>"));
        v.done(cmdOK);
    });
}

TEST(ReadMeViewer, TextFillsTheWindowAboveTheButtonStrip)
{
    Window w;
    w.dir.Write(QStringLiteral("READ.ME"), "general");
    RunViewer(w, [&](TForm8 &v) {
        const struct { int width, height; } sizes[] = {{392, 268}, {600, 450}, {300, 200}};
        // Grows the window and then shrinks it below its first size, so the layout has to follow
        // both ways.
        for (const auto &s : sizes) {
            v.resize(s.width, s.height);
            EXPECT_EQ(v.Memo1->geometry(), QRect(0, 0, s.width, s.height - 36));
            EXPECT_EQ(v.Panel1->geometry(), QRect(0, s.height - 36, s.width, 36));
            EXPECT_EQ(v.Button1->geometry().left(), 3);
            // QRect::right() is the last pixel inside. At a width of 392 that is 388, which leaves
            // pixels 389 to 391 free: the same 3 pixels as on the left.
            EXPECT_EQ(v.BitBtn1->geometry().right(), s.width - 4);
        }
        v.done(cmdOK);
    });
}

TEST(ReadMeViewer, ShowsTheShippedReadMe)
{
    Window w;
    QFile::copy(QStringLiteral(TAGORA_DATA_DIR "/READ.ME"), w.dir.Path(QStringLiteral("READ.ME")));
    RunViewer(w, [&](TForm8 &v) {
        EXPECT_TRUE(ShownText(v).startsWith(QLatin1String("Tagora 2.00")));
        EXPECT_EQ(Toggle(v), QStringLiteral("<none>")); // the shipped language names READ.ME itself
        v.done(cmdOK);
    });
}

// --- Home page --------------------------------------------------------------------

namespace {

// The home page entry with the browser start recorded instead of made.
struct HomePage : Window
{
    QStringList started;
    bool startable = true;
    // Read by the member initializer, that is, before the constructor body replaces PATH.
    QByteArray oldPath = qgetenv("PATH");
    HomePage()
    {
        SetUserProfileFile(dir.Path(QStringLiteral("user.ini")));
        // This folder does not exist until a test creates it, so an opener installed on the
        // machine cannot be found.
        qputenv("PATH", dir.Path(QStringLiteral("bin")).toLocal8Bit()); // no desktop opener
        SetChildProgramStarter([this](const QString &program, const QStringList &arguments) {
            // Recorded as the program, a bar, and the arguments joined by bars, so one bar in the
            // expected string means one argument.
            started << program + u'|' + arguments.join(QStringLiteral("|"));
            return startable;
        });
    }
    ~HomePage()
    {
        // The starter holds a pointer to this object and must be removed before the object goes.
        SetChildProgramStarter({});
        SetUserProfileFile(QString());
        qputenv("PATH", oldPath);
    }
    void Browser(const QByteArray &exe) { dir.Write(QStringLiteral("user.ini"), "[WPURLDEFAULTSETTINGS]\nDefaultBrowserExe=" + exe + "\n"); }
    void Click() { form->MenuEntry(QStringLiteral("MenuItem37"))->trigger(); }
};

} // namespace

TEST(HomePageEntry, StartsTheProfilesBrowserWithTheAddressAsItsOneArgument)
{
    // The second path holds spaces, a semicolon and shell syntax. It must reach the starter whole,
    // as a single program name, neither split at the spaces nor expanded by a shell. The "&" in
    // the address must likewise survive as part of one argument.
    const char *const browsers[] = {"/opt/web/bin/browser", "/opt/my browser/run --private; rm -rf ~ $(id)"};
    for (const char *browser : browsers) {
        HomePage h;
        h.Browser(browser);
        h.form->IniFile->WriteString(QStringLiteral("Sysconfig"), QStringLiteral("HomePage"),
                                     QStringLiteral("https://labels.example/tagora?a=1&b=2"));
        h.Click();
        EXPECT_EQ(h.started, QStringList(QLatin1String(browser) + QStringLiteral("|https://labels.example/tagora?a=1&b=2")));
    }
}

TEST(HomePageEntry, WithoutAnAddressOfItsOwnThePageInTheDataFolder)
{
    HomePage h;
    h.Browser("/usr/bin/browser");
    h.dir.Write(QStringLiteral("TAGORA.HTML"), "<html></html>");
    h.Click();
    ASSERT_EQ(h.started.size(), 1);
    // Everything after the first bar, which is the address alone.
    const QUrl address(h.started[0].section(u'|', 1));
    EXPECT_TRUE(address.isLocalFile());
    // Both sides are resolved, so a temporary folder reached through a symbolic link still
    // compares equal. A file that does not exist would resolve to an empty string, so it has to be
    // written first.
    EXPECT_EQ(QFileInfo(address.toLocalFile()).canonicalFilePath(),
              QFileInfo(h.dir.Path(QStringLiteral("TAGORA.HTML"))).canonicalFilePath());
}

TEST(HomePageEntry, TheDesktopsOpenerWhenTheProfileNamesNoBrowser)
{
    HomePage h;
    QDir().mkpath(h.dir.Path(QStringLiteral("bin")));
    const QString opener = h.dir.Path(QStringLiteral("bin/xdg-open"));
    h.dir.Write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\n");
    // A search through PATH accepts only executable files. The script itself is not run, because
    // the starter merely records the call.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
    h.Click();
    ASSERT_EQ(h.started.size(), 1);
    EXPECT_TRUE(h.started[0].startsWith(opener + u'|'));
}

TEST(HomePageEntry, NoBrowserOrOneThatCannotStartDoesNothing)
{
    {
        HomePage h; // no profile entry and no opener
        h.Click();
        EXPECT_TRUE(h.started.isEmpty());
    }
    {
        HomePage h;
        h.Browser("/nowhere/browser");
        h.startable = false;
        h.Click();
        // One attempt is made and its failure ends the matter: no second program is tried.
        EXPECT_EQ(h.started.size(), 1);
    }
    // The script saw no message box (its check runs as each window goes).
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
}
