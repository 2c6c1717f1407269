/*
 * Edits an arc text object in a modal dialog with a preview and a dial for its two angles.
 * TArcTextCtrlObject::Edit copies the object's values into a TForm11, runs it and copies them back
 * on OK, so cancelling leaves the object as it was. Meanwhile the handlers change the dialog's own
 * state and ask for repaints, and the paint handlers draw from that state. Angles are degrees
 * clockwise from the top and y grows upwards, so a point on a circle lies at the sine across and
 * the cosine up.
 */
#include "dialogs/arc_text_dialog.h"

#include "core/language.h"
#include "objects/arc_text_object.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/text_codec.h"
#include "platform/text_limit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <numbers>

TForm11 *Form11 = nullptr;

namespace {

// The names tie this table to the constructor, which looks the controls up by the same strings.
// Texts such as "%1001" are references that TranslateForm replaces in Form11OnSetupShow.
const ControlDef Controls[] = {
    {Ctl::Label, "Label1", nullptr, "%1001", 0, 410, 404, -1},
    {Ctl::Edit, "Edit1", nullptr, "", 0, 375, 405, 28},
    {Ctl::PaintPanel, "Panel2", nullptr, "", 0, 210, 406, 161},
    {Ctl::CheckBox, "CheckBox1", nullptr, "%1002", 150, 185, 256, -1},
    {Ctl::CheckBox, "CheckBox2", nullptr, "%8001", 150, 160, 256, -1},
    {Ctl::CheckBox, "CheckBox3", nullptr, "%8002", 150, 135, 256, -1, nullptr, cfHidden},
    {Ctl::Button, "Button3", nullptr, "%1016", 150, 90, 256, -1, nullptr, cfDisabled},
    {Ctl::Button, "Button2", nullptr, "%1015", 150, 55, 125, -1},
    {Ctl::Button, "Button1", nullptr, "%1014", 280, 55, 126, -1},
    {Ctl::PaintPanel, "Panel1", nullptr, "", 0, 65, 146, 141},
    {Ctl::RadioButton, "RadioButton1", nullptr, "%8003", 5, 35, 176, -1, nullptr, cfChecked},
    {Ctl::RadioButton, "RadioButton2", nullptr, "%8004", 5, 15, 176, -1},
    {Ctl::Button, "Button4", nullptr, "%100000", 185, 15, 91, -1, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "Button5", nullptr, "%100001", 295, 15, 91, -1, nullptr, cfNone, cmdCancel},
};

constexpr uint32_t Green = 0x008000, Red = 0xFF0000, Blue = 0x0000FF;
constexpr int DialRadius = 60;

void SetTextColour(QWidget *w, uint32_t rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    w->setPalette(p);
}

// The glyphs of a text: a pair of surrogates is one glyph.
QStringList Glyphs(const QString &s)
{
    QStringList glyphs;
    // The step is the length of the glyph just added, so CharacterUnits has to return at least 1
    // or the loop would not advance. A letter and a surrogate pair, three units, give two glyphs.
    for (qsizetype i = 0; i < s.size(); i += glyphs.last().size())
        glyphs << s.mid(i, CharacterUnits(s, i));
    return glyphs;
}

} // namespace

TForm11::TForm11(QWidget *owner) : PropertyDialog(owner)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("%8000"));
    resize(408, 432);
    BuildControls(this, Controls);
    Label1 = Control<QLabel>(this, "Label1");
    Edit1 = Control<QLineEdit>(this, "Edit1");
    Panel2 = Control<PaintPanel>(this, "Panel2");
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    CheckBox2 = Control<QCheckBox>(this, "CheckBox2");
    CheckBox3 = Control<QCheckBox>(this, "CheckBox3");
    Button3 = Control<QPushButton>(this, "Button3");
    Button2 = Control<QPushButton>(this, "Button2");
    Button1 = Control<QPushButton>(this, "Button1");
    Panel1 = Control<PaintPanel>(this, "Panel1");
    RadioButton1 = Control<QRadioButton>(this, "RadioButton1");
    RadioButton2 = Control<QRadioButton>(this, "RadioButton2");
    Button4 = Control<QPushButton>(this, "Button4");
    Button5 = Control<QPushButton>(this, "Button5");
    SetTextColour(RadioButton1, Green);
    SetTextColour(RadioButton2, Red);

    // First, so that the change handler sees the text as the box keeps it.
    LimitCharacters(Edit1, MaxStringLength);
    connect(Edit1, &QLineEdit::textChanged, this, Guarded([this](const QString &) { Edit1OnChange(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox1OnClick(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox2OnClick(); }));
    connect(RadioButton1, &QRadioButton::clicked, this, Guarded([this](bool) { RadioButton1OnClick(); }));
    BindClick(Button1, [this] { Button1OnClick(); });
    BindClick(Button2, [this] { Button2OnClick(); });
    BindClick(Button3, [this] { Button3OnClick(); });
    Panel1->OnPaint = [this](Canvas &c) { Panel1OnPaint(c); };
    Panel2->OnPaint = [this](Canvas &c) { Panel2OnPaint(c); };
    Panel1->installEventFilter(this);
    Form11OnCreate();
}

TForm11::~TForm11()
{
    // Cleared only while it still points here, so that a dialog going away does not wipe the
    // pointer to another one.
    if (Form11 == this)
        Form11 = nullptr;
}

void TForm11::Form11OnCreate() { FontDescr = std::make_unique<TFontDescr>(); }

void TForm11::Form11OnSetupShow()
{
    TranslateForm(this);
    // Setting a check box from code does not emit clicked, so Button3 is brought in line with
    // CheckBox1 here.
    CheckBox1OnClick();
}

void TForm11::Edit1OnChange() { Panel2->update(); }

// The band shows at the preview's next repaint.
void TForm11::CheckBox1OnClick() { Button3->setEnabled(CheckBox1->isChecked()); }

void TForm11::CheckBox2OnClick() { Panel2->update(); }

void TForm11::Button1OnClick()
{
    ChooseFont();
    Panel2->update();
}

void TForm11::Button2OnClick()
{
    ChooseColor(TextColor);
    Panel2->update();
}

void TForm11::Button3OnClick()
{
    ChooseColor(BackColor);
    Panel2->update();
}

bool TForm11::eventFilter(QObject *watched, QEvent *event)
{
    // The dial's click: the left button let go over it.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(event);
        const QPoint p = m->position().toPoint();
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // hence the test against the rectangle. Qt counts y downwards: in a panel 141 high, row 0
        // is passed on as 140.
        if (m->button() == Qt::LeftButton && Panel1->rect().contains(p))
            RunGuarded([&] { Panel1OnClick(p.x(), Panel1->height() - 1 - p.y()); });
    }
    return PropertyDialog::eventFilter(watched, event);
}

// Stores the direction of the click as the start or the end angle, whichever the radio buttons
// select. With dx = 30, dy = -30 the arcsine is 45 and the angle 180 - 45 = 135; with dx = -30, dy
// = 30 it is -45 and becomes 315.
void TForm11::Panel1OnClick(int px, int py)
{
    const int dx = px - Panel1->width() / 2, dy = py - Panel1->height() / 2;
    const long double r = std::sqrt((long double)dx * dx + (long double)dy * dy);
    // The centre has no direction, and r is a divisor below.
    if (r == 0)
        return;
    // The arcsine gives -90 .. 90; the quadrant turns it into 0 .. 360.
    long double a = std::asin(dx / r) * 180 / std::numbers::pi_v<long double>;
    if (dy < 0 || (dx < 0 && dy == 0))
        a = 180 - a; // the lower half, and straight left
    else if (dx < 0)
        a += 360; // the upper left quarter
    if (RadioButton1->isChecked())
        StartAngle = a;
    else
        EndAngle = a;
    Panel1->update();
}

void TForm11::Panel1OnPaint(Canvas &c)
{
    const int w = Panel1->width(), h = Panel1->height();
    const int cx = w / 2, cy = h / 2;
    c.SetMix(Mix::Overpaint);
    c.SetBrushColor(0xFFFFFF);
    c.FillRect({0, 0, w - 1, h - 1});
    c.SetPenWidth(1);
    c.SetPenColor(0x000000);
    c.Arc(cx, cy, DialRadius, DialRadius, 0, 360);
    c.SetPenWidth(2);
    c.SetPenColor(Red);
    c.Line(cx, cy, cx + RoundToInt(DialRadius * SinDeg(EndAngle)), cy + RoundToInt(DialRadius * CosDeg(EndAngle)));
    c.SetPenColor(Green);
    c.Line(cx, cy, cx + RoundToInt(DialRadius * SinDeg(StartAngle)), cy + RoundToInt(DialRadius * CosDeg(StartAngle)));
    c.SetPenWidth(4);
    c.SetPenColor(Blue);
    // The arc runs from the start to the end angle, across the top if need be: 300 to 60 gives
    // -240 and so 120. Equal angles leave 0 and draw no arc.
    long double sweep = EndAngle - StartAngle;
    if (sweep < 0)
        sweep += 360;
    if (sweep != 0)
        c.Arc(cx, cy, DialRadius, DialRadius, double(StartAngle), double(sweep));
    c.SetPenWidth(1);
}

void TForm11::Panel2OnPaint(Canvas &c)
{
    const int w = Panel2->width(), h = Panel2->height();
    const uint32_t fill = WindowColor(Panel2);
    c.SetMix(Mix::Overpaint);
    c.SetBrushColor(fill);
    c.FillRect({0, 0, w - 1, h - 1});
    c.SetFont(FontDescr->GetFont());
    const QStringList glyphs = Glyphs(Edit1->text());
    // An empty text has nothing to spread, and the number of glyphs is a divisor below.
    if (glyphs.isEmpty())
        return;
    // A circle of about 250 pixels centred below the panel; the text is
    // spread over the part of its upper half that lies in the panel, a
    // character's height from the edges, so that all of it shows.
    const int xh = c.TextHeight(QStringLiteral("X"));
    const int r = 250 - xh / 2;
    const int cx = w / 2, cy = -100;
    // The clamp keeps the arguments of acos and asin within their domain when a large font makes
    // xh too big for the panel.
    const auto fraction = [r](long double v) { return std::clamp(v / r, 0.0L, 1.0L); };
    // The acos is the angle at which the circle sinks to xh above the lower edge, the asin the one
    // at which it comes within xh of the side. With xh = 20 and a panel 406 wide, r is 240 and
    // they are 60 and about 49.7 degrees; the smaller one counts.
    const long double half =
        std::min(std::acos(fraction(xh - cy)), std::asin(fraction(cx - xh))) * 180 / std::numbers::pi_v<long double>;
    const long double a0 = 360 - half, a1 = 360 + half;
    // Glyphs get equal shares whatever their width: with half = 50, four glyphs get 25 degrees
    // each and the first is centred at 322.5.
    const long double delta = (a1 - a0) / glyphs.size();
    if (CheckBox1->isChecked()) {
        // The pen paints up and to the right of its point: the band's middle
        // lies on the circle when the centre is moved back by half the pen.
        c.SetPenColor(RgbOf(BackColor, Panel2));
        c.SetPenWidth(xh);
        c.Arc(cx - xh / 2, cy - xh / 2, r, r, 0, 360);
        c.SetPenWidth(1);
    }
    c.SetPenColor(RgbOf(TextColor, Panel2));
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QString &g = glyphs[i];
        const int cw = c.TextWidth(g), ch = c.TextHeight(g);
        const int ox = (-cw) / 2, oy = (-ch) / 4;
        // b is the direction of the baseline, a quarter turn on from the glyph's place on the
        // circle. The offset to the starting point is turned with it: at the top a is 360 and b
        // 450, so x0 = ox and y0 = oy.
        const long double a = a0 + delta / 2 + i * delta, b = a + 90;
        const int x0 = RoundToInt(SinDeg(b) * ox - CosDeg(b) * oy);
        const int y0 = RoundToInt(CosDeg(b) * ox + SinDeg(b) * oy);
        // The factor 100 preserves the slope through rounding to whole numbers; unscaled, 0.4 and
        // 0.9 would become 0 and 1.
        c.SetCharDirection(RoundToInt(100 * SinDeg(b)), RoundToInt(100 * CosDeg(b)));
        c.SetCharMode(2);
        c.TextOut(x0 + RoundToInt(SinDeg(a) * r) + cx, RoundToInt(CosDeg(a) * r) + cy + y0 - ch / 4, g);
        c.SetCharDirection(1, 0);
        c.SetCharMode(1);
    }
}

// An object of this kind is edited in this dialog: it fills the dialog from
// the object and takes the values back on OK.
bool TArcTextCtrlObject::Edit()
{
    auto dialog = std::make_unique<TForm11>();
    // Points to the dialog while it lives; the destructor clears it on both ways out.
    Form11 = dialog.get();
    dialog->Edit1->setText(ShortString(Text));
    ShowLook(*dialog, *this);
    dialog->CheckBox2->setChecked(FullRing);
    dialog->StartAngle = StartAngle;
    dialog->EndAngle = EndAngle;
    if (Modal::Run(*dialog) != cmdOK)
        return false;
    Text = ShortString(dialog->Edit1->text());
    TakeLook(*dialog, *this);
    FullRing = dialog->CheckBox2->isChecked();
    StartAngle = dialog->StartAngle;
    EndAngle = dialog->EndAngle;
    return true;
}
