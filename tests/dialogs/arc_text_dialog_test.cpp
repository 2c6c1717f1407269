/*
 * Operates the arc text dialog TForm11 and checks the object it fills, the dial that sets its two
 * angles and the preview of the text. Tests that go through the main window queue a handler with
 * Modal::ExpectDialog first and then send the command; the handler works the controls while the
 * dialog is open, and the object is examined afterwards. The others build the form directly after
 * a ProgramRun and paint its panels into a RecordingCanvas, whose calls are compared as text.
 * Drawing coordinates have y growing upwards, so positions are turned over wherever Qt events or
 * pixels are used.
 */
#include "core/settings.h"
#include "dialogs/arc_text_dialog.h"
#include "dialogs/font_dialog.h"
#include "mainwindow/commands.h"
#include "dialog_support.h"
#include "mainwindow/window_support.h"
#include "objects/arc_text_object.h"
#include "platform/color_select.h"
#include "platform/pm_dialog.h"
#include "platform/recording_canvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

TForm11 &Dialog(QDialog &d)
{
    auto *f = qobject_cast<TForm11 *>(&d);
    EXPECT_NE(f, nullptr);
    return *f;
}

// A click of the left button on the dial at (Dx, Dy) from its centre, y up.
void ClickDial(TForm11 &f, int dx, int dy)
{
    // Qt counts y from the top, the dial from the bottom: in a panel 200 high, dy = 30 gives py =
    // 130 and the widget row 200 - 1 - 130 = 69.
    const int px = f.Panel1->width() / 2 + dx, py = f.Panel1->height() / 2 + dy;
    const QPointF at(px, f.Panel1->height() - 1 - py);
    const QPointF global = f.Panel1->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The last button argument is the state after the event, so the release names the left button
    // as its cause but has none held down.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.Panel1, &press);
    QApplication::sendEvent(f.Panel1, &release);
}

// The main window form and the scratch directory dir come from Window.
struct Document : Window
{
    // Returns nullptr when the layout is empty or its first object is of another type, so callers
    // check the result before using it.
    TArcTextCtrlObject *Only()
    {
        EXPECT_EQ(form->CurrentLayout().size(), 1);
        return form->CurrentLayout().isEmpty() ? nullptr
                                               : dynamic_cast<TArcTextCtrlObject *>(form->CurrentLayout().first());
    }
};

} // namespace

TEST(ArcTextDialog, InsertedArcTextTakesExactlyWhatTheDialogHeld)
{
    Document doc;
    DefaultFontName = QStringLiteral("DejaVu Sans");
    DefaultPointSize = 12;
    // The angles are copied out while the dialog is open, to be compared with the object later; -1
    // is no angle the dial gives, so a handler that did not run is noticed.
    long double start = -1, end = -1;
    Modal::ExpectDialog([&](QDialog &d) {
        TForm11 &f = Dialog(d);
        EXPECT_EQ(f.windowTitle(), GetText(8000));
        EXPECT_EQ(f.StartAngle, 270.0L); // a new object's angles
        EXPECT_EQ(f.EndAngle, 90.0L);
        EXPECT_TRUE(f.RadioButton1->isChecked());
        EXPECT_FALSE(f.CheckBox3->isVisibleTo(&f));
        // The button for the band's colour stays disabled until CheckBox1 is ticked, which is why
        // that click comes before the one on Button3.
        EXPECT_FALSE(f.Button3->isEnabled());
        f.Edit1->setText(QStringLiteral("Round the world"));
        // RadioButton1 is checked, so this click sets the start: 90 + atan(20/30), about 123.7
        // degrees. After RadioButton2 the click at (-25, 40) sets the end, 360 - atan(25/40),
        // about 328.
        ClickDial(f, 30, -20); // lower right: the start
        f.RadioButton2->click();
        ClickDial(f, -25, 40); // upper left: the end
        start = f.StartAngle;
        end = f.EndAngle;
        f.CheckBox1->click();
        EXPECT_TRUE(f.Button3->isEnabled());
        f.CheckBox2->click();
        f.Button2->click();
        f.Button3->click();
        f.Button1->click();
        f.Button4->click();
    });
    // The answers must be queued before the trigger, as the whole dialog runs inside it. The
    // colours are used up in order: the first goes to Button2 for the text, the second to Button3
    // for the band.
    ExpectColourPick(0x123456);
    ExpectColourPick(0xFFEE00);
    ExpectFontPick(QStringLiteral("DejaVu Serif"), QStringLiteral("16"));
    doc.form->MenuEntry(QStringLiteral("MenuItem55"))->trigger();

    TArcTextCtrlObject *o = doc.Only();
    ASSERT_NE(o, nullptr);
    EXPECT_GT(start, 90);
    EXPECT_LT(start, 180);
    EXPECT_GT(end, 270);
    EXPECT_LT(end, 360);
    // Compared exactly, since the dialog hands its angles over without rounding; only the written
    // record shortens them.
    EXPECT_EQ(o->StartAngle, start);
    EXPECT_EQ(o->EndAngle, end);
    EXPECT_EQ(o->Text, QStringLiteral("Round the world"));
    EXPECT_EQ(o->TextColor, 0x123456u);
    EXPECT_EQ(o->BackColor, 0xFFEE00u);
    EXPECT_TRUE(o->BackColored);
    EXPECT_TRUE(o->FullRing);
    EXPECT_EQ(o->FontDescr->FaceName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(o->FontDescr->PointSize, 16);
    EXPECT_TRUE(Modified);
    EXPECT_EQ(doc.form->LockObject, o);
    const QList<QAction *> entries = OpenedEntries(doc.form->SubMenu(QStringLiteral("MenuItem56")));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->text(), GetText(12000) + QStringLiteral(" : Round the world"));

    // Copied and pasted, and through a design file, it comes back the same.
    doc.form->SendCommand(cmdCopy);
    // The paste adds its object at the end of the layout, so last() is the copy and first() the
    // original.
    doc.form->SendCommand(cmdPaste);
    ASSERT_EQ(doc.form->CurrentLayout().size(), 2);
    auto *copy = dynamic_cast<TArcTextCtrlObject *>(doc.form->CurrentLayout().last());
    ASSERT_NE(copy, nullptr);
    // The record keeps the angles as text of 15 digits.
    EXPECT_NEAR(double(copy->StartAngle), double(o->StartAngle), 1e-12);
    // With three digits before the point, 15 digits leave twelve behind it, hence the tolerance of
    // 1e-12.
    EXPECT_NEAR(double(copy->EndAngle), double(o->EndAngle), 1e-12);
    const QString name = doc.dir.Path(QStringLiteral("arc.lab"));
    doc.form->WriteDocument(name);
    // Read before the second WriteDocument, which writes to the same name. Equal bytes then show
    // that loading lost nothing that the file holds.
    const QByteArray written = doc.dir.Read(QStringLiteral("arc.lab"));
    doc.form->OpenLabelFile(name);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty()) << Modal::MessagesShown().join(u'\n').toStdString();
    ASSERT_EQ(doc.form->CurrentLayout().size(), 2);
    doc.form->WriteDocument(name);
    EXPECT_EQ(doc.dir.Read(QStringLiteral("arc.lab")), written);
}

TEST(ArcTextDialog, DialClicksGiveTheAngleClockwiseFromStraightUp)
{
    // Equal bounds mean an exact angle, others an open range. For example (10, -50) lies just
    // right of straight down, at about 168.7, between 90 and 180. Straight up must give 0 and not
    // 360.
    const struct { int dx, dy; double low, high; } cases[] = {
        {0, 50, 0, 0},      {50, 0, 90, 90},      {0, -50, 180, 180},   {-50, 0, 270, 270},
        {40, -40, 135, 135}, {-40, 40, 315, 315}, {10, -50, 90, 180},   {-50, 10, 270, 360},
        {50, 10, 0, 90},    {-10, -50, 180, 270},
    };
    ProgramRun run;
    TForm11 f;
    f.show();
    for (bool end : {false, true}) {
        (end ? f.RadioButton2 : f.RadioButton1)->setChecked(true);
        for (const auto &c : cases) {
            // Both angles are reset to a value that no click gives, so a change of the wrong one
            // shows.
            f.StartAngle = f.EndAngle = -1;
            ClickDial(f, c.dx, c.dy);
            const long double got = end ? f.EndAngle : f.StartAngle;
            EXPECT_EQ(end ? f.StartAngle : f.EndAngle, -1.0L) << "the other angle stays";
            if (c.low == c.high)
                EXPECT_NEAR(double(got), c.low, 1e-9) << c.dx << "," << c.dy;
            else {
                EXPECT_GT(got, c.low) << c.dx << "," << c.dy;
                EXPECT_LT(got, c.high) << c.dx << "," << c.dy;
            }
        }
    }
    // Exactly on the centre, and with the other buttons, nothing changes.
    f.StartAngle = 12;
    f.EndAngle = 34;
    // The centre has no direction, so no angle could be worked out from it.
    ClickDial(f, 0, 0);
    const QPointF at(10, 10);
    QMouseEvent right(QEvent::MouseButtonRelease, at, f.Panel1->mapToGlobal(at), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.Panel1, &right);
    EXPECT_EQ(f.StartAngle, 12.0L);
    EXPECT_EQ(f.EndAngle, 34.0L);
}

TEST(ArcTextDialog, CancelLeavesTheObject)
{
    Document doc;
    Modal::ExpectDialog([](QDialog &d) {
        Dialog(d).Edit1->setText(QStringLiteral("kept"));
        Dialog(d).Button4->click();
    });
    // The first dialog is accepted with Button4 and leaves the object that the second one opens.
    doc.form->SendCommand(cmdInsertArcText);
    // Inserting has set the flag; it is cleared so that the check below sees only what the
    // cancelled dialog does.
    Modified = false;
    Modal::ExpectDialog([](QDialog &d) {
        TForm11 &f = Dialog(d);
        EXPECT_EQ(f.Edit1->text(), QStringLiteral("kept"));
        f.Edit1->setText(QStringLiteral("changed"));
        // Would set the start to 180 if the dialog were accepted; the object must keep its 270.
        ClickDial(f, 0, -30);
        f.CheckBox1->click();
        f.CheckBox2->click();
        f.Button5->click();
    });
    doc.form->MenuItem3OnClick();
    TArcTextCtrlObject *o = doc.Only();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Text, QStringLiteral("kept"));
    EXPECT_EQ(o->StartAngle, 270.0L);
    EXPECT_EQ(o->EndAngle, 90.0L);
    EXPECT_FALSE(o->BackColored);
    EXPECT_FALSE(o->FullRing);
    EXPECT_FALSE(Modified);

    // A cancelled insert leaves nothing; Esc cancels too.
    Modal::ExpectDialog([](QDialog &d) { Dialog(d).Button5->click(); });
    doc.form->SendCommand(cmdInsertArcText);
    Modal::ExpectDialog([](QDialog &d) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
        // The key closes the dialog at once, while the handler is still running.
        EXPECT_FALSE(d.isVisible());
    });
    doc.form->SendCommand(cmdInsertArcText);
    // Still the one object from the beginning: neither of the two cancelled inserts added another.
    EXPECT_EQ(doc.form->CurrentLayout().size(), 1);
}

TEST(ArcTextDialog, DialShowsBothRadiiAndTheSweepClockwise)
{
    ProgramRun run;
    TForm11 f;
    const int cx = f.Panel1->width() / 2, cy = f.Panel1->height() / 2;
    // The end radius comes first in lines, as it is drawn first. An angle a ends at (cx + 60 sin
    // a, cy + 60 cos a): 30 degrees gives +30 and +52, 300 degrees gives -52 and +30. The text in
    // blue is the start angle and the sweep, here 30 - 300 + 360 = 90.
    const struct { long double start, end; QStringList lines; const char *blue; } cases[] = {
        {0, 90, {QStringLiteral("Line(%1,%2,%3,%2)").arg(cx).arg(cy).arg(cx + 60), QStringLiteral("Line(%1,%2,%1,%3)").arg(cx).arg(cy).arg(cy + 60)}, "0,90"},
        // Equal angles: both radii, no sweep.
        {180, 180, {QStringLiteral("Line(%1,%2,%1,%3)").arg(cx).arg(cy).arg(cy - 60), QStringLiteral("Line(%1,%2,%1,%3)").arg(cx).arg(cy).arg(cy - 60)}, nullptr},
        // The end before the start: clockwise through straight up.
        {300, 30, {QStringLiteral("Line(%1,%2,%3,%4)").arg(cx).arg(cy).arg(cx + 30).arg(cy + 52), QStringLiteral("Line(%1,%2,%3,%4)").arg(cx).arg(cy).arg(cx - 52).arg(cy + 30)}, "300,90"},
    };
    for (const auto &c : cases) {
        f.StartAngle = c.start;
        f.EndAngle = c.end;
        RecordingCanvas rec;
        f.Panel1OnPaint(rec);
        EXPECT_EQ(rec.CallsOf(QStringLiteral("Line(")), c.lines) << double(c.start);
        // The full circle is drawn in every case; the sweep is a second arc over it, and is absent
        // when the angles are equal.
        QStringList arcs{QStringLiteral("Arc(%1,%2,60,60,0,360)").arg(cx).arg(cy)};
        if (c.blue)
            arcs << QStringLiteral("Arc(%1,%2,60,60,%3)").arg(cx).arg(cy).arg(QLatin1String(c.blue));
        EXPECT_EQ(rec.CallsOf(QStringLiteral("Arc(")), arcs) << double(c.start);
        // Red for the end, then green for the start, then the blue sweep 4 wide.
        const QStringList &calls = rec.Calls;
        EXPECT_LT(calls.indexOf(QStringLiteral("SetPenColor(0xFF0000)")), calls.indexOf(QStringLiteral("SetPenColor(0x008000)")));
        if (c.blue)
            EXPECT_EQ(calls.mid(calls.indexOf(arcs.last()) - 2, 2),
                      (QStringList{QStringLiteral("SetPenWidth(4)"), QStringLiteral("SetPenColor(0x0000FF)")}));
    }

    // By pixels: the white face, the circle, the green start radius straight up.
    f.StartAngle = 0;
    f.EndAngle = 180;
    f.show();
    const QImage img = f.Panel1->grab().toImage();
    const int h = img.height();
    // This point is about 42 from the centre, inside the circle of 60 and away from both radii, so
    // only the face can colour it.
    EXPECT_EQ(img.pixel(cx - 30, h - 1 - (cy - 30)), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(cx, h - 1 - (cy + 30)), qRgb(0, 0x80, 0));
    EXPECT_EQ(img.pixel(cx, h - 1 - (cy - 30)), qRgb(255, 0, 0));
    // The sweep from 0 to 180 runs clockwise over the right half, so the leftmost point of the
    // circle keeps its black line.
    EXPECT_EQ(img.pixel(cx - 60, h - 1 - cy), qRgb(0, 0, 0));
}

TEST(ArcTextDialog, PreviewSpreadsTheTextOverAFixedCircle)
{
    ProgramRun run;
    TForm11 f;
    const int mid = f.Panel2->width() / 2;
    f.Edit1->setText(QStringLiteral("A"));
    // The band's colour is set while CheckBox1 is still unticked, so the missing arc below shows
    // that the box decides and not the colour.
    f.BackColor = 0x00FF00;
    f.TextColor = 0x0000FF;
    RecordingCanvas rec;
    f.Panel2OnPaint(rec);
    // One glyph sits upright at the top of the circle of radius 250 - 8
    // around (mid, -100), centred by (-4, -4) and a quarter of its height.
    EXPECT_EQ(rec.CallsOf(QStringLiteral("TextOut(")), QStringList{QStringLiteral("TextOut(%1,134,\"A\")").arg(mid - 4)});
    EXPECT_TRUE(rec.Calls.contains(QStringLiteral("SetCharDirection(100,0)")));
    EXPECT_TRUE(rec.CallsOf(QStringLiteral("Arc(")).isEmpty());

    // With the band: a circle as wide as the text is high, its middle on the curve.
    f.CheckBox1->setChecked(true);
    f.Edit1->setText(QStringLiteral("ABC"));
    RecordingCanvas band;
    f.Panel2OnPaint(band);
    // The band's centre is moved by (-8, -8) from (mid, -100), which gives mid - 8 and -108, and
    // its pen is 16 wide, the height of the text.
    EXPECT_EQ(band.CallsOf(QStringLiteral("Arc(")), QStringList{QStringLiteral("Arc(%1,-108,242,242,0,360)").arg(mid - 8)});
    EXPECT_TRUE(band.Calls.contains(QStringLiteral("SetPenWidth(16)")));
    EXPECT_EQ(band.CallsOf(QStringLiteral("TextOut(")).size(), 3);

    // No text, nothing but the panel's colour.
    f.Edit1->clear();
    // A new canvas for this painting, so that the calls recorded before are not counted.
    RecordingCanvas empty;
    f.Panel2OnPaint(empty);
    EXPECT_TRUE(empty.CallsOf(QStringLiteral("TextOut(")).isEmpty());
    EXPECT_TRUE(empty.CallsOf(QStringLiteral("Arc(")).isEmpty());
    EXPECT_EQ(empty.CallsOf(QStringLiteral("FillRect(")).size(), 1);
}

// The whole text shows: the first and last glyphs lie inside the panel, a
// character's height from its edges, mirrored about its middle.
TEST(ArcTextDialog, PreviewShowsTheWholeText)
{
    ProgramRun run;
    TForm11 f;
    const int w = f.Panel2->width(), h = f.Panel2->height();
    f.Edit1->setText(QStringLiteral("ARC TEXT SAMPLE"));
    RecordingCanvas rec;
    f.Panel2OnPaint(rec);
    const QStringList out = rec.CallsOf(QStringLiteral("TextOut("));
    // One call for each character, the two blanks included.
    ASSERT_EQ(out.size(), 15);
    QList<QPoint> at;
    for (const QString &call : out) {
        // "TextOut(" has 8 characters, so from TextOut(96,134,"A") the sections 0 and 1 of the
        // rest are 96 and 134.
        const QStringList xy = call.mid(8).section(u',', 0, 1).split(u',');
        at << QPoint(xy[0].toInt(), xy[1].toInt());
    }
    for (const QPoint &p : at) {
        EXPECT_GE(p.x(), 0) << p.x();
        // A glyph is placed by its lower left corner, so its width of 8 and, below, its height of
        // 16 are kept free at the far edges.
        EXPECT_LT(p.x(), w - 8) << p.x();
        EXPECT_GE(p.y(), 0) << p.y();
        EXPECT_LT(p.y(), h - 16) << p.y();
    }
    // The gap at the left is compared with the one at the right. Up to 16 apart is allowed,
    // because the positions are corners of turned glyphs and not their middles.
    EXPECT_NEAR(at.first().x() - 0, w - at.last().x(), 16);
    EXPECT_NEAR(at.first().y(), at.last().y(), 16);
    // On the screen too: ink near both ends of the panel, none cut at its bottom.
    f.show();
    const QImage img = f.Panel2->grab().toImage();
    // Starting from the opposite ends makes an empty picture fail both checks: left would stay at
    // w and right at -1.
    int left = w, right = -1;
    for (int y = 3; y < img.height() - 3; ++y) // inside the bevel
        for (int x = 3; x < img.width() - 3; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_LT(left, w / 4);
    EXPECT_GT(right, w * 3 / 4);
}
