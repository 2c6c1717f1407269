#include "platform/retained_panel.h"

#include "platform/resolution.h"

#include <QPaintEvent>
#include <utility>

// Shows drawing done between paints; within a paint the image is shown when
// the owner's handler is done.
class RetainedPanel::PanelCanvas : public QPainterCanvas
{
public:
    PanelCanvas(QPainter &painter, RetainedPanel &panel) : QPainterCanvas(painter), m_panel(panel) {}

protected:
    void Drawn() override
    {
        if (!m_panel.m_painting)
            m_panel.update();
    }

private:
    RetainedPanel &m_panel;
};

RetainedPanel::RetainedPanel(QWidget *parent)
    : QWidget(parent), m_canvas(std::make_unique<PanelCanvas>(m_painter, *this))
{
    // The image covers every pixel; Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FitImage();
}

RetainedPanel::~RetainedPanel()
{
    m_painter.end();
}

Canvas &RetainedPanel::GetCanvas()
{
    FitImage();
    return *m_canvas;
}

const QImage &RetainedPanel::Image()
{
    FitImage();
    return m_image;
}

void RetainedPanel::FitImage()
{
    // An image needs at least one pixel to be painted on.
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (m_painter.isActive() && m_image.size() == size)
        return;
    if (m_painter.isActive())
        m_painter.end();
    m_image = QImage(size, QImage::Format_RGB32);
    // Fonts keep their point size at the screen's resolution.
    m_image.setDotsPerMeterX(PelsPerMetre(logicalDpiX()));
    m_image.setDotsPerMeterY(PelsPerMetre(logicalDpiY()));
    m_image.fill(Qt::white);
    m_painter.begin(&m_image);
    m_invalid = QRegion(m_image.rect());
    update();
}

void RetainedPanel::Invalidate(const TRect &r)
{
    FitImage();
    const QRect q = m_canvas->ToQt(r) & m_image.rect();
    if (q.isEmpty())
        return;
    m_invalid += q;
    update(q);
}

void RetainedPanel::InvalidateAll()
{
    FitImage();
    m_invalid = QRegion(m_image.rect());
    update();
}

void RetainedPanel::resizeEvent(QResizeEvent *)
{
    FitImage();
}

void RetainedPanel::paintEvent(QPaintEvent *)
{
    FitImage();
    // Taken before the handler runs, so that what the handler itself
    // invalidates is painted next time rather than lost.
    const QRegion region = std::exchange(m_invalid, QRegion());
    if (!region.isEmpty() && OnPaint) {
        struct Painting {
            RetainedPanel &p;
            explicit Painting(RetainedPanel &panel, const QRegion &r) : p(panel)
            {
                p.m_painting = true;
                p.m_canvas->SetDeviceClip(r);
            }
            ~Painting()
            {
                p.m_canvas->ClearDeviceClip();
                p.m_painting = false;
            }
        } painting(*this, region);
        OnPaint();
    }
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}
