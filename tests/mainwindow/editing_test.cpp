/*
 * Drives the form as a user would, with mouse events on the panel, key events, commands and menu
 * entries, then checks rectangles, texts, selection and Modified. Editor extends Window with a
 * fixed view scale, so objects and pointer positions share plain panel pixels. A drag runs as
 * hover, press, move with the button held, and release; some tests stop before the release to look
 * at the state in between. Modified, the grid settings and the label size are globals, so tests
 * set them just before the step they watch and put grid and size back at the end.
 */
#include "core/settings.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "objects/view_scope.h"
#include "platform/help.h"
#include "platform/retained_panel.h"
#include "platform/tab_set.h"
#include "window_support.h"

#include <QMenu>

namespace {

// A window whose view is 10 panel pixels per millimetre from the panel's corner.
struct Editor : Window
{
    // As a member it lasts as long as the Editor, and it is destroyed before the Window base.
    TViewScope view{{1000, 1000}};
    // A text of W by H pixels at (Left, Bottom).
    TTextCtrlObject *Text(int left, int bottom, int w, int h, const QString &text = QStringLiteral("t"))
    {
        // Rectangles read left, bottom, right, top, with bottom as the smaller y: Text(100, 100,
        // 100, 60) gives {100, 100, 200, 160}.
        auto *o = new TTextCtrlObject(form->Panel1);
        o->SetRect({left, bottom, left + w, bottom + h});
        o->Text = text;
        // Adding also selects the object, and the clipboard and key tests rely on that by sending
        // their commands straight afterwards.
        form->ADDOBJECT(o);
        return o;
    }
    void Hover(int x, int y) { form->Form1OnMouseMove(Qt::NoButton, x, y); }
    void Drag(int x0, int y0, int x1, int y1, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The pointer passes over the start point before the press, as a real one would. The
        // modifiers go with the press only; the later move and the release carry none.
        Hover(x0, y0);
        form->Panel1OnMouseDown(Qt::LeftButton, mods, x0, y0);
        form->Form1OnMouseMove(Qt::LeftButton, x1, y1);
        form->Panel1OnMouseUp(Qt::LeftButton, x1, y1);
    }
};

} // namespace

// A hover must show the cursor of its zone, and a press there must start the matching DragMode.
// The point (103, 102) is 3 pixels from the left edge and 2 from the bottom, so the corner wins
// over both edges; (197, 130) is near the right edge alone. Opposite corners share a cursor but
// not a mode, and the middle means a move.
TEST(MouseEditing, HoverZonesAndDragModes)
{
    // An object from (100,100) to (200,160).
    const struct { int x, y, cursor, mode; } cases[] = {
        {103, 102, -6, 6}, // near the left and bottom edges: bottom-left corner
        {197, 130, -9, 2}, // near the right edge
        {101, 130, -9, 1},
        {150, 158, -7, 5},
        {150, 101, -7, 4},
        {103, 158, -8, 8},
        {198, 101, -8, 9},
        {198, 158, -6, 7},
        {150, 130, -5, 3},
        {200, 160, -6, 7}, // the far corner itself belongs to the object
    };
    for (const auto &c : cases) {
        // Each case needs its own Editor, because the press starts a drag that is never released.
        Editor e;
        e.Text(100, 100, 100, 60);
        e.Hover(c.x, c.y);
        EXPECT_EQ(e.form->PanelCursor(), c.cursor) << c.x << "," << c.y;
        e.form->Panel1OnMouseDown(Qt::LeftButton, Qt::NoModifier, c.x, c.y);
        EXPECT_EQ(e.form->DragMode, c.mode) << c.x << "," << c.y;
    }
}

TEST(MouseEditing, DraggingMovesAndResizes)
{
    // The left edge moves by the pointer's travel: 101 to 121 shifts it by 20, to 120. The right
    // edge takes the pointer's position instead. In the last case the bottom moves from 100 to
    // 156, the height falls from 60 to 4, and the width becomes 100 * 4 / 60 = 6.67, rounded to 7.
    const struct { int x0, y0, x1, y1; bool ctrl; TRect after; } cases[] = {
        {150, 130, 170, 120, false, {120, 90, 220, 150}},  // move
        {101, 130, 121, 130, false, {120, 100, 200, 160}}, // left edge: the right edge stays
        {101, 130, 151, 130, true, {150, 100, 200, 130}},  // with Ctrl the height follows: 60 / (100/50)
        {197, 130, 250, 130, false, {100, 100, 250, 160}}, // right edge jumps to the pointer
        {198, 158, 230, 190, false, {100, 100, 230, 190}}, // top-right corner, never proportional
        {150, 101, 150, 157, true, {100, 156, 107, 160}},  // bottom edge with Ctrl: the width follows
    };
    for (const auto &c : cases) {
        Editor e;
        TTextCtrlObject *o = e.Text(100, 100, 100, 60);
        // Cleared once the object is in place, so that only the drag can set it again.
        Modified = false;
        e.Drag(c.x0, c.y0, c.x1, c.y1, c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(o->GetRect(), c.after) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_TRUE(Modified);
    }
}

// The height follows from the old width divided by the new one, which has no value when the
// pointer reaches the left edge. The height then has to stay as it is.
TEST(MouseEditing, ProportionsWithAZeroWidthKeepTheHeight)
{
    Editor e;
    TTextCtrlObject *o = e.Text(100, 100, 100, 60);
    e.Hover(197, 130);
    e.form->Panel1OnMouseDown(Qt::LeftButton, Qt::ControlModifier, 197, 130);
    e.form->Form1OnMouseMove(Qt::LeftButton, 100, 130); // new width 0
    EXPECT_EQ(o->GetHeight(), 60);
    EXPECT_EQ(o->GetWidth(), 0);
}

// The two texts overlap from (150, 130) to (200, 160). The point (160, 140) lies in both, while
// (110, 110) lies only in the lower one.
TEST(MouseEditing, ClicksSelectAndReleaseSnaps)
{
    Editor e;
    TTextCtrlObject *below = e.Text(100, 100, 100, 60);
    TTextCtrlObject *above = e.Text(150, 130, 100, 60);
    e.form->Panel1OnMouseDown(Qt::LeftButton, Qt::NoModifier, 5, 5); // empty surface
    EXPECT_EQ(e.form->LockObject, nullptr);
    e.Hover(160, 140);
    e.form->Panel1OnMouseDown(Qt::LeftButton, Qt::NoModifier, 160, 140); // the topmost wins
    EXPECT_EQ(e.form->LockObject, above);
    // The right button selects before it opens a menu: PopupMenu1 belongs to an object, PopupMenu2
    // to the empty surface, where the selection is dropped.
    e.form->Panel1OnMouseDown(Qt::RightButton, Qt::NoModifier, 110, 110);
    EXPECT_EQ(e.form->LockObject, below);
    EXPECT_TRUE(e.form->PopupMenu1->isVisible());
    e.form->PopupMenu1->hide();
    e.form->Panel1OnMouseDown(Qt::RightButton, Qt::NoModifier, 400, 400);
    EXPECT_EQ(e.form->LockObject, nullptr);
    EXPECT_TRUE(e.form->PopupMenu2->isVisible());
    e.form->PopupMenu2->hide();

    // The move alone would put the corner at (103, 98); the release brings it to the nearest grid
    // point, (100, 100).
    EnableGrid = SnapToGrid = true;
    GridSize = 10;
    e.Drag(105, 105, 108, 103); // a move by (3, -2) ends on the grid
    EXPECT_EQ(below->GetRect(), (TRect{100, 100, 200, 160}));
    // These settings are global and would carry over into later tests.
    EnableGrid = SnapToGrid = false;
    GridSize = 0;
}

TEST(MouseEditing, DragOutlineIsDrawnByInversion)
{
    Editor e;
    e.form->Panel1->setFixedSize(300, 300);
    // Lets the new panel size take effect before the reference picture is taken.
    QCoreApplication::processEvents();
    e.Text(100, 100, 100, 60);
    e.form->Panel1->repaint();
    // A deep copy, so that drawing the outline cannot change the picture it is compared with.
    const QImage before = e.form->Panel1->Image().copy();
    e.form->DrawDragOutline();
    EXPECT_NE(e.form->Panel1->Image(), before);
    // Inverting the same pixels twice restores them, so a second call erases the outline without a
    // repaint.
    e.form->DrawDragOutline();
    EXPECT_EQ(e.form->Panel1->Image(), before);
}

TEST(Clipboard, CopyCutAndPaste)
{
    Editor e;
    TMessage paste{cmdPaste};
    e.form->Dispatch(paste); // nothing copied yet
    EXPECT_EQ(e.form->CurrentLayout().size(), 0);
    EXPECT_FALSE(Modified);

    TTextCtrlObject *o = e.Text(100, 100, 50, 20, QStringLiteral("copy me"));
    // Acts on the text just added, which is still selected.
    e.form->SendCommand(cmdCut);
    EXPECT_TRUE(e.form->CurrentLayout().isEmpty());
    EXPECT_TRUE(Modified);
    e.form->ADDTAB(); // the clipboard survives a tab change and a new document
    e.form->NewDocument(true);
    e.form->SendCommand(cmdPaste);
    e.form->SendCommand(cmdPaste);
    ASSERT_EQ(e.form->CurrentLayout().size(), 2);
    // Each paste makes an object of its own and puts it on top, so index 1 is the later one. It
    // keeps the original position without an offset and becomes the selection.
    auto *copy = static_cast<TTextCtrlObject *>(e.form->CurrentLayout()[1]);
    EXPECT_EQ(copy->Text, QStringLiteral("copy me"));
    EXPECT_EQ(copy->GetRect(), (TRect{100, 100, 150, 120}));
    EXPECT_EQ(e.form->LockObject, copy);
    EXPECT_EQ(OpenedEntries(e.form->SubMenu(QStringLiteral("MenuItem8"))).size(), 2);
    (void)o;
}

TEST(Clipboard, APastedCopyKeepsEveryCharacter)
{
    Editor e;
    // These are 132 characters but 262 UTF-16 units, so a copy cut at 255 units would lose some of
    // them.
    const QString text = QStringLiteral("\u00E9\u20AC") + QStringLiteral("\U0001F600").repeated(130);
    e.Text(100, 100, 50, 20, text);
    e.form->SendCommand(cmdCopy);
    e.form->SendCommand(cmdPaste);
    ASSERT_EQ(e.form->CurrentLayout().size(), 2);
    EXPECT_EQ(static_cast<TTextCtrlObject *>(e.form->CurrentLayout()[1])->Text, text);
}

TEST(Commands, OrderDeleteAndTheSelectionEntries)
{
    Editor e;
    // The layout order is the stacking order, with index 0 at the back. The object c goes from
    // index 2 to 0 and then to the end again, and stays selected until it is deleted.
    TTextCtrlObject *a = e.Text(10, 10, 20, 20), *b = e.Text(20, 20, 20, 20), *c = e.Text(30, 30, 20, 20);
    e.form->SETLOCKOBJECT(c);
    e.form->MenuEntry(QStringLiteral("MenuItem30"))->trigger(); // to back
    EXPECT_EQ(e.form->CurrentLayout(), (QList<TCtrlObject *>{c, a, b}));
    e.form->MenuEntry(QStringLiteral("MenuItem32"))->trigger(); // to front
    EXPECT_EQ(e.form->CurrentLayout(), (QList<TCtrlObject *>{a, b, c}));
    Modified = false;
    e.form->MenuEntry(QStringLiteral("MenuItem20"))->trigger(); // delete
    EXPECT_EQ(e.form->CurrentLayout(), (QList<TCtrlObject *>{a, b}));
    EXPECT_EQ(OpenedEntries(e.form->SubMenu(QStringLiteral("MenuItem8"))).size(), 2);
    EXPECT_TRUE(Modified);
    // With the selected object gone, the entries that need a selection must be disabled.
    for (const char *name : {"MenuItem3", "MenuItem20", "MenuItem32", "MenuItem30"})
        EXPECT_FALSE(e.form->MenuEntry(QLatin1String(name))->isEnabled()) << name;
}

TEST(Commands, TypingGoesToTheSelectedTextAndMarksTheDocument)
{
    Editor e;
    TTextCtrlObject *o = e.Text(10, 10, 100, 20, QString());
    Modified = false;
    e.form->Panel1->setFocus();
    // sendEvent delivers at once, so the text can be checked without an event loop. Typing a
    // leaves the caret behind it, Left moves it to 0, and b goes in front, giving ba.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(e.form.get(), &press);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(e.form.get(), &left);
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(e.form.get(), &b);
    EXPECT_EQ(o->Text, QStringLiteral("ba"));
    EXPECT_TRUE(Modified);
    // Return carries a carriage return as its text, which must not end up in the object.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(e.form.get(), &enter);
    EXPECT_EQ(o->Text, QStringLiteral("ba"));
}

TEST(Commands, OnlyAChangedTextMarksTheDocument)
{
    // With the caret at 1, Backspace removes a and Delete removes b. Backspace at 0 and Delete at
    // 2 find nothing to remove, so like the caret keys they must leave Modified alone.
    const struct { Qt::Key key; int caret; const char *textAfter; bool modified; } cases[] = {
        {Qt::Key_Left, 1, "ab", false},   {Qt::Key_Right, 1, "ab", false},   {Qt::Key_Home, 1, "ab", false},
        {Qt::Key_End, 1, "ab", false},    {Qt::Key_Backspace, 1, "b", true}, {Qt::Key_Delete, 1, "a", true},
        {Qt::Key_Backspace, 0, "ab", false}, {Qt::Key_Delete, 2, "ab", false},
    };
    for (const auto &c : cases) {
        Editor e;
        TTextCtrlObject *o = e.Text(10, 10, 100, 20, QStringLiteral("ab"));
        o->CaretPos = c.caret;
        Modified = false;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(e.form.get(), &press);
        EXPECT_EQ(o->Text, QString::fromUtf8(c.textAfter)) << c.key;
        EXPECT_EQ(Modified, c.modified) << c.key;
    }
}

TEST(Commands, TypedCharactersBeyondTheFirstPlaneStayWhole)
{
    Editor e;
    TTextCtrlObject *o = e.Text(10, 10, 100, 20, QString());
    const QString smile = QStringLiteral("\U0001F600");
    const auto send = [&e](Qt::Key key, const QString &text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(e.form.get(), &press);
    };
    // No key constant stands for this character; it reaches the object only through the event's
    // text.
    send(Qt::Key_unknown, smile);
    send(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(o->Text, smile + QStringLiteral("x"));
    // The text has three UTF-16 units, but CaretPos counts characters. Two steps left therefore
    // reach 0, and Delete there removes both halves of the pair.
    EXPECT_EQ(o->CaretPos, 2);
    send(Qt::Key_Left);
    send(Qt::Key_Left);
    EXPECT_EQ(o->CaretPos, 0);
    send(Qt::Key_Delete);
    EXPECT_EQ(o->Text, QStringLiteral("x"));
    send(Qt::Key_unknown, smile);
    send(Qt::Key_Backspace);
    EXPECT_EQ(o->Text, QStringLiteral("x"));
    EXPECT_EQ(o->CaretPos, 0);
}

TEST(Commands, HelpShowsPanelOneThenTheContents)
{
    Editor e;
    QFile::copy(QStringLiteral(TAGORA_DATA_DIR "/tagora.html"), e.dir.Path(QStringLiteral("tagora.html")));
    SetHelpFile(QStringLiteral("tagora.html"));
    // The menu entry asks for the contents and HelpClick for the panel's own topic; LastHelpAnchor
    // follows the latest request.
    e.form->MenuEntry(QStringLiteral("MenuItem64"))->trigger();
    EXPECT_EQ(LastHelpAnchor(), QStringLiteral("contents"));
    e.form->HelpClick();
    EXPECT_EQ(LastHelpAnchor(), QStringLiteral("panel1"));
}

// The help window and its message speak the language; it opens on the screen.
TEST(Commands, HelpSpeaksTheLanguage)
{
    Editor e;
    OtherLanguage language(e.dir);
    delete HelpWindow(); // one left open before
    SetHelpFile(QStringLiteral("tagora.html"));
    // The help file is not in the test's folder yet, so the first click gives a message and opens
    // no window. Once the file is copied, the same click succeeds.
    Modal::ExpectMessage(cmdOK);
    e.form->HelpClick();
    EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatText(504, QStringLiteral("tagora.html"))});
    EXPECT_TRUE(Modal::MessagesShown().value(0).startsWith(OtherLanguage::Mark));
    EXPECT_EQ(HelpWindow(), nullptr);

    QFile::copy(QStringLiteral(TAGORA_DATA_DIR "/tagora.html"), e.dir.Path(QStringLiteral("tagora.html")));
    e.form->HelpClick();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->windowTitle(), GetText(503));
    EXPECT_TRUE(HelpWindow()->windowTitle().startsWith(OtherLanguage::Mark));
    delete HelpWindow();
}

// Objects placed on a label without a size would have none: the inserts and
// paste say what the surface says and place nothing.
TEST(Commands, NothingIsInsertedBeforeTheLabelHasASize)
{
    Editor e;
    TTextCtrlObject *o = e.Text(100, 100, 50, 20);
    // Copied while the object exists and then deleted, so the label is empty but the clipboard is
    // not. The paste below is then refused for the label's size and not for want of something to
    // paste.
    e.form->SendCommand(cmdCopy);
    e.form->DeleteSelectedObject();
    Modified = false;
    const QString says = GetText(406) + u'\n' + GetText(407);
    // A width of 0.004 counts as no size as well, so comparing with zero is not enough. One
    // missing dimension suffices to refuse.
    for (const auto &[lwidth, lheight] : {std::pair{0.0L, 30.0L}, {50.0L, 0.0L}, {0.004L, 30.0L}}) {
        Lwidth = lwidth;
        LHeight = lheight;
        for (int command : {cmdInsertText, cmdInsertTextArea, cmdInsertArcText, cmdInsertShape, cmdInsertBitmap, cmdPaste}) {
            SCOPED_TRACE(testing::Message() << double(lwidth) << "x" << double(lheight) << " command " << command);
            // Forgets the message of the command before, since exactly one is expected for each.
            Modal::Reset();
            Modal::ExpectMessage(cmdOK);
            e.form->SendCommand(command);
            EXPECT_EQ(Modal::MessagesShown(), QStringList{says});
            EXPECT_TRUE(e.form->CurrentLayout().isEmpty());
            EXPECT_FALSE(Modified);
        }
    }
    Lwidth = LHeight = 0;
    (void)o;
}
