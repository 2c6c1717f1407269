/*
 * Each override appends one formatted line to Calls, and the setters also store their argument in
 * a public field, so a test can check either the history or the latest state. Nothing is clipped,
 * normalised or checked for order: arguments are recorded as the caller gave them. Hex, Box and
 * StyleName keep the text of colours, rectangles and line styles uniform across the calls.
 */
#include "platform/recording_canvas.h"

#include "platform/fonts.h"

namespace {

QString Hex(uint32_t rgb)
{
    // Pads to six uppercase digits: 0xFF becomes "0x0000FF".
    return QString::asprintf("0x%06X", unsigned(rgb));
}

QString Box(const TRect &r)
{
    // Corners keep the caller's order, so a rectangle passed with left and right swapped shows up
    // that way.
    return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Bottom).arg(r.Right).arg(r.Top);
}

const char *StyleName(LineStyle s)
{
    switch (s) {
    case LineStyle::Dot: return "Dot";
    case LineStyle::Dash: return "Dash";
    default: return "Solid";
    }
}

} // namespace

QStringList RecordingCanvas::CallsOf(const QString &prefix) const
{
    // The match is case-sensitive and anchored at the start: "Line(" does not find "Outline("
    // calls. An empty prefix returns everything.
    QStringList found;
    for (const QString &call : Calls)
        if (call.startsWith(prefix))
            found << call;
    return found;
}

void RecordingCanvas::SetPenColor(uint32_t rgb)
{
    PenColor = rgb;
    Calls << QStringLiteral("SetPenColor(%1)").arg(Hex(rgb));
}

void RecordingCanvas::SetPenWidth(int width)
{
    PenWidth = width;
    Calls << QStringLiteral("SetPenWidth(%1)").arg(width);
}

void RecordingCanvas::SetLineStyle(LineStyle style)
{
    Style = style;
    Calls << QStringLiteral("SetLineStyle(%1)").arg(QLatin1String(StyleName(style)));
}

void RecordingCanvas::SetMix(Mix mix)
{
    PenMix = mix;
    Calls << QStringLiteral("SetMix(%1)").arg(mix == Mix::Invert ? "Invert" : "Overpaint");
}

void RecordingCanvas::SetBrushColor(uint32_t rgb)
{
    BrushColor = rgb;
    Calls << QStringLiteral("SetBrushColor(%1)").arg(Hex(rgb));
}

void RecordingCanvas::SetFont(const QFont &font)
{
    Font = font;
    // pointSize() is -1 for a font whose size was set in pixels, and that is what gets recorded.
    Calls << QStringLiteral("SetFont(\"%1\",%2,%3)").arg(font.family()).arg(font.pointSize()).arg(FontStyleBits(font));
}

void RecordingCanvas::SetCharDirection(int dx, int dy)
{
    DirX = dx;
    DirY = dy;
    Calls << QStringLiteral("SetCharDirection(%1,%2)").arg(dx).arg(dy);
}

void RecordingCanvas::SetCharMode(int mode)
{
    CharMode = mode;
    Calls << QStringLiteral("SetCharMode(%1)").arg(mode);
}

void RecordingCanvas::FillRect(const TRect &r)
{
    Calls << QStringLiteral("FillRect(%1)").arg(Box(r));
}

void RecordingCanvas::Outline(const TRect &r)
{
    Calls << QStringLiteral("Outline(%1)").arg(Box(r));
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2)
{
    Calls << QStringLiteral("Line(%1,%2,%3,%4)").arg(x1).arg(y1).arg(x2).arg(y2);
}

void RecordingCanvas::TextOut(int x, int y, const QString &text)
{
    // The text is substituted last, so a "%1" inside it stays literal instead of being taken for a
    // placeholder. Quotes within the text are not escaped.
    Calls << QStringLiteral("TextOut(%1,%2,\"%3\")").arg(x).arg(y).arg(text);
}

void RecordingCanvas::SetClip(const TRect &r)
{
    // Replaces the previous clip rather than intersecting with it; later drawing calls are
    // recorded even when they lie outside.
    Clip = r;
    Calls << QStringLiteral("SetClip(%1)").arg(Box(r));
}

void RecordingCanvas::ClearClip()
{
    // An empty optional means no clip, which differs from a clip to an empty rectangle.
    Clip.reset();
    Calls << QStringLiteral("ClearClip()");
}

void RecordingCanvas::RoundedOutline(const TRect &r, int rx, int ry)
{
    Calls << QStringLiteral("RoundedOutline(%1,%2,%3)").arg(Box(r)).arg(rx).arg(ry);
}

void RecordingCanvas::Ellipse(int cx, int cy, int rx, int ry)
{
    Calls << QStringLiteral("Ellipse(%1,%2,%3,%4)").arg(cx).arg(cy).arg(rx).arg(ry);
}

void RecordingCanvas::Polygon(const QPolygon &points)
{
    QStringList coords;
    // Coordinates are joined flat because the number of points varies: (1,2) and (3,4) give
    // "Polygon(1,2,3,4)", no points give "Polygon()".
    for (const QPoint &p : points)
        coords << QString::number(p.x()) << QString::number(p.y());
    Calls << QStringLiteral("Polygon(%1)").arg(coords.join(u','));
}

// No path is kept; the outline calls made in between are recorded like any others.
void RecordingCanvas::BeginPath() { Calls << QStringLiteral("BeginPath()"); }
void RecordingCanvas::EndPath() { Calls << QStringLiteral("EndPath()"); }
void RecordingCanvas::FillPath() { Calls << QStringLiteral("FillPath()"); }

void RecordingCanvas::Arc(int cx, int cy, int rx, int ry, double start, double sweep)
{
    // Angles use the default number format of arg, six significant digits without trailing zeros:
    // 90.0 is written "90", 22.5 stays "22.5".
    Calls << QStringLiteral("Arc(%1,%2,%3,%4,%5,%6)").arg(cx).arg(cy).arg(rx).arg(ry).arg(start).arg(sweep);
}

void RecordingCanvas::StretchBitmap(const TRect &r, const QImage &image)
{
    // Only the size of the image is kept, so two different pictures of equal size give the same
    // line; a null image gives 0x0.
    Calls << QStringLiteral("StretchBitmap(%1,%2x%3)").arg(Box(r)).arg(image.width()).arg(image.height());
}
