/*
 * Starts the main window on prepared profiles and checks where it stands, what it refuses and what
 * closing it writes back. A typical test makes a ProgramRun first, puts a Tagora.INI in its
 * folder, then builds, shows and closes a TForm1 and compares the file with the window. Settings
 * such as Lwidth and Modified are globals that outlive a form, so tests that change them put them
 * back. Answers to message boxes are queued with Modal::ExpectMessage before the step that raises
 * the box. Two tests start this same program again as a child, because they need a command line of
 * their own.
 */
#include "core/helpers.h"
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/on_screen.h"
#include "platform/profile.h"
#include "test_support.h"
#include "window_support.h"

#include <QAction>
#include <QGuiApplication>
#include <QWindow>
#include <QMenu>
#include <QProcess>
#include <QScreen>

#include <algorithm>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Empty lines are dropped, so blank lines between sections and the newline at the end of the file
// do not count in comparisons.
QStringList Lines(const QByteArray &data)
{
    QStringList out;
    for (const QByteArray &l : data.split('\n'))
        if (!l.isEmpty())
            out << QString::fromUtf8(l);
    return out;
}

// Section names and keys of a profile, in file order, without values.
QStringList Layout(const QByteArray &data)
{
    // A line without '=' comes out whole, since indexOf then gives -1 and left(-1) returns the
    // full string. "GridSize=10" becomes "GridSize", and "[ToolBar]" is kept with its brackets.
    QStringList out;
    for (const QString &l : Lines(data))
        out << (l.startsWith(u'[') ? l : l.left(l.indexOf(u'=')));
    return out;
}

} // namespace

// Starts without a profile, so the values seen here are the program's defaults and closing has to
// write the complete file.
TEST(Startup, FirstStartShowsTranslatedWindowAndCloseWritesEveryKey)
{
    ProgramRun run;
    {
        TForm1 form;
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Tagora 2.00\u00DF"));
        // A caption that still begins with '%' or holds "Unknown text" counts as untranslated. The
        // object name is printed so that the failing entry can be found.
        for (QAction *a : form.findChildren<QAction *>()) {
            EXPECT_FALSE(a->text().startsWith(u'%')) << a->objectName().toStdString();
            EXPECT_FALSE(a->text().contains(QLatin1String("Unknown text"))) << a->objectName().toStdString();
        }
        EXPECT_EQ(form.MenuEntry(QStringLiteral("MenuItem20"))->text(), GetText(59) + QStringLiteral("\tCtrl+Del"));
        // The stored place, kept on the screen at its right.
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        // Left is 451 where there is room. On a frameless screen 800 pixels wide, 800 - 501 = 299
        // is smaller, so 299 is expected. The screen is measured at run time because its size
        // differs between platforms.
        EXPECT_EQ(form.Left(), qMin(451, screenWidth - 501 - form.windowHandle()->frameMargins().right()));
        EXPECT_EQ(form.Width(), 501);
        form.close();
        EXPECT_TRUE(form.Closed());
    }
    // The comparison is of whole lists, so a missing, added or reordered key fails it. A new
    // setting has to be entered here at the place where it is written.
    EXPECT_EQ(Layout(run.dir.Read(QStringLiteral("Tagora.INI"))),
              QString("[PageSettings]|DataVersion|Measurements|TopMargen|LeftMargen|HorizonSpace|"
                      "VerticalSpace|LHeight|Lwidth|HNumber|VNumber|Template|"
                      "[Defaultfont]|Name|Width|Height|PointSize|Attributes|Color|BackColor|BackColored|"
                      "[WindowPos]|Left|Bottom|Width|Height|"
                      "[ToolBar]|PosX|PosY|Dock|DockPlace|TextOnly|"
                      "[Sysconfig]|Autobackup|EnableGrid|GridOnTop|SnapToGrid|LeaveImages|GridSize|"
                      "BackupInterval|LanguageFile")
                  .split(u'|'));
    // Whole lines are matched: "Color=0" is not satisfied by "BackColor=0", nor "Dock=1" by
    // "DockPlace=1". The section is not looked at, so a key that occurs in several, such as Width,
    // may match in any of them.
    const QStringList lines = Lines(run.dir.Read(QStringLiteral("Tagora.INI")));
    for (const char *expected : {"DataVersion=1", "Lwidth=0", "Color=0", "BackColor=16777215", "Autobackup=1",
                                 "GridSize=0", "PosX=100", "Dock=1", "LanguageFile=Tagora.LNG", "Width=501"})
        EXPECT_TRUE(lines.contains(QLatin1String(expected))) << expected;
}

// Carries values from one window to the next through the profile alone, by clearing the globals
// between the two.
TEST(Startup, NextStartReadsTheValuesBack)
{
    ProgramRun run;
    {
        TForm1 form;
        form.show();
        // Set while the window is open, so that they are in force when close writes the profile.
        // Each differs from the value the globals are cleared to below.
        Lwidth = 63.5L;
        LHeight = 38.1L;
        HNumber = 3;
        VNumber = 7;
        GridSize = 10;
        EnableGrid = true;
        DefaultTextColor = 0xFF0000;
        form.Measurements = true;
        form.SetLeft(30);
        form.SetBottom(40);
        form.close();
    }
    // Without this the second window could pass on what the first left in memory, without reading
    // the file.
    Lwidth = LHeight = 0;
    HNumber = VNumber = GridSize = 0;
    EnableGrid = false;
    DefaultTextColor = 0;
    {
        TForm1 form;
        // Checked before show: the settings are read by the constructor already. 38.1 has no exact
        // binary form, so this equality also demands that the number written is precise enough to
        // give the same long double again. The position is compared only after show.
        EXPECT_EQ(Lwidth, 63.5L);
        EXPECT_EQ(LHeight, 38.1L);
        EXPECT_EQ(HNumber, 3);
        EXPECT_EQ(VNumber, 7);
        EXPECT_EQ(GridSize, 10);
        EXPECT_TRUE(EnableGrid);
        EXPECT_EQ(DefaultTextColor, 0xFF0000u);
        EXPECT_TRUE(form.Measurements);
        form.show();
        EXPECT_EQ(form.Left(), 30);
        EXPECT_EQ(form.Bottom(), 40);
        form.close();
    }
    // The tests share one process, so the globals are cleared again for those that follow.
    Lwidth = LHeight = 0;
    HNumber = VNumber = GridSize = 0;
    EnableGrid = false;
    DefaultTextColor = 0;
}

TEST(Startup, WindowIsKeptOnTheScreenAtRightAndTop)
{
    ProgramRun run;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Asks for a window with only 24 of its 500 pixels on the screen, and with its bottom edge at
    // the screen's top. Bottom counts upwards from the lower edge of the screen.
    run.dir.Write(QStringLiteral("Tagora.INI"),
                  QStringLiteral("[WindowPos]\nLeft=%1\nBottom=%2\nWidth=500\nHeight=300\n")
                      .arg(screen.width() - 24)
                      .arg(screen.height())
                      .toUtf8());
    TForm1 form;
    form.show();
    // The whole frame stays on the screen.
    const QMargins frame = form.windowHandle()->frameMargins();
    // On a frameless 1280 by 1024 screen, Left 1256 becomes 1280 - 500 = 780 and Bottom 1024
    // becomes 1024 - 300 = 724. A frame takes its right border and its title bar off these.
    EXPECT_EQ(form.Left(), screen.width() - 500 - frame.right());
    EXPECT_EQ(form.Bottom(), screen.height() - 300 - frame.top());
    form.close();
    // What was kept is read back and kept as it is: it does not creep.
    for (const char *key : {"Left=", "Bottom="})
        EXPECT_TRUE(Lines(run.dir.Read(QStringLiteral("Tagora.INI")))
                        .contains(QLatin1String(key) + QString::number(key[0] == 'L' ? form.Left() : form.Bottom())));
    {
        // Starts from the profile just written. If the frame were taken off a second time, this
        // window would stand further in than the first.
        TForm1 again;
        again.show();
        EXPECT_EQ(again.Left(), form.Left());
        EXPECT_EQ(again.Bottom(), form.Bottom());
        again.close();
    }

    run.dir.Write(QStringLiteral("Tagora.INI"), "[WindowPos]\nLeft=-50\nBottom=-20\n");
    TForm1 second;
    second.show();
    EXPECT_EQ(second.Left(), -50); // negative positions stay
    second.close();
}

// A damaged profile's size would make a window, and images of it, of that
// size: width and height are kept to the screen's available area.
TEST(Startup, AWindowSizeIsKeptToTheScreensArea)
{
    // The available area leaves out space reserved by the desktop, such as panels, and so can be
    // smaller than the geometry used for positions above.
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The sizes expected before the frame is taken off. The second profile has no Width, so the
    // default 501 applies. 2147483647 is the largest 32-bit int: adding even a border to it would
    // overflow.
    const struct { const char *profile; int width, height; } cases[] = {
        {"[WindowPos]\nWidth=600\nHeight=400\n", 600, 400},
        {"[WindowPos]\nHeight=40000\n", 501, area.height()},
        {"[WindowPos]\nWidth=40000\nHeight=40000\n", area.width(), area.height()},
        {"[WindowPos]\nLeft=0\nBottom=0\nWidth=2147483647\nHeight=300\n", area.width(), 300},
    };
    for (const auto &c : cases) {
        ProgramRun run;
        run.dir.Write(QStringLiteral("Tagora.INI"), c.profile);
        TForm1 form;
        form.show();
        const QMargins frame = form.windowHandle()->frameMargins();
        // The frame counts towards the area: with 800 pixels available and borders of 1 at each
        // side, a stored width of 40000 gives 798. A size that fits, such as 600, stays as it is.
        EXPECT_EQ(form.Width(), std::min(c.width, area.width() - frame.left() - frame.right())) << c.profile;
        EXPECT_EQ(form.Height(), std::min(c.height, area.height() - frame.top() - frame.bottom())) << c.profile;
        // And so it is kept on the screen whole.
        EXPECT_GE(form.Bottom(), 0) << c.profile;
        form.close();
    }
}

// A number that cannot be read makes the constructor throw, and the profile is left as the user
// had it.
TEST(Startup, BadProfileNumberStopsTheWindow)
{
    ProgramRun run;
    run.dir.Write(QStringLiteral("Tagora.INI"), "[Sysconfig]\nGridSize=abc\n");
    const QByteArray before = run.dir.Read(QStringLiteral("Tagora.INI"));
    try {
        TForm1 form;
        // Reached only if the constructor returns. An exception of another type passes the handler
        // below and fails the test as well.
        ADD_FAILURE() << "the window was made";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' is not a legal integer value"));
    }
    run.dir.Write(QStringLiteral("Tagora.INI"), "[PageSettings]\nLwidth=6x\n");
    // The form is declared inside the macro, so it is the constructor that has to throw. This
    // value is a fractional setting, where the one above is an integer.
    EXPECT_THROW(TForm1 form, EConvertError);
    // Byte for byte the same: a refused profile is not rewritten with defaults.
    EXPECT_EQ(run.dir.Read(QStringLiteral("Tagora.INI")), QByteArray("[PageSettings]\nLwidth=6x\n"));
    EXPECT_FALSE(before.isEmpty());
}

// The halt happens inside the constructor, so the caller gets a finished object that is already
// closed and must not be shown.
TEST(Startup, MissingDefaultLanguageEndsCleanlyBeforeShowing)
{
    ProgramRun run(false);
    // Queued before the form is made, because the constructor itself raises the message.
    Modal::ExpectMessage(cmdOK);
    TForm1 form;
    EXPECT_TRUE(form.Closed());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Clipboard, nullptr);
    // Comparing the whole list also proves that no second message followed.
    EXPECT_EQ(Modal::MessagesShown(),
              QStringList{QStringLiteral("Default languagefile (Tagora.LNG) not found, program halted !")});
    // The settings were written, but no palette values: there was no palette.
    const QByteArray ini = run.dir.Read(QStringLiteral("Tagora.INI"));
    EXPECT_TRUE(ini.contains("[Sysconfig]"));
    EXPECT_FALSE(ini.contains("[ToolBar]"));
}

TEST(Startup, CloseQueryAsksOnlyWhenModified)
{
    ProgramRun run;
    TForm1 form;
    form.show();
    // Set by hand, so the question is raised without any real change to a label.
    Modified = true;
    // Cancel has to leave the form open and usable, since the same form is closed again below with
    // the answer No.
    Modal::ExpectMessage(cmdCancel);
    form.close();
    EXPECT_FALSE(form.Closed());
    EXPECT_EQ(Modal::MessagesShown().last(), GetText(401));
    Modal::ExpectMessage(cmdNo);
    form.close();
    EXPECT_TRUE(form.Closed());
    // A flag left set would make forms in later tests ask on closing.
    Modified = false;
}

TEST(Startup, TheToolkitTakesNothingFromTheCommandLine)
{
    // Run again as a program of its own whose command line tail is "-reverse",
    // which Qt would take as its option to lay windows out right to left.
    if (qEnvironmentVariableIsSet("TAGORA_COMMAND_LINE_CHILD")) {
        // The child's branch. The variable also ends the recursion: without this check and the
        // return below, each child would start another.
        EXPECT_EQ(GetCommandLineFile(TApplication::ProgramArguments()), QStringLiteral("-reverse"));
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_COMMAND_LINE_CHILD"), QStringLiteral("1"));
    // The filter travels in the environment because a test option on the command line would become
    // part of the tail under test. It has to match this test's name exactly.
    env.insert(QStringLiteral("GTEST_FILTER"), QStringLiteral("Startup.TheToolkitTakesNothingFromTheCommandLine"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-reverse")});
    // No time limit. False means that the child never started, and then its output and exit code
    // say nothing.
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: a filter that matches no test also ends with 0. This line
    // shows that the one test ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(Startup, CommandLineTailIsOneFileName)
{
    // The first argument is the program and is skipped. The others are joined with a space, so
    // "two" and "names.lab" give "two names.lab", and surrounding quotes are taken off. A null
    // file marks the case whose result must equal the argument itself.
    const struct { QStringList args; const char *file; } cases[] = {
        {{QStringLiteral("tagora")}, ""},
        {{QStringLiteral("tagora"), QStringLiteral("a.lab")}, "a.lab"},
        {{QStringLiteral("tagora"), QStringLiteral("\"/my labels/x.lab\"")}, "/my labels/x.lab"},
        {{QStringLiteral("tagora"), QStringLiteral("two"), QStringLiteral("names.lab")}, "two names.lab"},
        {{QStringLiteral("tagora"), QString(300, u'a')}, nullptr},
    };
    for (const auto &c : cases) {
        const QString got = GetCommandLineFile(c.args);
        if (c.file)
            EXPECT_EQ(got, QString::fromUtf8(c.file));
        else // kept whole: cut, it would name another file
            EXPECT_EQ(got, c.args[1]);
    }
}

TEST(Startup, ANameNotInTheSystemEncodingIsRefused)
{
    // Run again as a program of its own, handed the bytes "caf\xE9.lab" that
    // UTF-8 cannot give back: they are refused by name, never read or saved
    // as another file.
    if (qEnvironmentVariableIsSet("TAGORA_RAW_NAME_CHILD")) {
        ProgramRun run;
        // In UTF-8 the byte E9 opens a sequence of three bytes, and '.' cannot continue it, so the
        // name is not valid text.
        const QByteArray raw("caf\xE9.lab");
        TForm1 form;
        // Queued between making and showing the form: the name from the command line is dealt with
        // during show.
        Modal::ExpectMessage(cmdOK);
        form.show();
        EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatText(416, QFile::decodeName(raw))});
        // No file name is taken over from the refused argument, so nothing could later be saved
        // under a changed one.
        EXPECT_TRUE(form.FileName.isEmpty());
        EXPECT_FALSE(form.MenuEntry(QStringLiteral("MenuItem24"))->isEnabled());
        form.close();
        return;
    }
    // The parent's side. The shell's printf turns octal 351 into the single byte E9 (3 * 64 + 5 *
    // 8 + 1 = 233), and $0 is the path of this program. With exec the program replaces the shell,
    // so the exit code and output read below are its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGORA_RAW_NAME_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("GTEST_FILTER"), QStringLiteral("Startup.ANameNotInTheSystemEncodingIsRefused"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Only a shell hands over bytes that are not text.
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'caf\\351.lab')\""),
                                            QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

namespace {

// What happens to the profile's name in a folder: a whole file put in its
// place (renamed over it, or linked in when it was new), or written in place.
struct ProfileWatch
{
    // Non-blocking, so that Count ends when no events are left instead of waiting for the next
    // one.
    int fd = inotify_init1(IN_NONBLOCK);
    explicit ProfileWatch(const QString &dir)
    {
        // The folder is watched, not the file: a watch on the file would stay with the old one
        // when another is renamed over its name, and needs the file to exist.
        EXPECT_GE(inotify_add_watch(fd, QFile::encodeName(dir).constData(), IN_MOVED_TO | IN_CREATE | IN_MODIFY), 0);
    }
    ~ProfileWatch() { close(fd); }
    // Empties the queue, so a second call would report only what happened after the first. A new
    // file created under the name and then written counts in both numbers.
    void Count(int &replaced, int &writtenInPlace)
    {
        replaced = writtenInPlace = 0;
        // Aligned because event headers are read directly from it.
        alignas(inotify_event) char buffer[65536];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                // Events about the folder itself carry no name and have len 0. Temporary files
                // beside the profile are passed over by the comparison.
                if (e->len > 0 && qstrcmp(e->name, "Tagora.INI") == 0) {
                    replaced += (e->mask & (IN_MOVED_TO | IN_CREATE)) ? 1 : 0;
                    writtenInPlace += (e->mask & IN_MODIFY) ? 1 : 0;
                }
                // len includes the zero bytes that pad the name, so this step lands on the next
                // header.
                p += sizeof(inotify_event) + e->len;
            }
    }
};

} // namespace

TEST(Startup, StartAndCloseReplaceTheProfileAtMostTwice)
{
    for (bool firstStart : {true, false}) {
        ProgramRun run;
        if (!firstStart)
            run.dir.Write(QStringLiteral("Tagora.INI"), "[Sysconfig]\nGridSize=10\n");
        // Made after the profile is written, so that the test's own writing is not counted.
        ProfileWatch watch(run.dir.Path());
        {
            TForm1 form;
            form.show();
            form.close();
        }
        int replaced = 0, inPlace = 0;
        watch.Count(replaced, inPlace);
        // At least one replacement shows that the profile was saved at all. None may be in place,
        // since a reader or a crash halfway could then meet a partly written file.
        EXPECT_GE(replaced, 1) << firstStart;
        EXPECT_LE(replaced, 2) << firstStart;
        EXPECT_EQ(inPlace, 0) << firstStart;
        EXPECT_TRUE(run.dir.Read(QStringLiteral("Tagora.INI")).contains("LanguageFile=Tagora.LNG"));
    }
}

// Opening a fifo for reading normally waits for a writer, so a start that tried it would hang here
// rather than fail.
TEST(Startup, ProfileThatIsNoRegularFileStopsTheWindowAtOnce)
{
    for (bool fifo : {true, false}) {
        ProgramRun run;
        const QString name = run.dir.Path(QStringLiteral("Tagora.INI"));
        if (fifo)
            run.dir.MakeFifo(QStringLiteral("Tagora.INI"));
        else
            run.dir.LinkToZero(QStringLiteral("Tagora.INI"));
        EXPECT_THROW(TForm1 form, EStreamError);
        // Nothing took its place.
        const QFileInfo after(name);
        // isFile follows symbolic links, hence the second condition: only a plain file under this
        // name would mean that it had been replaced.
        EXPECT_FALSE(after.isFile() && !after.isSymLink()) << fifo;
    }
}

// The frame a window manager puts around the window stays on the screen:
// the window moves in by the frame's right border and below its title bar.
TEST(Startup, TheWholeFrameIsKeptOnTheScreen)
{
    const QSize screen(1280, 1024);
    const QMargins frame(1, 20, 1, 1); // left, title bar, right, bottom
    // Client rectangles without the frame, with y counted downwards. In the second, 1280 - 500 - 1
    // = 779. In the third, Bottom 800 gives y = 1024 - 800 - 475 = -251, which moves to 20, just
    // below the title bar. The last feeds a kept result back in.
    const struct
    {
        QRect client, kept;
    } cases[] = {
        {{100, 200, 501, 475}, {100, 200, 501, 475}},  // on the screen: stays
        {{1000, 200, 500, 475}, {779, 200, 500, 475}}, // Left 1000, width 500
        {{100, -251, 501, 475}, {100, 20, 501, 475}},  // Bottom 800, height 475
        {{779, 20, 500, 475}, {779, 20, 500, 475}},    // kept once, kept for good
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeptOnScreen(c.client, frame, screen), c.kept) << c.client.x() << "," << c.client.y();
    // Without a frame, as offscreen, the window just fits.
    EXPECT_EQ(KeptOnScreen({1000, -5, 500, 475}, QMargins(), screen), QRect(780, 0, 500, 475));
}

TEST(Startup, CloseOnAFullDiskKeepsTheProfileAndSaysSo)
{
    ProgramRun run;
    FullDisk disk(run.dir.Path(QStringLiteral("program")));
    // Puts the profile on the disk that will be filled, apart from the run's own folder.
    TForm1::ProfileOverride = disk.Path(QStringLiteral("Tagora.INI"));
    const QByteArray before("[Sysconfig]\nGridSize=10\nLanguageFile=Tagora.LNG\n");
    disk.Write(QStringLiteral("Tagora.INI"), before);
    {
        TForm1 form;
        form.show();
        // Filled only after show, so that the start succeeds and the write on closing is the one
        // that fails.
        disk.Fill();
        Modal::ExpectMessage(cmdOK);
        form.close();
        disk.Free();
        // ASSERT, because first() below needs a message to be there.
        ASSERT_EQ(Modal::MessagesShown().size(), 1);
        const QString shown = Modal::MessagesShown().first();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Cannot write settings file ") + TForm1::ProfileOverride))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(disk.Cause())) << shown.toStdString();
        // The window goes away even though its settings could not be saved.
        EXPECT_FALSE(form.isVisible());
    }
    // The old profile is complete, and no half-written helper file stays beside it.
    EXPECT_EQ(disk.Read(QStringLiteral("Tagora.INI")), before);
    EXPECT_EQ(disk.Files(), QStringList{"Tagora.INI"});
}
