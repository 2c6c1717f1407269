#pragma once
// A short text set character by character along an ellipse inscribed in the
// object's rectangle, between a start and an end angle, each character turned
// to follow the curve; optionally over a band along the arc or a full ring.
#include "objects/ctrl_object.h"
#include "objects/text_look.h"

#include <vector>

// The runtime's trigonometry, in degrees.
long double SinDeg(long double degrees);
long double CosDeg(long double degrees);

class TArcTextCtrlObject : public TCtrlObject, public TTextLook
{
public:
    explicit TArcTextCtrlObject(RetainedPanel *owner);

    QString Text;
    bool FullRing = false;
    int16_t LineHeight = 0; // measured at every draw
    // Degrees, clockwise from straight up: the text runs clockwise from the
    // start to the end.
    long double StartAngle = 270.0L;
    long double EndAngle = 90.0L;

    void Draw() override;
    void LoadFromStream(Stream &s) override;
    bool Edit() override;
    QString Caption() override;
    void SaveToStream(Stream &s) override;

private:
    // The letters as placed at the last draw, about the centre, and what
    // their places rest on: the same text on the same arc is drawn again
    // without working out a sine or a cosine.
    struct Letter
    {
        // Where in the text the letter stands: a string each would make
        // thousands of small blocks to free with a large document.
        qsizetype At = 0;
        int Size = 1;
        int Width = -1;
        int64_t X = 0, Y = 0;
        int DirX = 1, DirY = 0;
    };
    struct Placement
    {
        QString Text;
        long double Start = 0, End = 0;
        int Rx = 0, Ry = 0, Height = 0;
        std::vector<Letter> Letters;
    };
    Placement m_placed;
};
