// The pictures of the tool palette's buttons, drawn here so that they stay
// sharp and need no files beside the program.
#include "mainwindow/commands.h"
#include "mainwindow/tool_palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Ink(0x20, 0x20, 0x20);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Red(0xC0, 0x10, 0x10);
const QColor Green(0x10, 0x80, 0x20);
const QColor Sky(0x9C, 0xD0, 0xF4);
const QColor Sun(0xF8, 0xC8, 0x10);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Grey(0xA0, 0xA0, 0xA0);
const QColor Dark(0x60, 0x60, 0x60);

// The size is in pixels, not points, so a letter fits the fixed boxes below whatever the screen's
// resolution. The serif hint lets Qt pick a similar face where the named one is not installed.
QFont LetterFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A framed landscape: sky, sun and two hills.
void DrawImage(QPainter &p)
{
    const QRectF frame(2.5, 5.5, 27, 21);
    p.fillRect(frame, Sky);
    p.setPen(Qt::NoPen);
    p.setBrush(Sun);
    p.drawEllipse(QPointF(22, 11), 3.5, 3.5);
    // The outline starts and ends on the frame's lower corners: 2.5 + 27 = 29.5 across and 5.5 +
    // 21 = 26.5 down.
    QPainterPath hills;
    hills.moveTo(2.5, 26.5);
    hills.lineTo(2.5, 20);
    hills.lineTo(11, 12);
    hills.lineTo(17, 18);
    hills.lineTo(21, 15);
    hills.lineTo(29.5, 23);
    hills.lineTo(29.5, 26.5);
    hills.closeSubpath();
    p.setBrush(Green);
    p.drawPath(hills);
    // The frame comes last, to cover the edges of the sky and the hills. Without clearing the
    // brush, drawRect would fill the whole picture green.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink, 1.5));
    p.drawRect(frame);
}

// A capital letter on its baseline with a text caret after it.
void DrawText(QPainter &p)
{
    p.setPen(Navy);
    p.setFont(LetterFont(26, true));
    p.drawText(QRectF(0, 0, 25, 31), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("A"));
    p.setPen(QPen(Red, 2));
    p.drawLine(QPointF(27, 6), QPointF(27, 28));
}

// A framed block of lines of text.
void DrawTextArea(QPainter &p)
{
    // Edges lie on half coordinates because an antialiased pen one pixel wide is centred on its
    // line: at 3.5 it covers exactly the pixel from 3 to 4 and stays sharp.
    const QRectF box(3.5, 2.5, 25, 27);
    p.fillRect(box, Paper);
    p.setPen(QPen(Ink, 1));
    p.drawRect(box);
    p.setPen(QPen(Navy, 2));
    // The longest line ends at 7 + 19 = 26 and the last lies at 8 + 4.5 * 4 = 26, both inside the
    // box.
    const int lengths[] = {13, 19, 17, 19, 10};
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(7, 8 + 4.5 * i), QPointF(7 + lengths[i], 8 + 4.5 * i));
}

// Letters set along an arc.
void DrawArcText(QPainter &p)
{
    // The centre lies below the 32 pixel picture, so just the top of the circle shows. Qt counts
    // arcs in sixteenths of a degree, anticlockwise from three o'clock: 40 to 140 degrees is even
    // about the top.
    const QPointF centre(16, 36);
    p.setPen(QPen(Grey, 1.5));
    p.drawArc(QRectF(centre.x() - 15, centre.y() - 15, 30, 30), 40 * 16, 100 * 16);
    p.setPen(Navy);
    p.setFont(LetterFont(12, true));
    const QString letters = QStringLiteral("ABC");
    for (int i = 0; i < 3; ++i) {
        // Each letter starts from the unturned coordinates; without save and restore the turns of
        // -32, 0 and 32 degrees would add up.
        p.save();
        p.translate(centre);
        p.rotate(-32 + 32 * i); // clockwise from straight up
        p.drawText(QRectF(-6, -30, 12, 13), Qt::AlignCenter, letters.mid(i, 1));
        p.restore();
    }
}

// A rectangle, an ellipse and a triangle.
void DrawShape(QPainter &p)
{
    // The three shapes overlap, so their order decides which lies on top.
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(0x40, 0x70, 0xE0));
    p.drawRect(QRectF(3.5, 4.5, 20, 16));
    p.setBrush(Red);
    p.drawEllipse(QRectF(17.5, 13.5, 21, 16));
    QPainterPath triangle;
    triangle.moveTo(6.5, 34.5);
    triangle.lineTo(14, 20.5);
    triangle.lineTo(21.5, 34.5);
    triangle.closeSubpath();
    p.setBrush(Green);
    p.drawPath(triangle);
}

// A printer with a sheet of labels coming out at the top.
void DrawPrint(QPainter &p)
{
    // The sheet is drawn first and reaches down to 17.5; the body, starting at 15.5, then hides
    // its lower edge, so that the sheet seems to come out of it.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(11.5, 2.5, 19, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF8, 0xE0, 0x90));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRoundedRect(QRectF(13.5 + 8.5 * col, 4.5 + 6 * row, 7, 4.5), 1, 1);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Grey);
    p.drawRoundedRect(QRectF(3.5, 15.5, 35, 14), 2, 2);
    p.setBrush(Dark);
    p.drawRect(QRectF(8.5, 29.5, 25, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawEllipse(QPointF(33, 20), 1.5, 1.5);
    p.setPen(QPen(Ink, 1));
    p.drawLine(QPointF(9, 24.5), QPointF(33, 24.5));
}

} // namespace

// A command without a picture gives a fully transparent pixmap, not a null one.
QPixmap PalettePicture(int command)
{
    // These two pictures reach to 38.5 across and 34.5 down, which a 32 pixel square would cut
    // off.
    const bool large = command == cmdInsertShape || command == cmdPrint;
    QPixmap pixmap(large ? QSize(42, 38) : QSize(32, 32));
    // A new pixmap's contents are undefined until filled, and the drawings leave much of it
    // uncovered.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (command) {
    case cmdInsertBitmap: DrawImage(p); break;
    case cmdInsertText: DrawText(p); break;
    case cmdInsertTextArea: DrawTextArea(p); break;
    case cmdInsertArcText: DrawArcText(p); break;
    case cmdInsertShape: DrawShape(p); break;
    case cmdPrint: DrawPrint(p); break;
    default: break;
    }
    return pixmap;
}
