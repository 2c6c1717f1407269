#pragma once
// A canvas that draws nothing and writes down every call, so that tests can
// check what was drawn where, exactly.
//
// Fixed metrics: every character is 8 units wide (TextWidth = 8 x the number
// of characters), every text is 16 units high (TextHeight = 16), whatever the
// font. Measuring is not recorded; every setting and every drawing is, in
// call order, as one line each:
//   SetPenColor(0xRRGGBB)  SetPenWidth(2)  SetLineStyle(Solid|Dot|Dash)
//   SetMix(Overpaint|Invert)  SetBrushColor(0xRRGGBB)
//   SetFont("DejaVu Sans",12,16)       family, point size, style bits
//   SetCharDirection(0,-1)  SetCharMode(2)
//   FillRect(l,b,r,t)  Outline(l,b,r,t)  Line(x1,y1,x2,y2)  TextOut(x,y,"text")
//   SetClip(l,b,r,t)  ClearClip()
//   RoundedOutline(l,b,r,t,rx,ry)  Ellipse(cx,cy,rx,ry)  Polygon(x1,y1,x2,y2,...)
//   BeginPath()  EndPath()  FillPath()  BeginArea()  FillArea()
//   Arc(cx,cy,rx,ry,start,sweep)       angles in degrees as QString::arg writes them
//   StretchBitmap(l,b,r,t,WxH)         the box and the image's size
#include "platform/canvas.h"

#include <QStringList>
#include <optional>

class RecordingCanvas : public Canvas
{
public:
    static constexpr int CharWidth = 8;
    static constexpr int CharHeight = 16;

    explicit RecordingCanvas(int width = 1000, int height = 1000) : m_width(width), m_height(height) {}

    // The recorded calls, oldest first.
    QStringList Calls;
    // The calls that begin with Prefix ("TextOut", "Line(0,").
    QStringList CallsOf(const QString &prefix) const;

    // The state as the calls left it.
    uint32_t PenColor = 0x000000;
    int PenWidth = 1;
    LineStyle Style = LineStyle::Solid;
    Mix PenMix = Mix::Overpaint;
    uint32_t BrushColor = 0xFFFFFF;
    QFont Font;
    int DirX = 1, DirY = 0;
    int CharMode = 1;
    std::optional<TRect> Clip;

    void SetPenColor(uint32_t rgb) override;
    void SetPenWidth(int width) override;
    void SetLineStyle(LineStyle style) override;
    void SetMix(Mix mix) override;
    void SetBrushColor(uint32_t rgb) override;
    void SetFont(const QFont &font) override;
    void SetCharDirection(int dx, int dy) override;
    void SetCharMode(int mode) override;

    void FillRect(const TRect &r) override;
    void Outline(const TRect &r) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const QString &text) override;
    int TextWidth(const QString &text) override { return CharWidth * int(text.size()); }
    int TextHeight(const QString &) override { return CharHeight; }

    void SetClip(const TRect &r) override;
    void ClearClip() override;

    int DeviceWidth() const override { return m_width; }
    int DeviceHeight() const override { return m_height; }

    void RoundedOutline(const TRect &r, int rx, int ry) override;
    void Ellipse(int cx, int cy, int rx, int ry) override;
    void Polygon(const QPolygon &points) override;
    void BeginPath() override;
    void BeginArea() override { Calls << QStringLiteral("BeginArea()"); }
    void FillArea() override { Calls << QStringLiteral("FillArea()"); }
    void EndPath() override;
    void FillPath() override;
    void Arc(int cx, int cy, int rx, int ry, double start, double sweep) override;
    void StretchBitmap(const TRect &r, const QImage &image) override;

private:
    int m_width, m_height;
};
