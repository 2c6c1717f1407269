#pragma once
// The base of every object a label carries. Geometry is kept in hundredths
// of a millimetre and mapped to device units through the view transform, so
// the same object draws on the design surface and on the printer.
#include "core/helpers.h"

#include <QString>
#include <cstdint>
#include <memory>

class Canvas;
class QFont;
class RetainedPanel;
class TFontDescr;
class Stream;

// The view transform: device units per 100 mm, and the device position of
// the label's bottom-left corner. Set for the screen by the design surface and
// for each sheet position by the print loop.
extern int32_t ScaleX, ScaleY, OriginX, OriginY;
// True while the print loop draws: objects then draw on the printer canvas.
extern bool Printing;
// The printer's canvas while a print job runs.
extern Canvas *PrinterCanvas;

// Type codes of objects, and the tag of a label record in design files.
constexpr int32_t tcText = 1;
constexpr int32_t tcBitmap = 2;
constexpr int32_t tcLabel = 3;
constexpr int32_t tcTextArea = 4;
constexpr int32_t tcArcText = 5;
constexpr int32_t tcShape = 6;

// Rounds halves away from zero and saturates to 32 bits, so that values from
// a file can never overflow.
int32_t RoundToInt(long double v);
// A device position or length from a sum that may leave 32 bits, kept at the
// nearest limit as the conversions keep theirs.
int32_t Saturate(int64_t v);
// Device length of a label length (hundredths of a millimetre) at Scale.
int32_t ToDevice(int32_t v, int32_t scale);

class TCtrlObject
{
public:
    // Create: a new object 100 by 100 device units at device position (100, 100).
    explicit TCtrlObject(RetainedPanel *owner);
    virtual ~TCtrlObject() = default;
    TCtrlObject(const TCtrlObject &) = delete;
    TCtrlObject &operator=(const TCtrlObject &) = delete;

    int32_t X = 0, Y = 0, W = 0, H = 0;
    int32_t TypeCode = 0;
    int32_t RecordVersion = 1;
    RetainedPanel *Owner = nullptr;
    bool Selected = false;

    // The virtual operations, in the order every kind answers them.
    virtual void Draw();
    // The rest of the record behind the type code; kinds read their payload after it.
    virtual void LoadFromStream(Stream &s);
    virtual bool Edit();
    void InvertFrame();
    // The box of which Draw paints every pixel over, whatever lay there:
    // anything beneath it cannot show. False where something can.
    virtual bool PaintsOver(TRect &box) const;
    virtual QString Caption();
    virtual void SaveToStream(Stream &s);
    // A typed character, a whole code point.
    virtual bool KeyPress(char32_t ch);
    virtual bool ScanKey(int32_t &key);

    // Device-unit geometry through the view transform.
    int32_t GetLeft() const;
    int32_t GetBottom() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    void SetLeft(int32_t px);
    void SetBottom(int32_t px);
    void SetWidth(int32_t px);
    void SetHeight(int32_t px);
    void GetRect(TRect &r) const;
    TRect GetRect() const;
    void SetRect(TRect r);
    bool ContainsPoint(int32_t x, int32_t y) const;

    void Invalidate();
    // The printer's canvas while the print loop draws, else the owner's.
    Canvas &GetCanvas();
    static bool DrawsOnPrinter();
    // The font of a text on GetCanvas: at its point size on the printer; on
    // the design surface sized from the view's scale, as it prints, so that
    // it takes the same share of the label.
    static QFont DrawingFont(const TFontDescr &font);

    // The constructors of the class library: a new object whose property
    // dialog runs first (none when it is cancelled), and an object read from a
    // stream positioned behind its type code.
    template <typename T>
    static T *CreateInteractive(RetainedPanel *owner)
    {
        auto o = std::make_unique<T>(owner);
        if (!o->Edit())
            return nullptr;
        SetModified();
        o->Invalidate();
        return o.release();
    }
    template <typename T>
    static T *CreateFromStream(RetainedPanel *owner, Stream &s)
    {
        auto o = std::make_unique<T>(owner);
        o->LoadFromStream(s);
        return o.release();
    }

protected:
    // PaintsOver for a kind that covers its whole box when Covers holds.
    bool PaintsBoxOver(bool covers, TRect &box) const
    {
        if (covers)
            box = GetRect();
        return covers;
    }
};
