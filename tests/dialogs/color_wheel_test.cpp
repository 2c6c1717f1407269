/*
 * Tests the colour wheel dialog at three levels: the bytes of its template, the layout of its
 * parameter record, and what Execute returns and stores after scripted user actions. The helpers
 * find controls by their template ids: the wheel is 101, and red, green and blue are the spin
 * buttons 103, 105 and 107. A Step is one user action that a script applies to the open dialog, so
 * a table row can string several together. Scripts are queued before Execute, and the fixture
 * checks afterwards that none was left over and that no dialog came up without one.
 */
#include "dialogs/color_wheel.h"

#include "platform/color_select.h"
#include "platform/modal.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ColorWheelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Scripted mode has to be on before a test opens a dialog, since the queued scripts take
        // the user's place.
        Modal::SetScripted(true);
        Modal::Reset();
    }
    void TearDown() override
    {
        // Catches both mismatches: a dialog that no script was queued for, and a script whose
        // dialog never came. Reset comes last because it would wipe what these checks read.
        EXPECT_TRUE(Modal::Unexpected().isEmpty()) << Modal::Unexpected().join(u'\n').toStdString();
        EXPECT_EQ(Modal::Pending(), 0);
        Modal::Reset();
    }
};

// Looks a control up by its id through the window handle. The helpers below turn that handle into
// a Qt widget and give null if the control is of another kind.
HWND Item(QDialog &d, ULONG id) { return WinWindowFromID(WinHandle(&d), id); }
QSpinBox *Spin(QDialog &d, ULONG id) { return qobject_cast<QSpinBox *>(WinWidget(Item(d, id))); }
ColorSelect *Wheel(QDialog &d) { return qobject_cast<ColorSelect *>(WinWidget(Item(d, 101))); }
QPushButton *Button(QDialog &d, ULONG id) { return qobject_cast<QPushButton *>(WinWidget(Item(d, id))); }

// Packs the three values as 0xRRGGBB: 51, 102 and 204 give 0x3366CC. The top byte is always 0, so
// a colour that uses it cannot be compared this way.
uint32_t Spins(QDialog &d)
{
    return uint32_t(Spin(d, 103)->value()) << 16 | uint32_t(Spin(d, 105)->value()) << 8 |
           uint32_t(Spin(d, 107)->value());
}

void Key(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// One thing a user does in the dialog.
using Step = std::function<void(QDialog &)>;
// Captures by value because the step runs later, when the arguments of this call are gone.
// setValue signals a change only if the value differs from the current one.
Step Type(ULONG id, int value) { return [=](QDialog &d) { Spin(d, id)->setValue(value); }; }
// The wheel's notice of a pick, as the control sends it.
Step WheelPick(uint32_t rgb)
{
    // The message goes straight to the dialog and the wheel control is not touched, so the wheel
    // goes on showing its former colour. WheelAndSpinButtonsFollowEachOther relies on this.
    return [=](QDialog &d) { WinSendMsg(WinHandle(&d), CSN_COLORPICKED, MPFROMLONG(rgb), 0); };
}
Step Click(ULONG id) { return [=](QDialog &d) { Button(d, id)->click(); }; }
const Step Esc = [](QDialog &d) { Key(&d, Qt::Key_Escape); };
// Sent to the dialog and not to a button, so it is the default button that has to respond.
const Step Enter = [](QDialog &d) { Key(&d, Qt::Key_Return); };
const Step Close = [](QDialog &d) { d.close(); };

} // namespace

TEST_F(ColorWheelTest, StartsLightGreyWithItsTitleAndVersion)
{
    // Only the constructor is checked, before any Execute, so no script is queued.
    TColorWheel wheel;
    EXPECT_EQ(wheel.Color, 0xCCCCCCu);
    EXPECT_EQ(wheel.DlgTitle(), QStringLiteral("Edit Color"));
    EXPECT_EQ(wheel.Version(), QStringLiteral("Version 1.01"));
}

// Checks the raw bytes first and then what ReadDlgTemplate makes of them, so a failure tells
// whether the data or the reader has changed.
TEST_F(ColorWheelTest, TemplateHoldsTheDialogAsPublished)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(ColorWheelDlgTemplate),
                               sizeof ColorWheelDlgTemplate);
    // Reads two bytes, low byte first: E1 01 is 0x01E1, or 481. The casts to uint8_t keep a byte
    // above 0x7F from turning negative where char is signed.
    const auto u16 = [&](int off) { return uint8_t(bytes[off]) | uint8_t(bytes[off + 1]) << 8; };
    EXPECT_EQ(sizeof ColorWheelDlgTemplate, 481u);
    // The first field is the template's own length, so it has to agree with the sizeof above.
    const int header[] = {481, 0, 850, 14, 1, 0xFFFF, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(u16(2 * i), header[i]) << "header field " << i;

    // Texts of the data area, each zero-terminated, at their offsets.
    const struct
    {
        int offset;
        const char *text;
    } texts[] = {{344, ""},   {349, "ColorSelectClass"}, {366, ""}, {367, "~Red:"}, {373, ""},
                 {398, "~Green:"}, {406, ""}, {431, "~Blue:"}, {438, ""}, {463, "~OK"},
                 {467, "~Undo"}, {473, "~Cancel"}};
    for (const auto &t : texts) {
        // The added zero makes the comparison cover the terminator as well. "~Cancel" at 473 takes
        // 8 bytes and so ends exactly at 481, the end of the template.
        const QByteArray expected = QByteArray(t.text) + '\0';
        EXPECT_EQ(bytes.sliced(t.offset, expected.size()).toByteArray(), expected) << t.offset;
    }
    EXPECT_EQ(uint8_t(bytes[480]), 0);

    DlgTemplate t;
    // Asserted, because the checks that follow have no meaning if the template could not be read.
    ASSERT_TRUE(ReadDlgTemplate(bytes, t));
    EXPECT_EQ(t.focusItem, 0xFFFF);
    // The frame comes first, then its children. An item gives either a class name or a class
    // number, and the other is empty or 0. The wheel is wider than the frame on purpose of the
    // layout: from -10 to 238 against 0 to 228, 10 units over on each side.
    const struct
    {
        const char *className;
        USHORT classNumber;
        int id;
        const char *text;
        ULONG style;
        int x, y, cx, cy;
    } items[] = {
        {"", WC_FRAME, 100, "", 0x10000080, 0, 0, 228, 170},
        {"ColorSelectClass", 0, 101, "", 0x80030000, -10, 43, 248, 135},
        {"", WC_STATIC, 102, "~Red:", 0x80012801, 4, 32, 36, 8},
        {"", WC_SPINBUTTON, 103, "", 0x80030115, 39, 31, 38, 12},
        {"", WC_STATIC, 104, "~Green:", 0x80012401, 4, 18, 36, 8},
        {"", WC_SPINBUTTON, 105, "", 0x80030115, 39, 17, 38, 12},
        {"", WC_STATIC, 106, "~Blue:", 0x80012401, 4, 4, 36, 8},
        {"", WC_SPINBUTTON, 107, "", 0x80030115, 39, 3, 38, 12},
        {"", WC_BUTTON, 108, "~OK", 0x80030400, 88, 2, 45, 14},
        {"", WC_BUTTON, 109, "~Undo", 0x80000000, 134, 2, 45, 14},
        {"", WC_BUTTON, 110, "~Cancel", 0x80000000, 180, 2, 45, 14},
    };
    // Must stop the test on a wrong count, since the loop indexes all 11 items.
    ASSERT_EQ(t.items.size(), 11);
    for (int i = 0; i < 11; ++i) {
        const DlgItem &it = t.items[i];
        SCOPED_TRACE(i);
        // Parent is an index into the items: -1 marks the frame as the root, and the controls all
        // point to item 0.
        EXPECT_EQ(it.parent, i == 0 ? -1 : 0);
        EXPECT_EQ(it.className, QByteArray(items[i].className));
        EXPECT_EQ(it.classNumber, items[i].classNumber);
        EXPECT_EQ(it.id, items[i].id);
        EXPECT_EQ(it.text, QString::fromLatin1(items[i].text));
        EXPECT_EQ(it.style, items[i].style);
        EXPECT_EQ(QList<int>({it.x, it.y, it.cx, it.cy}),
                  QList<int>({items[i].x, items[i].y, items[i].cx, items[i].cy}));
        EXPECT_TRUE(it.presParams.isEmpty());
    }
    EXPECT_EQ(t.items[0].ctlData.left(4), QByteArray("\x03\x10\x00\x04", 4));
    // The length is passed along because the data contains zeros, which would otherwise end the
    // string. Items 3, 5 and 7, the three spin buttons, must hold the same data.
    const QByteArray spinData("\x18\0\0\0\0\0\0\0\0\0\0\0\xFF\0\0\0\0\0\0\0\0\0\0\0", 24);
    for (int i : {3, 5, 7})
        EXPECT_EQ(t.items[i].ctlData.left(24), spinData) << i;
}

// The record has no padding: ParentWindow starts at 2, right after the two bytes of Size, where
// normal alignment would move it up. Adding or reordering a field shifts the offsets after it.
TEST_F(ColorWheelTest, ParamsRecordIsPacked)
{
    const struct
    {
        size_t offset, expected;
    } fields[] = {
        {offsetof(TColorWheelParams, Size), 0},
        {offsetof(TColorWheelParams, ParentWindow), 2},
        {offsetof(TColorWheelParams, OwnerWindow), 6},
        {offsetof(TColorWheelParams, NotifyMessage), 10},
        {offsetof(TColorWheelParams, SetColorMessage), 14},
        {offsetof(TColorWheelParams, Title), 18},
        {offsetof(TColorWheelParams, NoticesEnabled), 148},
        {offsetof(TColorWheelParams, InitialColor), 149},
        {offsetof(TColorWheelParams, CurrentColor), 153},
        {offsetof(TColorWheelParams, ParentRect), 157},
        {offsetof(TColorWheelParams, DialogRect), 173},
    };
    for (const auto &f : fields)
        EXPECT_EQ(f.offset, f.expected);
    // Catches padding at the end, which the offsets cannot show: DialogRect starts at 173 and its
    // 16 bytes end at 189.
    EXPECT_EQ(sizeof(TColorWheelParams), 189u);
}

TEST_F(ColorWheelTest, ShowsTheColourCentredWithFixedTexts)
{
    TColorWheel wheel;
    wheel.Color = 0x3366CC;
    Modal::ExpectDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Color"));
        EXPECT_EQ(Spins(d), 0x3366CCu);
        EXPECT_EQ(Wheel(d)->Color(), 0x3366CCu);
        QStringList labels;
        for (const char *id : {"102", "104", "106", "108", "109", "110"}) {
            QWidget *w = WinWidget(Item(d, QByteArray(id).toUInt()));
            labels << (qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text()
                                                 : qobject_cast<QPushButton *>(w)->text());
        }
        // The template marks the shortcut letter with "~"; the Qt widgets carry "&" in its place.
        EXPECT_EQ(labels, QStringList({"&Red:", "&Green:", "&Blue:", "&OK", "&Undo", "&Cancel"}));
        EXPECT_TRUE(Button(d, 108)->isDefault());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred by the frame's corner: half of what the desktop has more.
        const int x = (screen.width() - d.width()) / 2, y = (screen.height() - d.height()) / 2;
        // y counts from the bottom of the screen, so it is turned over for Qt. With a screen 600
        // high and a dialog of 201, y is 199 and the top lies at 600 - 199 - 201 = 200; halving
        // from the top would give 199.
        EXPECT_EQ(d.pos(), QPoint(x, screen.height() - y - d.height()));
        // Click only builds the step; the second pair of parentheses runs it at once.
        Click(110)(d);
    });
    EXPECT_FALSE(wheel.Execute());
}

TEST_F(ColorWheelTest, ExecuteGivesTheColourChosen)
{
    // Execute returns true only if the dialog ends with OK and the colour differs from the start.
    // Typing 250 makes red 0xFA and typing 51 brings back 0x33, so that row counts as unchanged.
    // Undo returns to the starting colour, whatever number of changes came before.
    const struct
    {
        const char *name;
        uint32_t start;
        QList<Step> steps;
        bool result;
        uint32_t color;
    } cases[] = {
        {"OK unchanged", 0x3366CC, {Click(108)}, false, 0x3366CC},
        {"red typed", 0x3366CC, {Type(103, 250), Click(108)}, true, 0xFA66CC},
        {"changed and set back", 0x3366CC, {Type(103, 250), Type(103, 51), Click(108)}, false, 0x3366CC},
        {"undo, OK", 0x3366CC, {Type(103, 250), Type(107, 0), Click(109), Click(108)}, false, 0x3366CC},
        {"undo, then green", 0x3366CC, {Type(103, 250), Click(109), Type(105, 0), Click(108)}, true, 0x3300CC},
        {"Enter is OK", 0x3366CC, {Type(107, 1), Enter}, true, 0x336601},
        {"cancel", 0x3366CC, {Type(103, 250), Click(110)}, false, 0x3366CC},
        {"Esc", 0x3366CC, {Type(103, 250), Esc}, false, 0x3366CC},
        {"close button", 0x3366CC, {WheelPick(0x102030), Close}, false, 0x3366CC},
        {"wheel pick", 0x3366CC, {WheelPick(0x102030), Click(108)}, true, 0x102030},
        {"black picked", 0x3366CC, {WheelPick(0), Click(108)}, true, 0},
        {"undo after a pick", 0x3366CC, {WheelPick(0x102030), Click(109), Click(108)}, false, 0x3366CC},
        // A typed component changes its byte alone, the top byte too stays.
        {"one byte typed", 0xAB102030, {Type(105, 255), Click(108)}, true, 0xAB10FF30},
        // A pick replaces all 32 bits.
        {"pick replaces all", 0xAB102030, {WheelPick(0x405060), Click(108)}, true, 0x405060},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so no colour or state carries over from the row before.
        TColorWheel wheel;
        wheel.Color = c.start;
        Modal::ExpectDialog([&](QDialog &d) {
            for (const Step &s : c.steps)
                s(d);
            // Each row's last step must close the dialog itself; otherwise the end of the script
            // would hide that it did not.
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(wheel.Execute(), c.result);
        EXPECT_EQ(wheel.Color, c.color);
    }
}

TEST_F(ColorWheelTest, WheelAndSpinButtonsFollowEachOther)
{
    TColorWheel wheel;
    wheel.Color = 0x3366CC;
    Modal::ExpectDialog([](QDialog &d) {
        // A pick moves the three spin buttons; their notices do not come back
        // to the wheel, which still shows what it showed.
        WheelPick(0x102030)(d);
        EXPECT_EQ(Spins(d), 0x102030u);
        EXPECT_EQ(Wheel(d)->Color(), 0x3366CCu);
        // A typed component goes to the wheel.
        Type(107, 0x99)(d);
        // The wheel gets the whole colour, not just the typed blue: the red and green of the pick,
        // which it had not shown until now, arrive with it.
        EXPECT_EQ(Wheel(d)->Color(), 0x102099u);
        // Undo puts spin buttons and wheel back.
        Click(109)(d);
        // Goes back past both the pick and the typed value, to the colour Execute started with.
        EXPECT_EQ(Spins(d), 0x3366CCu);
        EXPECT_EQ(Wheel(d)->Color(), 0x3366CCu);
        EXPECT_TRUE(d.isVisible());
        Click(110)(d);
    });
    EXPECT_FALSE(wheel.Execute());
}

TEST_F(ColorWheelTest, UserClicksTheWheelAndSeesTheColour)
{
    TColorWheel wheel;
    wheel.Color = 0x3366CC; // brightness 0xCC
    Modal::ExpectDialog([](QDialog &d) {
        ColorSelect *w = Wheel(d);
        // The centre of the wheel has no saturation: grey at the brightness shown.
        const QPointF centre = w->WheelRect().center();
        // Here real mouse events go to the wheel control, so its own notice to the dialog is
        // tested, which WheelPick only imitates.
        QMouseEvent press(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, w->mapToGlobal(centre),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
        // Brightness is the largest component, 0xCC of 33, 66 and CC. With no saturation, all
        // three components take that value.
        EXPECT_EQ(Spins(d), 0xCCCCCCu);
        // The swatch shows a typed colour.
        Type(103, 0xFF)(d);
        const QImage shot = d.grab().toImage();
        // The picture covers the whole dialog, so the swatch's position is converted from the
        // wheel's coordinates to the dialog's.
        const QPoint swatch = w->mapTo(&d, w->SwatchRect().center());
        // The mask drops the alpha byte that a pixel carries above its red, green and blue.
        EXPECT_EQ(shot.pixel(swatch) & 0xFFFFFF, 0xFFCCCCu);
        Click(108)(d);
    });
    EXPECT_TRUE(wheel.Execute());
    EXPECT_EQ(wheel.Color, 0xFFCCCCu);
}

TEST_F(ColorWheelTest, TitleKeepsItsFirst128Characters)
{
    TColorWheel wheel;
    // The limit counts characters, not bytes: 100 plain letters and 28 of the others remain. Cut
    // at 128 bytes of UTF-8, where each of the others takes two, only 14 of them would.
    const QString longTitle = QString(100, u'a') + QString(100, QChar(0xE4));
    wheel.SetDlgTitle(longTitle);
    EXPECT_EQ(wheel.DlgTitle(), longTitle.left(128));
    Modal::ExpectDialog([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), longTitle.left(128));
        Esc(d);
    });
    EXPECT_FALSE(wheel.Execute());
}

TEST_F(ColorWheelTest, FreesWhatItTookOnEveryPath)
{
    TColorWheel wheel;
    wheel.Color = 0x123456;
    Modal::ExpectDialog([](QDialog &d) { Type(103, 1)(d); }); // left open: as Esc
    EXPECT_FALSE(wheel.Execute());
    EXPECT_EQ(wheel.Color, 0x123456u);
    // The window class the dialog needs is registered only while Execute runs, and must be gone
    // again even though the script did not close the dialog.
    EXPECT_FALSE(WinQueryClassInfo("ColorSelectClass"));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->windowTitle(), QStringLiteral("Edit Color"));
}

TEST_F(ColorWheelTest, WithoutTheLibraryNothingIsShown)
{
    RemoveLibrary(QStringLiteral("WPCONFIG"));
    TColorWheel wheel;
    wheel.Color = 0x123456;
    // Execute has to return without asking for a dialog; TearDown would report one as unexpected.
    EXPECT_FALSE(wheel.Execute()); // no dialog step queued: none may be asked for
    EXPECT_EQ(wheel.Color, 0x123456u);
    // Put back because the installed libraries are shared beyond this test and other tests need
    // the wheel.
    InstallLibrary(QStringLiteral("WPCONFIG"), ColorSelectLibrary());

    // A library that does not register the class: the dialog cannot be made.
    InstallLibrary(QStringLiteral("WPCONFIG"), LibraryEntry{});
    // Fails at a later point than before: the library is found, but the control's class is unknown
    // when the dialog is to be made. The colour must stay as it was here too.
    EXPECT_FALSE(wheel.Execute());
    EXPECT_EQ(wheel.Color, 0x123456u);
    InstallLibrary(QStringLiteral("WPCONFIG"), ColorSelectLibrary());
    // Neither the failed attempts nor installing the library may leave the class registered.
    EXPECT_FALSE(WinQueryClassInfo("ColorSelectClass"));
}
