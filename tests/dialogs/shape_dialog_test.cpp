/*
 * Clicks through the shape dialog as a user would, then checks the shape object, the menus, the
 * canvas calls or the saved file. Answers are queued with Modal::ExpectDialog before the command
 * that opens the dialog, and the checks follow once that command has returned. Queued answers are
 * used in the order the dialogs open. The shape dialog's handler therefore comes first, and the
 * colour answers follow in the order in which that handler clicks the colour buttons.
 */
#include "dialogs/shape_dialog.h"
#include "mainwindow/commands.h"
#include "mainwindow/window_support.h"
#include "objects/label_data.h"
#include "objects/shape_object.h"
#include "platform/color_select.h"
#include "platform/pm_dialog.h"
#include "platform/recording_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

namespace {

// qobject_cast gives null for a dialog of another class, so a failure here usually means that the
// queued answers and the opened dialogs are out of step.
TForm7 &Dialog(QDialog &d)
{
    auto *f = qobject_cast<TForm7 *>(&d);
    EXPECT_NE(f, nullptr);
    return *f;
}

// The colour dialog, answered through its own messages: the wheel's notice
// of a pick, then its OK button.
void ExpectColourPick(uint32_t rgb)
{
    // The colour is captured by value because the handler runs later, when this function has
    // already returned.
    Modal::ExpectDialog([rgb](QDialog &d) {
        WinSendMsg(WinHandle(&d), CSN_COLORPICKED, MPFROMLONG(rgb), 0);
        qobject_cast<QPushButton *>(WinWidget(WinWindowFromID(WinHandle(&d), 108)))->click();
    });
}

// A colour dialog left open by its handler counts as cancelled.
void ExpectColourCancelled()
{
    Modal::ExpectDialog([](QDialog &) {});
}

// A pick in the list, as the user makes it.
void Pick(QComboBox *combo, int index)
{
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so the
    // signal is sent by hand; the index is set first so that a slot reads the new one.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

TGeometricCtrlObject *Only(Window &w)
{
    // A wrong count is reported without ending the test. An empty layout gives null, which callers
    // test with ASSERT_NE; the cast is unchecked, so the layout must hold a shape.
    EXPECT_EQ(w.form->CurrentLayout().size(), 1);
    return w.form->CurrentLayout().isEmpty() ? nullptr
                                             : static_cast<TGeometricCtrlObject *>(w.form->CurrentLayout().first());
}

// A shape inserted through its dialog with these values.
TGeometricCtrlObject *Insert(Window &w, int kind, uint32_t line, bool filled, uint32_t fill)
{
    // Button1 asks for the line colour and Button2 for the fill colour, so the two answers below
    // are queued in that order. Swapping either pair alone would exchange the colours.
    Modal::ExpectDialog([=](QDialog &d) {
        TForm7 &f = Dialog(d);
        Pick(f.ComboBox1, kind);
        f.Button1->click();
        f.CheckBox1->click(); // the fill colour can be set only while filled...
        f.Button2->click();
        if (!filled)
            f.CheckBox1->click(); // ...and stays when unchecked
        f.BitBtn1->click();
    });
    ExpectColourPick(line);
    ExpectColourPick(fill);
    w.form->SendCommand(cmdInsertShape);
    // The new shape is taken from the end of the layout, so this also works when other objects are
    // there already.
    return w.form->CurrentLayout().isEmpty() ? nullptr
                                             : static_cast<TGeometricCtrlObject *>(w.form->CurrentLayout().last());
}

} // namespace

TEST(ShapeDialog, InsertedShapeTakesExactlyWhatWasSet)
{
    Window w;
    Modal::ExpectDialog([](QDialog &d) {
        TForm7 &f = Dialog(d);
        EXPECT_EQ(f.windowTitle(), GetText(16000));
        // A failed ASSERT in a handler leaves just the handler, not the test, and the checks after
        // SendCommand still run.
        ASSERT_EQ(f.ComboBox1->count(), 4);
        EXPECT_EQ(f.ComboBox1->itemText(3), GetText(16103));
        // A new shape: a black, unfilled rectangle; the fill colour can wait.
        EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
        EXPECT_FALSE(f.CheckBox1->isChecked());
        EXPECT_FALSE(f.Button2->isEnabled());
        EXPECT_FALSE(f.Panel3->isEnabled());
        Pick(f.ComboBox1, 2);
        f.Button1->click();
        // The first queued colour answer has been used up by the click on Button1, so the swatch
        // shows it before OK is pressed.
        EXPECT_EQ(TForm7::PanelColor(f.Panel2), 0x123456u);
        f.CheckBox1->click();
        EXPECT_TRUE(f.Button2->isEnabled());
        EXPECT_TRUE(f.Panel3->isEnabled());
        f.Button2->click();
        EXPECT_EQ(TForm7::PanelColor(f.Panel3), 0xFFEE00u);
        f.BitBtn1->click();
    });
    ExpectColourPick(0x123456);
    ExpectColourPick(0xFFEE00);
    w.form->SendCommand(cmdInsertShape);

    TGeometricCtrlObject *o = Only(w);
    ASSERT_NE(o, nullptr);
    // The kind is the index in the list: entry 2 was picked, so 2 is stored.
    EXPECT_EQ(o->ShapeKind, 2);
    EXPECT_EQ(o->LineColor, 0x123456u);
    EXPECT_EQ(o->FillColor, 0xFFEE00u);
    EXPECT_TRUE(o->Filled);
    EXPECT_TRUE(Modified);
    EXPECT_EQ(w.form->LockObject, o);
    // The Objects menu lists it under shapes, by its fixed caption.
    QMenu *shapes = w.form->SubMenu(QStringLiteral("MenuItem36"));
    ASSERT_EQ(OpenedEntries(shapes).size(), 1);
    EXPECT_EQ(OpenedEntries(shapes).first()->text(), QStringLiteral("Shape"));
}

TEST(ShapeDialog, CancelLeavesTheShapeAsItWas)
{
    Window w;
    TGeometricCtrlObject *o = Insert(w, 3, 0x0000FF, true, 0x00FF00);
    ASSERT_NE(o, nullptr);
    // The insert has set the flag; without this reset the check at the end could not tell whether
    // the cancelled dialog had touched it.
    Modified = false;
    Modal::ExpectDialog([](QDialog &d) {
        TForm7 &f = Dialog(d);
        // The dialog opens on the shape's values.
        EXPECT_EQ(f.ComboBox1->currentIndex(), 3);
        EXPECT_EQ(TForm7::PanelColor(f.Panel2), 0x0000FFu);
        EXPECT_EQ(TForm7::PanelColor(f.Panel3), 0x00FF00u);
        EXPECT_TRUE(f.CheckBox1->isChecked());
        EXPECT_TRUE(f.Button2->isEnabled());
        // Kind, fill and line colour are all changed before Cancel, so a value written to the
        // shape too early would show up below. Button2 is not clicked, hence the single colour
        // answer.
        Pick(f.ComboBox1, 1);
        f.CheckBox1->click();
        f.Button1->click();
        f.BitBtn2->click();
    });
    ExpectColourPick(0xABCDEF);
    w.form->MenuItem3OnClick();
    EXPECT_EQ(o->ShapeKind, 3);
    EXPECT_EQ(o->LineColor, 0x0000FFu);
    EXPECT_EQ(o->FillColor, 0x00FF00u);
    EXPECT_TRUE(o->Filled);
    EXPECT_FALSE(Modified);

    // A cancelled insert leaves nothing.
    Modal::ExpectDialog([](QDialog &d) { Dialog(d).BitBtn2->click(); });
    w.form->SendCommand(cmdInsertShape);
    // The one object left is the shape inserted at the start.
    EXPECT_EQ(w.form->CurrentLayout().size(), 1);
}

TEST(ShapeDialog, UncheckedFillKeepsItsColourAndACancelledPickChangesNothing)
{
    Window w;
    TGeometricCtrlObject *o = Insert(w, 0, 0x000000, true, 0x00FF00);
    ASSERT_NE(o, nullptr);
    Modal::ExpectDialog([](QDialog &d) {
        TForm7 &f = Dialog(d);
        // This opens the colour dialog, which takes the cancelled answer queued after this
        // handler.
        f.Button1->click(); // cancelled: the swatch stays
        EXPECT_EQ(TForm7::PanelColor(f.Panel2), 0x000000u);
        f.CheckBox1->click();
        EXPECT_FALSE(f.Button2->isEnabled());
        f.BitBtn1->click();
    });
    ExpectColourCancelled();
    w.form->MenuItem3OnClick();
    EXPECT_FALSE(o->Filled);
    // Filled and FillColor are separate values: switching the fill off clears the first and leaves
    // the second at 0x00FF00.
    EXPECT_EQ(o->FillColor, 0x00FF00u);
    EXPECT_EQ(o->LineColor, 0x000000u);
    EXPECT_EQ(o->ShapeKind, 0);
}

TEST(ShapeDialog, KindOutsideTheListSelectsNothingAndComesBackAsMinusOne)
{
    Window w;
    TGeometricCtrlObject *o = Insert(w, 1, 0x000000, false, 0x000000);
    ASSERT_NE(o, nullptr);
    // The list has entries 0 to 3, so these are one below the range, the first one above it and
    // one far beyond.
    for (int32_t kind : {-1, 4, 77}) {
        // The field is written directly because the list offers no way to choose such a kind.
        o->ShapeKind = kind;
        Modal::ExpectDialog([](QDialog &d) {
            TForm7 &f = Dialog(d);
            EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
            RecordingCanvas preview;
            f.Panel1OnPaint(preview);
            EXPECT_EQ(preview.CallsOf(QStringLiteral("FillRect")).size(), 1); // only the white ground
            for (const char *figure : {"Outline", "RoundedOutline", "Ellipse", "Polygon"})
                EXPECT_TRUE(preview.CallsOf(QLatin1String(figure)).isEmpty()) << figure;
            f.BitBtn1->click();
        });
        w.form->MenuItem3OnClick();
        // OK stores the list's index, which is -1 when nothing is selected; 77 thus comes back as
        // -1 and not as 77.
        EXPECT_EQ(o->ShapeKind, -1) << kind;
    }
}

TEST(ShapeDialog, PreviewDrawsTheShapeFiveInsideThePanel)
{
    Window w;
    TForm7 f;
    // The values are set before show, so the preview is tested on the dialog's fields without any
    // object behind it.
    f.LineColor = 0x0000FF;
    f.FillColor = 0x00FF00;
    f.ShapeKind = 3;
    f.Filled = true;
    f.show();
    // These are the highest coordinates in the panel, not its sizes. The canvas counts y upwards
    // from the bottom, so top is the largest y.
    const int right = f.Panel1->width() - 1, top = f.Panel1->height() - 1;
    // Half the width of the inset box, rounded down. For a panel 101 wide, right is 100, the box
    // runs from 5 to 95, hw is 45 and the apex lies at x 50.
    const int hw = (right - 10) / 2;
    // The corners run from bottom left over the apex to bottom right.
    const QString triangle = QStringLiteral("Polygon(5,5,%1,%2,%3,5)").arg(5 + hw).arg(top - 5).arg(right - 5);
    RecordingCanvas preview;
    f.Panel1OnPaint(preview);
    // White ground; the fill traced and filled, the outline in the line colour over it.
    const QStringList calls = preview.Calls;
    // Takes the two calls just before the ground is filled: both colours must be white by then, or
    // the rectangle would get a different fill or edge.
    EXPECT_EQ(calls.mid(calls.indexOf(QStringLiteral("FillRect(0,0,%1,%2)").arg(right).arg(top)) - 2, 2),
              QStringList({"SetBrushColor(0xFFFFFF)", "SetPenColor(0xFFFFFF)"}));
    // The list is compared from BeginPath to its end, so an extra call after the outline fails
    // too. The outline comes last because the fill would otherwise cover its inner edge.
    EXPECT_EQ(calls.mid(calls.indexOf(QStringLiteral("BeginPath()"))),
              QStringList({"BeginPath()", "SetPenColor(0x0000FF)", triangle, "EndPath()", "SetPenColor(0x00FF00)",
                           "FillPath()", "SetPenColor(0x0000FF)", triangle}));

    // And by its pixels: apex at the top centre of the inset box, base along its bottom.
    f.Panel1->repaint();
    const QImage img = f.Panel1->grab().toImage();
    // Image rows count from the top, so y is turned over: y 0 reads the last row. The mask drops
    // the alpha byte.
    auto at = [&](int x, int y) { return img.pixel(x, img.height() - 1 - y) & 0xFFFFFF; };
    EXPECT_EQ(at(5 + hw, top - 5), 0x0000FFu);
    // One pixel above the apex is still ground, which pins the inset to exactly five.
    EXPECT_EQ(at(5 + hw, top - 4), 0xFFFFFFu);
    EXPECT_EQ(at(5, 5), 0x0000FFu);
    EXPECT_EQ(at(right - 5, 5), 0x0000FFu);
    EXPECT_EQ(at(5 + hw, 5), 0x0000FFu);
    EXPECT_EQ(at(5 + hw, top / 2), 0x00FF00u);
    // This point is inside the inset box but left of the slanting side, so a filled box instead of
    // a triangle would fail here.
    EXPECT_EQ(at(10, top - 10), 0xFFFFFFu);

    // Another kind picked: the preview follows the list at once.
    Pick(f.ComboBox1, 1);
    RecordingCanvas rounded;
    f.Panel1OnPaint(rounded);
    EXPECT_EQ(rounded.CallsOf(QStringLiteral("RoundedOutline")).last(),
              QStringLiteral("RoundedOutline(5,5,%1,%2,10,10)").arg(right - 5).arg(top - 5));
}

TEST(ShapeDialog, ShapesComeBackFromDesignFilesAndTheClipboard)
{
    Window w;
    TGeometricCtrlObject *o = Insert(w, 2, 0x112233, true, 0x445566);
    ASSERT_NE(o, nullptr);
    o->X = 1200;
    o->W = 3400;
    const QString name = w.dir.Path(QStringLiteral("shapes.lab"));
    // With a name set beforehand, the save below needs no file dialog, and none is queued.
    w.form->SetFileName(name);
    w.form->MenuItem24OnClick();
    const QByteArray saved = w.dir.Read(QStringLiteral("shapes.lab"));

    w.form->OpenLabelFile(name);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
    // The shape is fetched again after loading; the pointer from before the load is not used any
    // more.
    TGeometricCtrlObject *back = Only(w);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TypeCode, tcShape);
    EXPECT_EQ(back->X, 1200);
    EXPECT_EQ(back->W, 3400);
    EXPECT_EQ(back->ShapeKind, 2);
    EXPECT_EQ(back->LineColor, 0x112233u);
    EXPECT_EQ(back->FillColor, 0x445566u);
    EXPECT_TRUE(back->Filled);
    EXPECT_EQ(OpenedEntries(w.form->SubMenu(QStringLiteral("MenuItem36"))).size(), 1);
    w.form->MenuItem24OnClick();
    // Saving the loaded design must give the same bytes, which also covers stored values that are
    // not compared one by one above.
    EXPECT_EQ(w.dir.Read(QStringLiteral("shapes.lab")), saved);

    // The copy is taken from the locked object, so the shape is locked first.
    w.form->SETLOCKOBJECT(back);
    w.form->SendCommand(cmdCopy);
    w.form->SendCommand(cmdPaste);
    ASSERT_EQ(w.form->CurrentLayout().size(), 2);
    auto *pasted = static_cast<TGeometricCtrlObject *>(w.form->CurrentLayout().last());
    // The paste must create an object of its own, not list the same one twice.
    EXPECT_NE(pasted, back);
    EXPECT_EQ(pasted->ShapeKind, 2);
    EXPECT_EQ(pasted->FillColor, 0x445566u);
    EXPECT_EQ(OpenedEntries(w.form->SubMenu(QStringLiteral("MenuItem36"))).size(), 2);
}
