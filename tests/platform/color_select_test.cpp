/*
 * Drives a colour wheel with a brightness bar, both alone and as a window class that a library
 * registers. Fixture gathers the colorPicked values in picks, and its helpers turn hue, saturation
 * or level into points and send events there directly, without an event loop. Near compares
 * colours with room for rounding. The last test writes a dialog template by hand and hears the
 * pick as a message.
 */
#include "platform/color_select.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The wheel of a widget that shows all of itself.
struct Fixture
{
    ColorSelect wheel;
    std::vector<quint32> picks;
    Fixture()
    {
        wheel.resize(360, 220);
        QObject::connect(&wheel, &ColorSelect::colorPicked, [this](quint32 c) { picks.push_back(c); });
    }
    void Press(QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, wheel.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wheel, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, wheel.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&wheel, &release);
    }
    // A point on the wheel: hue in degrees (0 right, counter-clockwise), saturation 0 to 1.
    QPointF OnWheel(double degrees, double sat) const
    {
        // Half the width is the radius. The sine is subtracted because widget y grows downwards:
        // 90 degrees lies above the centre, and saturation 1.01 lies just outside the rim.
        const QRectF r = wheel.WheelRect();
        const double a = qDegreesToRadians(degrees);
        return {r.center().x() + sat * r.width() / 2 * std::cos(a),
                r.center().y() - sat * r.width() / 2 * std::sin(a)};
    }
    QPointF OnBar(double level) const // 0 bottom, 1 top
    {
        // Level 1 is the top row and level 0 the last one: with a height of 101, level 0.5 lies 50
        // rows below the top.
        const QRect b = wheel.BarRect();
        return {b.center().x() + 0.5, b.top() + (1 - level) * (b.height() - 1)};
    }
    void Key(int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&wheel, &e);
    }
};

// Red, green and blue may each differ by the tolerance, but the top byte must match. The bytes
// become int before the subtraction because an unsigned difference would wrap.
bool Near(quint32 a, quint32 b, int tolerance = 3)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return (a & 0xFF000000) == (b & 0xFF000000);
}

} // namespace

TEST(ColorSelect, ShowingAColourIsNoPick)
{
    Fixture f;
    f.wheel.SetColor(0x12345678);
    EXPECT_EQ(f.wheel.Color(), 0x345678u);
    EXPECT_TRUE(f.picks.empty());
}

TEST(ColorSelect, UserPicksOnTheWheelAndTheBar)
{
    // A wheel press sets hue and saturation and keeps the brightness unless that is zero; a bar
    // press sets only the brightness. Half way out at 180 degrees, red falls to 255 * (1 - 0.5),
    // about 0x80. Presses at 1.01, just off the rim, still count as full saturation.
    const struct
    {
        const char *name;
        quint32 shown;
        bool onBar;
        double a, b; // wheel: degrees and saturation; bar: level
        quint32 expected;
    } cases[] = {
        {"rim at 0 degrees", 0x0000FF, false, 0, 1.01, 0xFF0000},
        {"rim at 120 degrees", 0x0000FF, false, 120, 1.01, 0x00FF00},
        {"rim at 240 degrees", 0xFF0000, false, 240, 1.01, 0x0000FF},
        {"half way out at 180 degrees", 0xFFFFFF, false, 180, 0.5, 0x80FFFF},
        {"centre keeps the brightness", 0x800000, false, 0, 0, 0x808080},
        {"black: the wheel brings full brightness", 0x000000, false, 60, 1.01, 0xFFFF00},
        {"top of the bar", 0x800000, true, 0, 1, 0xFF0000},
        {"bottom of the bar", 0x00FF00, true, 0, 0, 0x000000},
        {"half the bar", 0x0000FF, true, 0, 0.5, 0x000080},
        // Black and grey have no hue: the last hue and saturation come back.
        {"after black", 0x0000FF, true, 0, 1, 0x0000FF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.wheel.SetColor(c.shown);
        if (QByteArray(c.name) == "after black")
            f.wheel.SetColor(0);
        f.Press(c.onBar ? f.OnBar(c.b) : f.OnWheel(c.a, c.b));
        ASSERT_EQ(f.picks.size(), 1u);
        EXPECT_TRUE(Near(f.picks[0], c.expected)) << std::hex << f.picks[0];
        EXPECT_EQ(f.wheel.Color(), f.picks[0]);
    }
}

TEST(ColorSelect, PressesAwayFromWheelAndBarPickNothing)
{
    Fixture f;
    f.Press(QPointF(f.wheel.SwatchRect().center()));
    f.Press(QPointF(2, 2));
    EXPECT_TRUE(f.picks.empty());
}

TEST(ColorSelect, KeysMoveThePick)
{
    Fixture f;
    f.wheel.SetColor(0xFF0000);
    f.Key(Qt::Key_Right); // hue on by 5 degrees
    f.Key(Qt::Key_PageDown); // darker
    f.Key(Qt::Key_Down); // less saturated
    ASSERT_EQ(f.picks.size(), 3u);
    // Each key works on the pick before it. 5 of the 60 degrees from red to yellow give green 255
    // * 5 / 60 = 21, or 0x15.
    EXPECT_TRUE(Near(f.picks[0], 0xFF1500)) << std::hex << f.picks[0];
    // Brightness drops to 0.95: red is 255 * 0.95 = 242, or 0xF2, and green shrinks with it.
    EXPECT_TRUE(Near(f.picks[1], 0xF21400)) << std::hex << f.picks[1];
    // Saturation drops to 0.95 too, so blue rises to 242 * 0.05 = 12, or 0x0C, and green to 31, or
    // 0x1F.
    EXPECT_TRUE(Near(f.picks[2], 0xF21F0C)) << std::hex << f.picks[2];
}

TEST(ColorSelect, DrawsWheelBarAndSwatch)
{
    Fixture f;
    f.wheel.SetColor(0x0000FF);
    const QImage shot = f.wheel.grab().toImage();
    const auto at = [&](QPointF p) { return shot.pixel(p.toPoint()) & 0xFFFFFF; };
    // At saturation 0.9 the weak channels are 255 * 0.1, about 0x1A; the tolerance covers rounding
    // the point to a whole pixel.
    EXPECT_TRUE(Near(at(f.OnWheel(0, 0.9)), 0xFF1A1A, 12)) << std::hex << at(f.OnWheel(0, 0.9));
    EXPECT_TRUE(Near(at(f.OnWheel(180, 0.9)), 0x1AFFFF, 12)) << std::hex << at(f.OnWheel(180, 0.9));
    EXPECT_TRUE(Near(at(f.OnWheel(90, 0.05)), 0xFFFFFF, 40));
    EXPECT_EQ(at(QPointF(f.wheel.SwatchRect().center())), 0x0000FFu);
    EXPECT_TRUE(Near(at(f.OnBar(0.98)), 0x0000FF, 12));
    EXPECT_TRUE(Near(at(f.OnBar(0.02)), 0x000000, 12));
}

TEST(ColorSelect, DrawsWithinWhatItsParentShows)
{
    QWidget parent;
    parent.resize(200, 150);
    auto *wheel = new ColorSelect(&parent);
    // The wheel overhangs its parent on every side: by 20 left, right and below, and by 30 above.
    // Its parts must fit the visible piece.
    wheel->setGeometry(-20, -30, 240, 200);
    const QRect shown(20, 30, 200, 150); // the parent's area in the wheel's coordinates
    EXPECT_TRUE(shown.contains(wheel->WheelRect().toAlignedRect()));
    EXPECT_TRUE(shown.contains(wheel->BarRect()));
    EXPECT_TRUE(shown.contains(wheel->SwatchRect()));
}

TEST(ColorSelect, WindowClassOfTheLibrary)
{
    EXPECT_FALSE(WinQueryClassInfo("ColorSelectClass"));
    const HLIB lib = WinLoadLibrary("WPCONFIG.DLL");
    ASSERT_NE(lib, NULLHANDLE);
    ASSERT_TRUE(WinQueryClassInfo("ColorSelectClass"));

    // A dialog of one wheel whose procedure keeps the picks it hears of.
    static std::vector<ULONG> heard;
    heard.clear();
    const auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == CSN_COLORPICKED)
            heard.push_back(LONGFROMMP(mp1));
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    };
    const QByteArray cls("ColorSelectClass");
    // A header of 14 bytes and two items of 30, starting at 14 and 44. Fields not put below stay
    // zero, such as the text lengths.
    QByteArray t(14 + 60, 0);
    const auto put = [&t](int off, int v) {
        t[off] = char(v & 0xFF);
        t[off + 1] = char(v >> 8 & 0xFF);
    };
    put(6, 14);
    put(10, 0xFFFF);
    put(14 + 2, 1);               // frame: one child
    put(14 + 6, WC_FRAME);
    put(14 + 20, 200);
    put(14 + 22, 120);
    put(14 + 26, 0xFFFF);
    put(14 + 28, 0xFFFF);
    // A class name length above zero makes the next field an offset, here 74, where the name is
    // appended.
    put(44 + 4, int(cls.size())); // the wheel
    put(44 + 6, int(t.size()));
    // The style is four bytes from 44 + 12, so this is its high half.
    put(44 + 14, 0x8000);         // WS_VISIBLE
    put(44 + 20, 200);
    put(44 + 22, 120);
    put(44 + 24, 101);
    put(44 + 26, 0xFFFF);
    put(44 + 28, 0xFFFF);
    t += cls;
    put(0, int(t.size()));
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, proc, t.constData(), nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    auto *wheel = qobject_cast<ColorSelect *>(WinWidget(WinWindowFromID(dlg, 101)));
    ASSERT_TRUE(wheel);

    EXPECT_EQ(WinSendDlgItemMsg(dlg, 101, CSM_SETCOLOR, MPFROMLONG(0x00FF00), 0), 1u);
    EXPECT_EQ(wheel->Color(), 0x00FF00u);
    EXPECT_TRUE(heard.empty());
    const QPointF centre = wheel->WheelRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, wheel->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wheel, &press);
    // The centre has no saturation, so green at full brightness turns white. The press alone sends
    // the message.
    EXPECT_EQ(heard, std::vector<ULONG>{0xFFFFFF});

    WinDestroyWindow(dlg);
    EXPECT_TRUE(WinDeleteLibrary(lib));
    EXPECT_FALSE(WinQueryClassInfo("ColorSelectClass"));
}
