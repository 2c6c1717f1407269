/*
 * Draws a colour wheel, a brightness bar and a swatch, and turns mouse and keyboard input into
 * colours. The state is hue, saturation and brightness, each from 0 to 1, with the packed RGB
 * value kept beside them. Mouse and keys end in Pick, which stores all four and emits colorPicked,
 * while SetColor derives them from an RGB value without a signal. Painting and hit testing both
 * take their geometry from Layout, so a press lands on what is drawn. The window class at the end
 * ties SetColor and colorPicked to window messages.
 */
#include "platform/color_select.h"

#include "platform/application.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QtMath>
#include <cmath>

namespace {

constexpr int Margin = 8;
constexpr int Gap = 14;
constexpr int BarWidth = 18;
constexpr int Grip = 4; // a press this close outside the wheel or bar still picks

// QColor::rgb() sets the top byte to the opaque alpha; the mask takes it off to leave 0x00RRGGBB.
quint32 Rgb(const QColor &c) { return c.rgb() & 0xFFFFFF; }

} // namespace

ColorSelect::ColorSelect(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    SetColor(m_color);
}

void ColorSelect::SetColor(quint32 rgb)
{
    m_color = rgb & 0xFFFFFF;
    float h, s, v;
    QColor(QRgb(m_color)).getHsvF(&h, &s, &v);
    // A grey has no hue and black no saturation either: keep what was shown,
    // so that the brightness bar brings the last colour back.
    if (v > 0) {
        // getHsvF reports the hue of a grey as -1, which must not get into m_hue: the marker and
        // the bar's shade are computed from it.
        if (h >= 0)
            m_hue = h;
        m_sat = s;
    }
    m_val = v;
    update();
}

// Fits the parts in a row, swatch, wheel, bar, and centres them. At 320 by 200 the area is 304 by
// 184, the swatch 38 wide and the wheel 184 across, so the row is 268 wide and starts at 26. The
// wheel never gets smaller than 16, even if the parts then overrun a tiny widget.
ColorSelect::Parts ColorSelect::Layout() const
{
    QRect area = rect();
    if (parentWidget())
        area &= QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size());
    area.adjust(Margin, Margin, -Margin, -Margin);
    const int swatchWidth = qMax(24, area.width() / 8);
    const int d = qMax(16, qMin(area.height(), area.width() - swatchWidth - BarWidth - 2 * Gap));
    const int left = area.left() + (area.width() - (swatchWidth + d + BarWidth + 2 * Gap)) / 2;
    const int top = area.top() + (area.height() - d) / 2;
    Parts p;
    p.swatch = QRect(left, top + d / 4, swatchWidth, d / 2);
    p.wheel = QRectF(left + swatchWidth + Gap, top, d, d);
    p.bar = QRect(left + swatchWidth + Gap + d + Gap, top, BarWidth, d);
    return p;
}

QRectF ColorSelect::WheelRect() const { return Layout().wheel; }
QRect ColorSelect::BarRect() const { return Layout().bar; }
QRect ColorSelect::SwatchRect() const { return Layout().swatch; }

// Hue around the wheel (red to the right, green up left, blue down left),
// saturation from the centre out, at full brightness.
const QImage &ColorSelect::Disc(int diameter)
{
    // The disc is rebuilt only when the diameter changes, since it doesn't depend on the chosen
    // colour.
    if (m_disc.width() == diameter)
        return m_disc;
    m_disc = QImage(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    const double r = diameter / 2.0;
    for (int y = 0; y < diameter; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_disc.scanLine(y));
        for (int x = 0; x < diameter; ++x) {
            // Measured from the pixel's middle; dy is turned over because rows count downward
            // while angles grow upward.
            const double dx = x + 0.5 - r, dy = r - (y + 0.5);
            const double dist = std::hypot(dx, dy);
            const double alpha = qBound(0.0, r - dist + 0.5, 1.0); // a smooth rim
            if (alpha <= 0) {
                line[x] = 0;
                continue;
            }
            // atan2 gives -0.5 to 0.5 of a turn, and the negative half moves up by one: straight
            // down is -0.25 and becomes 0.75.
            double hue = std::atan2(dy, dx) / (2 * M_PI);
            if (hue < 0)
                hue += 1;
            // Rim pixels can lie up to half a pixel beyond the radius, so the saturation is capped
            // at 1.
            QColor c = QColor::fromHsvF(float(qMin(hue, 0.999999)), float(qMin(dist / r, 1.0)), 1.0f);
            c.setAlphaF(float(alpha));
            line[x] = qPremultiply(c.rgba());
        }
    }
    return m_disc;
}

void ColorSelect::paintEvent(QPaintEvent *)
{
    const Parts p = Layout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor frame = palette().color(QPalette::Dark);

    painter.drawImage(p.wheel.topLeft(), Disc(int(p.wheel.width())));
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(p.wheel);
    const double r = p.wheel.width() / 2;
    const double angle = m_hue * 2 * M_PI;
    // The inverse of PickOnWheel: the angle is the hue, the distance from the centre the
    // saturation. The black and white rings keep the mark visible on any colour.
    const QPointF mark(p.wheel.center().x() + m_sat * r * std::cos(angle),
                       p.wheel.center().y() - m_sat * r * std::sin(angle));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(mark, 5, 5);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(mark, 3.5, 3.5);

    painter.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient shade(p.bar.topLeft(), p.bar.bottomLeft());
    shade.setColorAt(0, QColor::fromHsvF(float(m_hue), float(m_sat), 1.0f));
    shade.setColorAt(1, Qt::black);
    painter.fillRect(p.bar, shade);
    painter.setPen(frame);
    painter.drawRect(p.bar.adjusted(0, 0, -1, -1));
    // Full brightness is the top row and black the bottom one: at 0.8 on a bar 184 high the arrows
    // point 37 rows below the top.
    const int level = p.bar.top() + qRound((1 - m_val) * (p.bar.height() - 1));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    const double tip = p.bar.left() - 1, tail = tip - 7;
    painter.drawPolygon(QPolygonF{{tip, level + 0.5}, {tail, level - 4.5}, {tail, level + 5.5}});
    const double tip2 = p.bar.right() + 2, tail2 = tip2 + 7;
    painter.drawPolygon(QPolygonF{{tip2, level + 0.5}, {tail2, level - 4.5}, {tail2, level + 5.5}});

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(p.swatch, QColor(QRgb(m_color)));
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(p.swatch.adjusted(0, 0, -1, -1));

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = p.wheel.toAlignedRect().united(p.bar).united(p.swatch).adjusted(-4, -4, 4, 4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void ColorSelect::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    const Parts p = Layout();
    const QPointF pos = e->position();
    // The wheel is tested first, so it wins in the narrow strip of the gap that both grips reach.
    // The bar's grip is 8 wider at the sides to take in the arrows.
    if (std::hypot(pos.x() - p.wheel.center().x(), pos.y() - p.wheel.center().y()) <=
        p.wheel.width() / 2 + Grip) {
        m_drag = dragWheel;
        PickOnWheel(pos);
    } else if (p.bar.adjusted(-Grip - 8, -Grip, Grip + 8, Grip).contains(pos.toPoint())) {
        m_drag = dragBar;
        PickOnBar(pos);
    }
}

void ColorSelect::mouseMoveEvent(QMouseEvent *e)
{
    // The part pressed decides, not the one under the pointer: a drag that leaves the wheel or bar
    // goes on, with the values held at its edge.
    if (m_drag == dragWheel)
        PickOnWheel(e->position());
    else if (m_drag == dragBar)
        PickOnBar(e->position());
}

void ColorSelect::mouseReleaseEvent(QMouseEvent *) { m_drag = dragNone; }

void ColorSelect::keyPressEvent(QKeyEvent *e)
{
    // A hue step is 5 degrees, and twenty of the other steps span the whole range.
    constexpr double hueStep = 1.0 / 72, step = 0.05;
    switch (e->key()) {
    // Adding a full turn first keeps fmod's argument positive: one step left of hue 0 gives about
    // 0.986.
    case Qt::Key_Left: Pick(std::fmod(m_hue + 1 - hueStep, 1.0), m_sat, m_val); break;
    case Qt::Key_Right: Pick(std::fmod(m_hue + hueStep, 1.0), m_sat, m_val); break;
    case Qt::Key_Up: Pick(m_hue, qMin(1.0, m_sat + step), m_val); break;
    case Qt::Key_Down: Pick(m_hue, qMax(0.0, m_sat - step), m_val); break;
    case Qt::Key_PageUp: Pick(m_hue, m_sat, qMin(1.0, m_val + step)); break;
    case Qt::Key_PageDown: Pick(m_hue, m_sat, qMax(0.0, m_val - step)); break;
    default: QWidget::keyPressEvent(e);
    }
}

void ColorSelect::PickOnWheel(QPointF pos)
{
    const QRectF wheel = Layout().wheel;
    const double dx = pos.x() - wheel.center().x(), dy = wheel.center().y() - pos.y();
    const double dist = std::hypot(dx, dy);
    double hue = m_hue;
    // At the very centre the angle means nothing, so the hue stays as it was.
    if (dist >= 0.5) {
        hue = std::atan2(dy, dx) / (2 * M_PI);
        if (hue < 0)
            hue += 1;
    }
    // On black every pick on the wheel would stay black: the pick brings full
    // brightness then.
    Pick(hue, qMin(1.0, dist / (wheel.width() / 2)), m_val > 0 ? m_val : 1.0);
}

void ColorSelect::PickOnBar(QPointF pos)
{
    const QRect bar = Layout().bar;
    // Dividing by the height less one matches the arrows in paintEvent, so the last row gives
    // exactly 0. Layout keeps the bar at least 16 high, so the divisor can't be zero.
    Pick(m_hue, m_sat, qBound(0.0, 1 - (pos.y() - bar.top()) / (bar.height() - 1), 1.0));
}

// Callers keep sat and val within 0 to 1. Hue and saturation are stored as given, not worked back
// from the RGB value, so they survive a pass through grey or black. The signal comes last, when
// Color() already answers the new colour.
void ColorSelect::Pick(double hue, double sat, double val)
{
    m_hue = qBound(0.0, hue, 0.999999);
    m_sat = sat;
    m_val = val;
    m_color = Rgb(QColor::fromHsvF(float(m_hue), float(m_sat), float(m_val)));
    update();
    emit colorPicked(m_color);
}

// --- The window class ---------------------------------------------------------

namespace {

const QByteArray ClassName = QByteArrayLiteral("ColorSelectClass");

QWidget *CreateColorSelect(QWidget *parent)
{
    auto *wheel = new ColorSelect(parent);
    QObject::connect(wheel, &ColorSelect::colorPicked, wheel, Guarded([wheel](quint32 rgb) {
        // The owner is looked up at each pick, not once at creation.
        WinSendMsg(WinQueryWindow(WinHandle(wheel), QW_OWNER), CSN_COLORPICKED, MPFROMLONG(rgb), 0);
    }));
    return wheel;
}

MRESULT ColorSelectProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // A window that isn't a ColorSelect falls through to the default handling.
    if (msg == CSM_SETCOLOR)
        if (auto *wheel = qobject_cast<ColorSelect *>(WinWidget(hwnd))) {
            wheel->SetColor(LONGFROMMP(mp1));
            return 1;
        }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void Load() { WinRegisterClass(ClassName, CreateColorSelect, ColorSelectProc); }
void Free() { WinDeregisterClass(ClassName); }

} // namespace

LibraryEntry ColorSelectLibrary() { return {Load, Free}; }
