#include "objects/arc_text_object.h"
#include "objects/text_area_object.h"
#include "objects/text_object.h"
#include "objects_support.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t DialogWindow = 0x8000001A; // what page setup stores for "no background"

template <typename T>
QStringList ColoursDrawn()
{
    RecordingView view(1000, 1000);
    T o(nullptr);
    o.X = 1000;
    o.Y = 500;
    o.W = 2000;
    o.H = 2000;
    o.Text = QStringLiteral("x");
    o.BackColored = true;
    o.BackColor = DialogWindow;
    o.TextColor = DialogWindow;
    o.Draw();
    return view.canvas.CallsOf(QStringLiteral("SetPenColor")) + view.canvas.CallsOf(QStringLiteral("SetBrushColor"));
}

} // namespace

// A system colour is drawn as the palette's colour of its role, on the
// design surface and on paper alike, never as the number it is stored as.
TEST(SystemColour, TextsDrawItAsTheDialogWindowColour)
{
    const QString palette = QString::asprintf("0x%06X", QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFFu);
    const struct
    {
        const char *kind;
        QStringList calls;
    } cases[] = {
        {"text", ColoursDrawn<TTextCtrlObject>()},
        {"text area", ColoursDrawn<TTextAreaCtrlObject>()},
        {"arc text", ColoursDrawn<TArcTextCtrlObject>()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_FALSE(c.calls.isEmpty());
        for (const QString &call : c.calls)
            EXPECT_TRUE(call.endsWith(QStringLiteral("(%1)").arg(palette))) << call.toStdString();
    }
}
