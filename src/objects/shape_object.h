#pragma once
// A geometric shape of a label: a rectangle, a rounded rectangle, an ellipse
// or a triangle drawn into the object's rectangle, outlined in one colour and
// optionally filled with another. It has no font and takes no keys.
#include "objects/ctrl_object.h"

// The kinds of shape; any other value draws nothing.
enum : int32_t { skNone = -1, skRectangle = 0, skRoundedRectangle = 1, skEllipse = 2, skTriangle = 3 };

// The corner radius of rounded rectangles, in device units of every canvas.
constexpr int ShapeCornerRadius = 10;

class TGeometricCtrlObject : public TCtrlObject
{
public:
    explicit TGeometricCtrlObject(RetainedPanel *owner);

    uint32_t LineColor = 0;
    uint32_t FillColor = 0;
    int32_t ShapeKind = skRectangle;
    bool Filled = false;

    void Draw() override;
    void LoadFromStream(Stream &s) override;
    bool Edit() override;
    QString Caption() override;
    void SaveToStream(Stream &s) override;

    // The outline of a shape of Kind in the box R (left <= right, bottom <=
    // top) with the pen in LineColor: drawn, or traced into an open path.
    static void DrawShape(Canvas &c, int32_t kind, uint32_t lineColor, const TRect &r);
    // The whole shape in R: when filled, the inside in FillColor first, then
    // the outline over it. The preview of the shape's dialog draws through it too.
    static void DrawInto(Canvas &c, int32_t kind, uint32_t lineColor, bool filled, uint32_t fillColor,
                         const TRect &r);
};
