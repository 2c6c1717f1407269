// Selecting, moving and resizing objects with the mouse. While a drag runs
// only a dashed inverted outline follows the pointer; the object is redrawn
// when the button is released.
#include "core/helpers.h"
#include "mainwindow/main_window.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/retained_panel.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

namespace {

// Pointer shapes of the platform's pointer set.
constexpr int crDefault = 0, crMove = -5, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9;

// Values start at 1, so a mode of 0 matches no case in Form1OnMouseMove and changes nothing.
enum : uint8_t {
    dmLeftEdge = 1, dmRightEdge, dmMove, dmBottomEdge, dmTopEdge, dmBottomLeft, dmTopRight, dmTopLeft, dmBottomRight
};

// Depth of the grab zone in panel pixels. With a left edge at 100 and a right edge at 200, x up to
// 104 counts as left and x from 196 on as right.
constexpr int Margin = 4;

Qt::CursorShape QtShape(int shape)
{
    switch (shape) {
    case crMove: return Qt::SizeAllCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

// Serves two watched objects: the window handle, once, for its first exposure, and Panel1 for
// mouse input. Anything else goes to the base class.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        // Removing the filter makes this a one-time step; later exposures no longer call
        // KeepFrameOnScreen.
        windowHandle()->removeEventFilter(this);
        KeepFrameOnScreen();
        return false;
    }
    if (watched != Panel1)
        return QMainWindow::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // The cast is valid because the three types let through above are all delivered as
    // QMouseEvent.
    auto *me = static_cast<QMouseEvent *>(event);
    const QPoint p = me->position().toPoint();
    // Panel pixels count from the bottom-left corner.
    const int x = p.x(), y = Panel1->ClientHeight() - 1 - p.y();
    RunGuarded([&] {
        if (type == QEvent::MouseButtonPress)
            Panel1OnMouseDown(me->button(), me->modifiers(), x, y);
        else if (type == QEvent::MouseMove)
            Form1OnMouseMove(me->buttons(), x, y);
        else
            Panel1OnMouseUp(me->button(), x, y);
    });
    // Returning true consumes the event, so Panel1 does not handle it a second time.
    return true;
}

// The shape is stored as well as shown, because Panel1OnMouseDown derives the drag mode from
// m_panelCursor.
void TForm1::SetPanelCursor(int shape)
{
    m_panelCursor = shape;
    Panel1->setCursor(QtShape(shape));
}

// Searches from the end of the layout, so where objects overlap the one later in the list is hit.
// Returns null over empty ground.
TCtrlObject *TForm1::ObjectAt(int x, int y)
{
    const QList<TCtrlObject *> &layout = CurrentLayout();
    for (qsizetype i = layout.size() - 1; i >= 0; --i)
        if (layout[i]->ContainsPoint(x, y))
            return layout[i];
    return nullptr;
}

void TForm1::SetHoverCursor(int x, int y, int left, int bottom, int right, int top)
{
    const bool nearLeft = x <= left + Margin, nearRight = x >= right - Margin;
    const bool nearBottom = y <= bottom + Margin, nearTop = y >= top - Margin;
    // Corners come before edges, since a point in a corner also passes the edge tests. On an
    // object from 100 to 106, x = 103 is near both sides; left is tested first, as it is in
    // Panel1OnMouseDown.
    if ((nearLeft && nearBottom) || (nearRight && nearTop))
        SetPanelCursor(crSizeNESW);
    else if ((nearLeft && nearTop) || (nearRight && nearBottom))
        SetPanelCursor(crSizeNWSE);
    else if (nearLeft || nearRight)
        SetPanelCursor(crSizeWE);
    else if (nearBottom || nearTop)
        SetPanelCursor(crSizeNS);
    else
        SetPanelCursor(crMove);
}

void TForm1::Panel1OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    TCtrlObject *obj = ObjectAt(x, y);
    // Undoes the bottom-up flip made in eventFilter, because mapToGlobal expects y counted from
    // the top.
    const QPoint screen = Panel1->mapToGlobal(QPoint(x, Panel1->ClientHeight() - 1 - y));
    if (!obj) {
        SETLOCKOBJECT(nullptr);
        if (button == Qt::RightButton)
            PopupMenu2->popup(screen);
        return;
    }
    if (button == Qt::LeftButton) {
        // The pointer and object positions at the press stay fixed for the whole drag. Each move
        // computes from them, so the object keeps its distance to the pointer.
        DragStartX = x;
        DragStartY = y;
        DragOrigX = obj->GetLeft();
        DragOrigY = obj->GetBottom();
        SETLOCKOBJECT(obj);
        const int left = obj->GetLeft(), bottom = obj->GetBottom();
        // The hover cursor has already classified the point, but each resize shape covers two
        // opposite handles. One more comparison tells them apart: the NWSE shape at x <= left +
        // Margin means top left, otherwise bottom right.
        switch (m_panelCursor) {
        case crSizeWE: DragMode = x <= left + Margin ? dmLeftEdge : dmRightEdge; break;
        case crSizeNWSE: DragMode = x <= left + Margin ? dmTopLeft : dmBottomRight; break;
        case crSizeNS: DragMode = y <= bottom + Margin ? dmBottomEdge : dmTopEdge; break;
        case crSizeNESW: DragMode = x <= left + Margin ? dmBottomLeft : dmTopRight; break;
        case crMove: DragMode = dmMove; break;
        default: break;
        }
        // Ctrl is read only at the press, so pressing or releasing it during the drag has no
        // effect. Corner drags set both sizes directly and ignore it.
        KeepAspect = shift & Qt::ControlModifier;
    } else if (button == Qt::RightButton) {
        // Selecting first makes the menu's commands act on the object under the pointer.
        SETLOCKOBJECT(obj);
        PopupMenu1->popup(screen);
    }
}

void TForm1::Form1OnMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    if (!(buttons & Qt::LeftButton)) {
        if (TCtrlObject *obj = ObjectAt(x, y))
            SetHoverCursor(x, y, obj->GetLeft(), obj->GetBottom(), obj->GetLeft() + obj->GetWidth(),
                           obj->GetBottom() + obj->GetHeight());
        else
            SetPanelCursor(crDefault);
        return;
    }
    TCtrlObject *o = LockObject;
    if (!o)
        return;
    // Inverting the same pixels twice restores them. This call erases the outline at the old
    // rectangle, and the one after the switch draws it at the new one, so the rectangle must not
    // change outside this pair.
    DrawDragOutline();
    switch (DragMode) {
    case dmLeftEdge: {
        // The right edge is noted before the left one moves, so that it stays in place. With left
        // 100 and width 80 it is 180; dragging 15 to the right gives left 115 and width 65.
        const int r = o->GetLeft() + o->GetWidth();
        o->SetLeft(x - DragStartX + DragOrigX);
        SetWidthKeepAspect(r - o->GetLeft());
        break;
    }
    case dmRightEdge: SetWidthKeepAspect(x - o->GetLeft()); break;
    case dmMove:
        o->SetLeft(x - DragStartX + DragOrigX);
        o->SetBottom(y - DragStartY + DragOrigY);
        SetModified();
        break;
    // As for the left edge, but the top is the edge held still.
    case dmBottomEdge: {
        const int t = o->GetBottom() + o->GetHeight();
        o->SetBottom(y - DragStartY + DragOrigY);
        SetHeightKeepAspect(t - o->GetBottom());
        break;
    }
    case dmTopEdge: SetHeightKeepAspect(y - o->GetBottom()); break;
    // Each axis notes its fixed edge before moving the other, so the top right corner stays where
    // it was.
    case dmBottomLeft: {
        const int r = o->GetLeft() + o->GetWidth();
        o->SetLeft(x - DragStartX + DragOrigX);
        o->SetWidth(r - o->GetLeft());
        const int t = o->GetBottom() + o->GetHeight();
        o->SetBottom(y - DragStartY + DragOrigY);
        o->SetHeight(t - o->GetBottom());
        SetModified();
        break;
    }
    case dmTopRight:
        o->SetWidth(x - o->GetLeft());
        o->SetHeight(y - o->GetBottom());
        SetModified();
        break;
    case dmTopLeft: {
        const int r = o->GetLeft() + o->GetWidth();
        o->SetLeft(x - DragStartX + DragOrigX);
        o->SetWidth(r - o->GetLeft());
        o->SetHeight(y - o->GetBottom());
        SetModified();
        break;
    }
    case dmBottomRight: {
        o->SetWidth(x - o->GetLeft());
        const int t = o->GetBottom() + o->GetHeight();
        o->SetBottom(y - DragStartY + DragOrigY);
        o->SetHeight(t - o->GetBottom());
        SetModified();
        break;
    }
    default: break;
    }
    DrawDragOutline();
}

void TForm1::Panel1OnMouseUp(Qt::MouseButton button, int, int)
{
    if (button != Qt::LeftButton || !LockObject)
        return;
    // Snapping waits for the release, so the outline follows the pointer freely until then. A
    // plain click on an object passes through here too.
    TRect r = LockObject->GetRect();
    SnapRect(r);
    LockObject->SetRect(r);
    Panel1->InvalidateAll();
}

// Needs a selected object; Form1OnMouseMove checks that before calling. Line style and mix are put
// back so that later drawing on the shared canvas is neither dashed nor inverted.
void TForm1::DrawDragOutline()
{
    Canvas &c = Panel1->GetCanvas();
    c.SetPenWidth(1);
    c.SetLineStyle(LineStyle::Dash);
    c.SetMix(Mix::Invert);
    c.Outline(LockObject->GetRect());
    c.SetLineStyle(LineStyle::Solid);
    c.SetMix(Mix::Overpaint);
}

void TForm1::SetWidthKeepAspect(int32_t newWidth)
{
    TCtrlObject *o = LockObject;
    // Without a width to compare with, the height stays as it is.
    if (KeepAspect && o->GetWidth() != 0 && newWidth != 0) {
        // The ratio needs the old width, so the height is set before the width. An 80 by 40 object
        // taken to width 120 gets 40 / (80 / 120) = 60. Results below 5, negative ones included,
        // become 5.
        int32_t h = RoundToInt((long double)o->GetHeight() / ((long double)o->GetWidth() / newWidth));
        o->SetHeight(h < 5 ? 5 : h);
    }
    o->SetWidth(newWidth);
    SetModified();
}

// Counterpart of SetWidthKeepAspect with the axes exchanged. An 80 by 40 object taken to height 2
// would get width 4, which is raised to 5.
void TForm1::SetHeightKeepAspect(int32_t newHeight)
{
    TCtrlObject *o = LockObject;
    if (KeepAspect && o->GetHeight() != 0 && newHeight != 0) {
        int32_t w = RoundToInt((long double)o->GetWidth() / ((long double)o->GetHeight() / newHeight));
        o->SetWidth(w < 5 ? 5 : w);
    }
    o->SetHeight(newHeight);
    SetModified();
}
