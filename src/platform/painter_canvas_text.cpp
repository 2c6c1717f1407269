// Text on the painter canvas: drawn from its kept pixels or its shaped
// glyphs, and measured.
#include "platform/painter_canvas.h"

#include "platform/text_codec.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>
#include <cmath>

bool QPainterCanvas::PlainText(const QString &text) const
{
    // A text with the separator of variants draws its first variant only,
    // and decorations are drawn as long as the text item Qt makes.
    return !m_font.underline() && !m_font.overline() && !m_font.strikeOut() && !text.contains(QChar(0x9C));
}

void QPainterCanvas::TextOut(int x, int y, const QString &text)
{
    // A text kept to a box that lies under the hidden area is hidden,
    // whatever it holds: it need not even be shaped.
    if (text.isEmpty() || (m_clip && Hidden(ToQt(*m_clip))))
        return;
    const bool upright = m_dirX > 0 && m_dirY == 0;
    const bool shaped = upright || m_charMode == 2;
    ShapedFont &font = Shapes();
    // Qt draws at the baseline; the canvas point is the bottom of the cell.
    const QPointF origin(x, DeviceHeight() - y - font.Descent);
    // Worked out only where it is needed: a text kept as pixels is copied
    // without it.
    const auto turn = [&] { return Turn() * QTransform::fromTranslate(origin.x(), origin.y()); };
    ShapedGlyphs *glyphs = nullptr;
    if (!m_hidden.isEmpty() && shaped && (glyphs = Glyphs(font, text)) && Hidden(turn().mapRect(glyphs->Ink)))
        return;
    // A kept text is looked up before its glyphs, which may have been
    // dropped while its pixels were kept.
    const KeptText *kept = nullptr;
    if (shaped && !font.Inexact && !font.Outlined && m_mix == Mix::Overpaint && CanInvert() && m_painter.isActive()
        && PlainText(text)) {
        const KeptTextKey key{font.Serial, text, m_dirX, m_dirY, QColor::fromRgb(m_penColor).rgb()};
        kept = m_kept.Find(key);
        if (!kept && (glyphs || (glyphs = Glyphs(font, text)))) {
            // One large text must not take the room of many: it is drawn in
            // place, and not even remembered as drawn.
            const QRect box = KeptBox(*glyphs);
            const qsizetype bytes = KeptPixelBytes(box, key.Color);
            if (bytes <= MaxKeptTextBytes && m_kept.SeenBefore(key, bytes))
                kept = Keep(font, *glyphs, box, key);
        }
    }
    if (!kept && !glyphs && shaped)
        glyphs = Glyphs(font, text);
    // A text that lies inside the clip box needs no clip: a vector device
    // writes none, and it is one clip change less for a window. A pixel
    // takes any glyph that touches it, smoothed or placed between pixels;
    // a vector device shows nothing finer than half its unit. Kept pixels
    // are cut to the box instead, which changes no clip either.
    const std::optional<TRect> clip = m_clip;
    QRect at, part;
    if (kept) {
        at = QRect(origin.toPoint() + kept->Corner, kept->Pixels.size());
        part = m_clip ? (at & ToQt(*m_clip)) : at;
        m_clip.reset();
    } else if (glyphs && m_clip) {
        const QRectF ink = turn().mapRect(glyphs->Ink);
        const QRectF box = ToQt(*m_clip);
        if (CanInvert() ? box.contains(ink.adjusted(-1, -1, 1, 1).toAlignedRect()) : box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink))
            m_clip.reset();
    }
    auto c = Prepare(m_penColor, x, y);
    m_clip = clip;
    if (!c)
        return;
    if (kept) {
        if (!part.isEmpty())
            m_painter.drawImage(part.topLeft(), kept->Pixels, part.translated(-at.topLeft()));
        Drawn();
        return;
    }
    // Text takes only the colour of the pen: the rest stays for the figures
    // around it, which a vector device then need not write again.
    QPen pen = m_painter.pen();
    pen.setColor(*c);
    if (pen.style() == Qt::NoPen)
        pen.setStyle(Qt::SolidLine);
    if (pen != m_painter.pen())
        m_painter.setPen(pen);
    if (!glyphs)
        m_painter.setFont(m_font);
    if (glyphs) {
        // No transform for upright text, so that the next call need not undo one.
        if (!upright)
            m_painter.setTransform(turn());
        for (const QGlyphRun &run : glyphs->Runs)
            m_painter.drawGlyphRun(upright ? origin : QPointF(0, 0), run);
    } else if (upright) {
        m_painter.drawText(origin, text);
    } else if (m_charMode == 2) {
        m_painter.setTransform(turn());
        m_painter.drawText(QPointF(0, 0), text);
    } else {
        // Upright characters, each one advancing along the direction.
        const QFontMetricsF fm(m_font, m_painter.device());
        const double length = std::hypot(double(m_dirX), double(m_dirY));
        const QPointF step(m_dirX / length, -m_dirY / length);
        double advance = 0;
        for (qsizetype i = 0; i < text.size(); i += CharacterUnits(text, i)) {
            const QString ch = text.mid(i, CharacterUnits(text, i));
            m_painter.drawText(origin + step * advance, ch);
            advance += fm.horizontalAdvance(ch);
        }
    }
    Drawn();
}

QTransform QPainterCanvas::Turn() const
{
    // Letters along an arc each ask for the turn twice.
    if (m_turnDirection != std::make_pair(m_dirX, m_dirY)) {
        m_turnDirection = {m_dirX, m_dirY};
        m_turn.reset();
        if (m_dirX <= 0 || m_dirY != 0)
            m_turn.rotate(-qRadiansToDegrees(std::atan2(double(m_dirY), double(m_dirX))));
    }
    return m_turn;
}

int QPainterCanvas::TextWidth(const QString &text)
{
    return ShapedOf(Shapes(), text).Width;
}

int QPainterCanvas::TextHeight(const QString &)
{
    return Shapes().Height;
}
