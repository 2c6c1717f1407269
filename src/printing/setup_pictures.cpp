#include "printing/setup_pictures.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The lengths are shown on the top-left corner of a sheet, large enough for
// the margins and gaps to read; the counts on a whole sheet of two columns
// and three rows.
constexpr QPoint Corner(3, 3);             // the sheet's top-left corner
constexpr int Margin = 13, LabelW = 24, LabelH = 17, Gap = 9;
constexpr QRect WholeSheet(6, 2, 52, 60);
constexpr int WholeMargin = 7, WholeW = 16, WholeH = 13, WholeGap = 6;

const QColor Paper = Qt::white;
const QColor Ink = Qt::black;
const QColor LabelFill(0xC0, 0xC0, 0xC0);
const QColor LabelEdge(0x80, 0x80, 0x80);
const QColor Mark(0xFF, 0x00, 0x00);
const QColor MarkFill(0xFF, 0xC0, 0xC0);

QRect CornerLabel(int column, int row)
{
    return QRect(Corner.x() + Margin + column * (LabelW + Gap), Corner.y() + Margin + row * (LabelH + Gap),
                 LabelW, LabelH);
}

QRect WholeLabel(int column, int row)
{
    return QRect(WholeSheet.left() + WholeMargin + column * (WholeW + WholeGap),
                 WholeSheet.top() + WholeMargin + row * (WholeH + WholeGap), WholeW, WholeH);
}

void DrawLabel(QPainter &p, const QRect &r, bool marked)
{
    p.setPen(marked ? Mark : LabelEdge);
    p.setBrush(marked ? MarkFill : LabelFill);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The corner of a sheet: its top and left edges, the rest running on past
// the picture.
void DrawCorner(QPainter &p, const QRect &markedLabel = QRect())
{
    p.setPen(Ink);
    p.drawLine(Corner.x(), Corner.y(), SetupPictureSize - 1, Corner.y());
    p.drawLine(Corner.x(), Corner.y(), Corner.x(), SetupPictureSize - 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const QRect l = CornerLabel(c, r);
            DrawLabel(p, l, l == markedLabel);
        }
}

void DrawWholeSheet(QPainter &p, const QList<QRect> &marked)
{
    p.setPen(Ink);
    p.setBrush(Paper);
    p.drawRect(WholeSheet.adjusted(0, 0, -1, -1));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            const QRect l = WholeLabel(c, r);
            DrawLabel(p, l, marked.contains(l));
        }
}

// A red measuring line from A to B, both on one row or one column, with an
// arrowhead at each end pointing outward.
void Arrow(QPainter &p, QPoint a, QPoint b)
{
    p.setPen(Mark);
    p.setBrush(Mark);
    p.drawLine(a, b);
    const bool vertical = a.x() == b.x();
    for (auto [tip, dir] : {std::pair{a, 1}, std::pair{b, -1}}) {
        QPolygon head;
        if (vertical)
            head << tip << QPoint(tip.x() - 2, tip.y() + 2 * dir) << QPoint(tip.x() + 2, tip.y() + 2 * dir);
        else
            head << tip << QPoint(tip.x() + 2 * dir, tip.y() - 2) << QPoint(tip.x() + 2 * dir, tip.y() + 2);
        p.drawPolygon(head);
    }
}

// The span being measured, shaded behind its arrow.
void Shade(QPainter &p, const QRect &r) { p.fillRect(r, MarkFill); }

} // namespace

QImage SetupPicture(int index)
{
    if (index < 0 || index >= SetupPictureCount)
        return QImage();
    QImage image(SetupPictureSize, SetupPictureSize, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter p(&image);
    const QRect first = CornerLabel(0, 0), right = CornerLabel(1, 0), below = CornerLabel(0, 1);
    const int midX = first.center().x(), midY = first.center().y();
    switch (index) {
    case 0: // top margin: the sheet's top edge to the first row
        Shade(p, QRect(QPoint(Corner.x() + 1, Corner.y() + 1), QPoint(SetupPictureSize - 1, first.top() - 1)));
        DrawCorner(p);
        Arrow(p, {midX, Corner.y() + 1}, {midX, first.top() - 1});
        break;
    case 1: // left margin: the sheet's left edge to the first column
        Shade(p, QRect(QPoint(Corner.x() + 1, Corner.y() + 1), QPoint(first.left() - 1, SetupPictureSize - 1)));
        DrawCorner(p);
        Arrow(p, {Corner.x() + 1, midY}, {first.left() - 1, midY});
        break;
    case 2: // horizontal space: the gap between two columns
        Shade(p, QRect(QPoint(first.right() + 1, Corner.y() + 1), QPoint(right.left() - 1, SetupPictureSize - 1)));
        DrawCorner(p);
        Arrow(p, {first.right() + 1, midY}, {right.left() - 1, midY});
        break;
    case 3: // vertical space: the gap between two rows
        Shade(p, QRect(QPoint(Corner.x() + 1, first.bottom() + 1), QPoint(SetupPictureSize - 1, below.top() - 1)));
        DrawCorner(p);
        Arrow(p, {midX, first.bottom() + 1}, {midX, below.top() - 1});
        break;
    case 4: // label height
        DrawCorner(p, first);
        Arrow(p, {midX, first.top() + 1}, {midX, first.bottom() - 1});
        break;
    case 5: // label width
        DrawCorner(p, first);
        Arrow(p, {first.left() + 1, midY}, {first.right() - 1, midY});
        break;
    case 6: { // labels across: the first row
        const QRect a = WholeLabel(0, 0), b = WholeLabel(1, 0);
        DrawWholeSheet(p, {a, b});
        const int y = a.bottom() + WholeGap / 2 + 1;
        Arrow(p, {a.left(), y}, {b.right(), y});
        break;
    }
    case 7: { // labels down: the first column
        const QRect a = WholeLabel(0, 0), c = WholeLabel(0, 2);
        DrawWholeSheet(p, {a, WholeLabel(0, 1), c});
        const int x = a.right() + WholeGap / 2 + 1;
        Arrow(p, {x, a.top()}, {x, c.bottom()});
        break;
    }
    }
    return image;
}
