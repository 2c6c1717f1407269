/*
 * Checks grid snapping, the log file, the modified flag and the default font. The helpers take
 * their settings from globals, so the tests set these first, and several put them back afterwards
 * to keep later tests independent. The log tests work in a scratch directory and compare the whole
 * file byte for byte, both with and without an open session.
 */
#include "core/helpers.h"
#include "core/settings.h"
#include "test_support.h"

#include <optional>

TEST(Helpers, SnapValueRoundsToTheNearestGridPoint)
{
    // A value halfway between two grid points goes to the lower one: 15 gives 10 and 25 gives 20.
    // INT32_MAX leaves 1 over a grid of 7, so 2147483646 is expected.
    const struct { int grid, in, out; } cases[] = {
        {10, 14, 10}, {10, 15, 10}, {10, 16, 20}, {10, -16, -10},
        {5, 7, 5}, {5, 8, 10}, {10, 25, 20}, {10, 26, 30}, {10, -4, 0}, {10, -26, -20},
        {0, 17, 17}, // no grid: the value stays
        {7, INT32_MAX, INT32_MAX - INT32_MAX % 7}, // saturates instead of overflowing
    };
    for (const auto &c : cases) {
        GridSize = uint16_t(c.grid);
        int32_t v = c.in;
        SnapValue(v);
        EXPECT_EQ(v, c.out) << "grid " << c.grid << " value " << c.in;
    }
}

TEST(Helpers, SnapRectNeedsGridAndSnappingOn)
{
    const struct { bool grid, snap; int size; bool snapped; } cases[] = {
        {true, true, 10, true}, {true, false, 10, false}, {false, true, 10, false},
        {true, true, 0, false}, // a first start's grid size of 0 turns snapping off
    };
    for (const auto &c : cases) {
        EnableGrid = c.grid;
        SnapToGrid = c.snap;
        GridSize = uint16_t(c.size);
        TRect r{14, 26, 37, 44};
        SnapRect(r);
        // Each edge snaps on its own, so the size can change: 14 and 37 become 10 and 40, which
        // widens the rectangle from 23 to 30.
        const TRect expected = c.snapped ? TRect{10, 30, 40, 40} : TRect{14, 26, 37, 44};
        EXPECT_EQ(r, expected);
    }
    EnableGrid = SnapToGrid = false;
    GridSize = 0;
}

TEST(Helpers, WriteLogAppendsLines)
{
    ScratchDir dir;
    WriteLog(QStringLiteral("first"));
    // An empty text still writes its line end, which shows as the blank line in the expected
    // bytes.
    WriteLog(QString());
    WriteLog(QStringLiteral("third"));
    EXPECT_EQ(dir.Read(QStringLiteral("label.log")), QByteArray("first\r\n\r\nthird\r\n"));
}

TEST(Helpers, WriteLogInASessionKeepsEveryLineInTheFileAtOnce)
{
    ScratchDir dir;
    WriteLog(QStringLiteral("before"));
    {
        const LogSession outer;
        WriteLog(QStringLiteral("one"));
        {
            const LogSession inner; // leaves the outer session's file open
        }
        WriteLog(QStringLiteral("two"));
        // Nothing waits in a buffer: a run that stops here has logged both.
        EXPECT_EQ(dir.Read(QStringLiteral("label.log")), QByteArray("before\r\none\r\ntwo\r\n"));
    }
    WriteLog(QStringLiteral("after"));
    EXPECT_EQ(dir.Read(QStringLiteral("label.log")), QByteArray("before\r\none\r\ntwo\r\nafter\r\n"));
}

TEST(Helpers, ALogLineThatDoesNotFitIsLeftOutWhole)
{
    // A line cut off by a full disk would run into the next one.
    for (const bool session : {false, true}) {
        ScratchDir dir;
        WriteLog(QStringLiteral("before"));
        // Declared after the scratch directory, so the session ends before the directory goes
        // away.
        std::optional<LogSession> run;
        if (session)
            run.emplace();
        {
            // Three more bytes are allowed, while "123456" with its line end needs eight, so the
            // write can succeed only in part. The limit ends with this block, before the next line
            // is logged.
            const LimitFileSize full(dir.Read(QStringLiteral("label.log")).size() + 3);
            WriteLog(QStringLiteral("123456"));
        }
        WriteLog(QStringLiteral("after"));
        EXPECT_EQ(dir.Read(QStringLiteral("label.log")), QByteArray("before\r\nafter\r\n")) << session;
    }
}

TEST(Helpers, SetModified)
{
    Modified = false;
    SetModified();
    EXPECT_TRUE(Modified);
    Modified = false;
}

TEST(Helpers, CreateDefaultFontTakesTheDefaults)
{
    DefaultFontName = QStringLiteral("DejaVu Serif");
    DefaultPointSize = 14;
    // Both attribute bits are set together, and the font must come out bold and italic.
    DefaultAttributes = 16 | 1;
    const QFont f = CreateDefaultFont();
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(f.pointSize(), 14);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    DefaultFontName.clear();
    DefaultPointSize = 0;
    DefaultAttributes = 0;
}
