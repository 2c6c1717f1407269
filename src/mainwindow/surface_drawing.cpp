// Painting the design surface: the background, the dot grid and the current
// label fitted and centred; and drawing a label on the printer.
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/view_scope.h"
#include "platform/canvas.h"
#include "platform/retained_panel.h"

#include <QRegion>
#include <vector>

// The printer is used only when printing is on and its canvas is set; otherwise drawing goes to
// the panel.
Canvas &TForm1::DrawCanvas()
{
    if (Printing && PrinterCanvas)
        return *PrinterCanvas;
    return Panel1->GetCanvas();
}

void TForm1::Panel1OnPaint()
{
    Canvas &c = Panel1->GetCanvas();
    if (!Printing) {
        c.SetMix(Mix::Overpaint);
        c.SetBrushColor(0xFFFFFF);
        c.SetPenColor(0xFFFFFF);
        // The corners belong to the rectangle, hence the - 1: a width of 400 covers pixels 0 to
        // 399.
        c.FillRect({0, 0, Panel1->ClientWidth() - 1, Panel1->ClientHeight() - 1});
    }
    // A surface this small leaves no room to fit a label in.
    if (Panel1->ClientWidth() <= 20 || Panel1->ClientHeight() <= 20)
        return;
    if (!GridOnTop)
        DrawGrid();
    DrawLabel();
    if (GridOnTop)
        DrawGrid();
}

void TForm1::DrawGrid()
{
    // A grid of less than one pixel (a first start's 0) has no points.
    if (!EnableGrid || Printing || GridSize < 1)
        return;
    Canvas &c = Panel1->GetCanvas();
    c.SetLineStyle(LineStyle::Dot);
    // Inverting keeps the points visible on light and dark alike, but a second pass over the same
    // pixels would wipe them out.
    c.SetMix(Mix::Invert);
    c.SetPenWidth(2);
    const int g = GridSize;
    // Points start at the bottom left corner and stop at the last multiple inside: a width of 100
    // with a grid of 10 gives 0 to 90. Each is a line of no length.
    for (int i = 0; i <= (Panel1->ClientWidth() - 1) / g; ++i)
        for (int j = 0; j <= (Panel1->ClientHeight() - 1) / g; ++j)
            c.Line(i * g, j * g, i * g, j * g);
    // Pen width, style and mix are put back, as the label may be drawn next.
    c.SetPenWidth(1);
    c.SetLineStyle(LineStyle::Solid);
    c.SetMix(Mix::Overpaint);
}

// Sizes count in hundredths, so 0.004 rounds to 0 and is no size, while 0.01 is one.
bool TForm1::LabelHasSize() const { return RoundToInt(100 * Lwidth) > 0 && RoundToInt(100 * LHeight) > 0; }

void TForm1::DrawLabel()
{
    Canvas &c = DrawCanvas();
    TRect r;
    if (!Printing) {
        const int32_t w = RoundToInt(100 * Lwidth), h = RoundToInt(100 * LHeight);
        const int pw = Panel1->ClientWidth(), ph = Panel1->ClientHeight();
        if (!LabelHasSize()) {
            c.SetFont(Panel1->font());
            c.SetPenColor(0x000000);
            c.SetMix(Mix::Overpaint);
            const QString line1 = GetText(406), line2 = GetText(407);
            c.TextOut(pw / 2 - c.TextWidth(line1) / 2, ph / 2, line1);
            c.TextOut(pw / 2 - c.TextWidth(line2) / 2, ph / 2 - c.TextHeight(line2), line2);
            return;
        }
        const long double sx = (long double)w / (pw - 20), sy = (long double)h / (ph - 20);
        const long double s = sx >= sy ? sx : sy;
        const int32_t dw = RoundToInt(w / s), dh = RoundToInt(h / s);
        r = {pw / 2 - dw / 2, ph / 2 - dh / 2, pw / 2 + dw / 2, ph / 2 + dh / 2};
        TView{RoundToInt(100 * dw / Lwidth), RoundToInt(100 * dh / LHeight), r.Left, r.Bottom}.Apply();
    } else {
        r.Left = OriginX;
        r.Bottom = OriginY;
        r.Right = r.Left + RoundToInt(Lwidth * ScaleX / 100);
        r.Top = r.Bottom + RoundToInt(LHeight * ScaleY / 100);
        c.SetClip(r);
    }

    Tlabeldata *label = CurrentLabel;
    if (label->CHECKFLAG(lfFilled)) {
        c.SetBrushColor(label->FILLCOLOR);
        c.SetPenColor(label->FILLCOLOR);
        c.SetMix(Mix::Overpaint);
        c.FillRect(r);
    }
    if (label->CHECKFLAG(lfShowBackground))
        DrawObjects(FindBackgroundLabel(), false);
    DrawLayout(label);
    c.SetLineStyle(LineStyle::Solid);
    c.SetMix(Mix::Invert);
    if (!Printing || label->CHECKFLAG(lfPrintFrame)) {
        c.SetPenColor(0x000000);
        c.Outline(r);
    }
    c.SetMix(Mix::Overpaint);
    if (Printing)
        c.ClearClip();
}

void TForm1::DrawLayout(Tlabeldata *label) { DrawObjects(label, true); }

void TForm1::DrawObjects(Tlabeldata *label, bool markSelection)
{
    if (!label)
        return;
    Canvas &c = DrawCanvas();
    const QList<TCtrlObject *> &objects = label->LAYOUT;
    // What the objects above each one paint over wholly: nothing it draws
    // there can show, and the canvas need not draw it.
    std::vector<QRegion> above(size_t(objects.size()));
    QRegion covered;
    for (qsizetype i = objects.size() - 1; i >= 0; --i) {
        above[size_t(i)] = covered;
        if (TRect box; objects[i]->PaintsOver(box))
            covered = c.Covering(covered, box);
    }
    {
        // Nothing is hidden once the layout is drawn, however its drawing ends.
        struct Hiding
        {
            Canvas &On;
            ~Hiding() { On.SetHidden(QRegion()); }
        } hiding{c};
        for (qsizetype i = 0; i < objects.size(); ++i) {
            c.SetHidden(above[size_t(i)]);
            objects[i]->Draw();
        }
    }
    // The selection mark comes last; a background label's objects never carry it.
    if (markSelection && !Printing && label == CurrentLabel && LockObject)
        LockObject->InvertFrame();
}
