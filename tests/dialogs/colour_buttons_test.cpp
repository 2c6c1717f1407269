#include "dialogs/arc_text_dialog.h"
#include "dialogs/text_area_dialog.h"
#include "dialogs/text_dialog.h"
#include "dialog_support.h"
#include "test_support.h"

#include <QApplication>
#include <QPalette>
#include <QCheckBox>

namespace {

constexpr uint32_t DialogWindow = 0x8000001A; // what page setup stores for "no background"

uint32_t PaletteWindow() { return QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFFu; }

struct Result
{
    uint32_t start = 0, back = 0;
    uint32_t preview = 0; // a pixel of the preview's fill
};

// The background button of a dialog whose background is the system colour.
template <typename D>
Result BackgroundButton(QPushButton *D::*button, PaintPanel *D::*preview = nullptr)
{
    ModalScript script;
    Result r;
    D dlg;
    dlg.BackColor = DialogWindow;
    dlg.CheckBox1->setChecked(true);
    Modal::ExpectDialog([&](QDialog &) {
        if (preview)
            r.preview = (dlg.*preview)->grab().toImage().pixel(3, 3) & 0xFFFFFFu;
        (dlg.*button)->click();
        r.back = dlg.BackColor;
    });
    ExpectRedTyped(r.start);
    Modal::Run(dlg);
    return r;
}

} // namespace

// A background in the dialog window colour is shown, offered and handed
// back as that colour: the colour dialog starts from it and a typed red
// gives a plain 0x00RRGGBB.
TEST(ColourButtons, SystemColourIsOfferedAsItsPaletteColour)
{
    const uint32_t shown = PaletteWindow();
    const struct
    {
        const char *dialog;
        Result r;
        bool hasPreviewFill;
    } cases[] = {
        {"text", BackgroundButton<TForm3>(&TForm3::Button5, &TForm3::Panel1), true},
        {"text area", BackgroundButton<TForm9>(&TForm9::Button5, &TForm9::Panel1), true},
        {"arc text", BackgroundButton<TForm11>(&TForm11::Button3), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        EXPECT_EQ(c.r.start, shown);
        EXPECT_EQ(c.r.back, 0xFF0000u | (shown & 0xFFFFu));
        if (c.hasPreviewFill)
            EXPECT_EQ(c.r.preview, shown);
    }
}
