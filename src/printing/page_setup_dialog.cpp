/*
 * Builds the page setup dialog from tables of control definitions and runs it on working copies.
 * Form2OnShow copies the global sheet layout into members of the same names and SETVALUES shows
 * them in the eight edits; GETVALUE takes the edits back, and BitBtn1OnClick writes the layout to
 * the globals. Lengths stay in millimetres throughout and are converted only at the edits,
 * depending on CheckBox2. The position of an edit in Edits, its tag, ties together its length or
 * count, its label row, its picture and its last shown text, so these orders must change together.
 */
#include "printing/page_setup_dialog.h"

#include "core/language.h"
#include "core/settings.h"
#include "dialogs/color_wheel.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_codec.h"
#include "printing/data_fields_dialog.h"
#include "printing/setup_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>

TForm2 *Form2 = nullptr;

namespace {

// Y coordinates count from the bottom edge of the parent, so within one parent a larger Y lies
// higher. A control names its parent by object name; a null parent is the form itself. Code
// elsewhere finds the controls by the names given here.
const ControlDef Controls[] = {
    {Ctl::TabbedNotebook, "TabbedNotebook1", nullptr, "", 4, 44, 452, 352,
     "%3001|%3002;%3050|%3051;%3100|%3101"},
    {Ctl::Label, "Label1", nullptr, "", 10, 14, 270, 20},
    {Ctl::Button, "BitBtn1", nullptr, "%100000", 288, 8, 80, 28, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "BitBtn2", nullptr, "%100001", 374, 8, 80, 28, nullptr, cfNone, cmdCancel},
    // The defaults of new texts.
    {Ctl::CheckBox, "CheckBox2", "TabbedNotebook1Page0", "%3003", 12, 282, 420, 22},
    {Ctl::GroupBox, "GroupBox1", "TabbedNotebook1Page0", "%3004", 8, 8, 430, 264},
    {Ctl::Button, "Button1", "GroupBox1", "%3006", 12, 196, 170, 28},
    {Ctl::Button, "Button2", "GroupBox1", "%3008", 12, 158, 170, 28},
    {Ctl::CheckBox, "CheckBox1", "GroupBox1", "%3005", 12, 118, 170, 24},
    {Ctl::Button, "Button3", "GroupBox1", "%3007", 12, 80, 170, 28, nullptr, cfDisabled},
    {Ctl::PaintPanel, "Panel1", "GroupBox1", "%3004", 196, 12, 222, 212},
    // The sheet layout.
    {Ctl::Label, "Label3", "TabbedNotebook1Page1", "%3052", 12, 286, 84, 20},
    {Ctl::ComboBox, "ComboBox1", "TabbedNotebook1Page1", "", 98, 282, 212, 28},
    {Ctl::Button, "Button4", "TabbedNotebook1Page1", "%3058", 318, 282, 120, 28},
    {Ctl::Label, "Image1", "TabbedNotebook1Page1", "", 356, 160, SetupPictureSize, SetupPictureSize,
     nullptr, cfHidden},
    // The merge data file.
    {Ctl::Label, "Label11", "TabbedNotebook1Page2", "%3102", 12, 282, 420, 20},
    {Ctl::Label, "Label12", "TabbedNotebook1Page2", "", 12, 256, 420, 20},
    {Ctl::Button, "Button6", "TabbedNotebook1Page2", "%3104", 12, 212, 150, 28},
    {Ctl::Button, "Button5", "TabbedNotebook1Page2", "%3103", 172, 212, 150, 28},
};

// The eight labelled edits of the scroll box, one row each, top row first.
const ControlDef LayoutControls[] = {
    {Ctl::Label, "Label4", "ScrollBox1Inner", "%3054", 6, 228, 220, 24},
    {Ctl::Edit, "Edit1", "ScrollBox1Inner", "", 232, 228, 90, 24},
    {Ctl::Label, "Label5", "ScrollBox1Inner", "%3055", 6, 196, 220, 24},
    {Ctl::Edit, "Edit2", "ScrollBox1Inner", "", 232, 196, 90, 24},
    {Ctl::Label, "Label6", "ScrollBox1Inner", "%3056", 6, 164, 220, 24},
    {Ctl::Edit, "Edit3", "ScrollBox1Inner", "", 232, 164, 90, 24},
    {Ctl::Label, "Label7", "ScrollBox1Inner", "%3057", 6, 132, 220, 24},
    {Ctl::Edit, "Edit4", "ScrollBox1Inner", "", 232, 132, 90, 24},
    {Ctl::Label, "Label8", "ScrollBox1Inner", "%3063", 6, 100, 220, 24},
    {Ctl::Edit, "Edit5", "ScrollBox1Inner", "", 232, 100, 90, 24},
    {Ctl::Label, "Label9", "ScrollBox1Inner", "%3064", 6, 68, 220, 24},
    {Ctl::Edit, "Edit6", "ScrollBox1Inner", "", 232, 68, 90, 24},
    {Ctl::Label, "Label10", "ScrollBox1Inner", "%3065", 6, 36, 220, 24},
    {Ctl::Edit, "Edit7", "ScrollBox1Inner", "", 232, 36, 90, 24},
    {Ctl::Label, "Label13", "ScrollBox1Inner", "%3066", 6, 4, 220, 24},
    {Ctl::Edit, "Edit8", "ScrollBox1Inner", "", 232, 4, 90, 24},
};
// Must hold every row of LayoutControls: the edits end at x 232 + 90 = 322 and the top row at 228
// + 24 = 252. It is also kept a little smaller than ScrollBox1 with its 340 by 266.
constexpr int ScrollInnerWidth = 330, ScrollInnerHeight = 258;

constexpr int EditLimit = 6; // characters; the last edit has none

// The font values the dialog stores are the same for both fonts.
bool SameFontValues(const QFont &a, const QFont &b)
{
    // Fonts that differ in anything else, weight steps or stretch for instance, count as the same,
    // because none of that would be stored.
    return FontFaceName(a) == FontFaceName(b) && FontPointSize(a) == FontPointSize(b) &&
           FontStyleBits(a) == FontStyleBits(b);
}

} // namespace

// Order matters here: the first table makes the notebook page that ScrollBox1 sits on, and the
// inner widget must carry its name before LayoutControls, which refers to it as a parent, is
// built. Only then can the member pointers and Edits be looked up.
TForm2::TForm2(QWidget *owner) : TForm(owner)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("%3000"));
    resize(460, 400);
    BuildControls(this, Controls);

    // The scroll box holds the eight edits of the sheet layout.
    QWidget *sheetPage = Control<QWidget>(this, "TabbedNotebook1Page1");
    ScrollBox1 = new QScrollArea(sheetPage);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Made without a parent; setWidget hands its ownership to the scroll area.
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("ScrollBox1Inner"));
    inner->resize(ScrollInnerWidth, ScrollInnerHeight);
    ScrollBox1->setWidget(inner);
    PlaceBottomLeft(ScrollBox1, 8, 8, 340, 266);
    BuildControls(this, LayoutControls);

    TabbedNotebook1 = Control<QTabWidget>(this, "TabbedNotebook1");
    Label1 = Control<QLabel>(this, "Label1");
    BitBtn1 = Control<QPushButton>(this, "BitBtn1");
    BitBtn2 = Control<QPushButton>(this, "BitBtn2");
    CheckBox2 = Control<QCheckBox>(this, "CheckBox2");
    Button1 = Control<QPushButton>(this, "Button1");
    Button2 = Control<QPushButton>(this, "Button2");
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    Button3 = Control<QPushButton>(this, "Button3");
    Panel1 = Control<PaintPanel>(this, "Panel1");
    ComboBox1 = Control<QComboBox>(this, "ComboBox1");
    Button4 = Control<QPushButton>(this, "Button4");
    Image1 = Control<QLabel>(this, "Image1");
    Label12 = Control<QLabel>(this, "Label12");
    Button6 = Control<QPushButton>(this, "Button6");
    Button5 = Control<QPushButton>(this, "Button5");
    ColorWheel1 = new TColorWheel(this);

    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    // The preview is painted from the dialog's current members, so a handler that changes a colour
    // or the font only has to call Panel1->update().
    Panel1->OnPaint = [this](Canvas &c) { Panel2OnPaint(c); };
    Image1->setFrameStyle(QFrame::NoFrame);

    // The class library's numbers-only edit: digits, signs and the point.
    static const QRegularExpression numberChars(QStringLiteral("[0-9+\\-.]*"));
    // The tag is the edit's number less one: tag 0 is Edit1, tag 7 is Edit8. Tags 0 to 5 are
    // lengths, 6 and 7 the counts.
    for (int tag = 0; tag < int(Edits.size()); ++tag) {
        QLineEdit *e = Control<QLineEdit>(this, QStringLiteral("Edit%1").arg(tag + 1).toLatin1().constData());
        e->setAlignment(Qt::AlignRight);
        e->setValidator(new QRegularExpressionValidator(numberChars, e));
        if (tag < 7)
            e->setMaxLength(EditLimit);
        // Focus changes have no signal in QLineEdit, so eventFilter watches for them to show and
        // hide the picture.
        e->installEventFilter(this);
        Edits[tag] = e;
    }
    for (int i = 0; i < SetupPictureCount; ++i)
        ImageList1.append(SetupPicture(i));
    // Tab runs through the pages' controls, made after the buttons, before
    // it reaches OK and Cancel below them.
    setTabOrder(Edits.back(), BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    // clicked and activated report the user's actions only, not setChecked or setCurrentIndex.
    // Code that sets these controls therefore calls the handler itself where its effect is wanted,
    // as Form2OnShow does.
    connect(CheckBox2, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox2OnClick(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox1OnClick(); }));
    connect(ComboBox1, &QComboBox::activated, this, Guarded([this](int i) { ComboBox1OnItemSelect(i); }));
    BindClick(Button1, [this] { Button1OnClick(); });
    BindClick(Button2, [this] { Button2OnClick(); });
    BindClick(Button3, [this] { Button3OnClick(); });
    BindClick(Button4, [this] { Button4OnClick(); });
    BindClick(Button5, [this] { Button5OnClick(); });
    BindClick(Button6, [this] { Button6OnClick(); });
    BindClick(BitBtn1, [this] { BitBtn1OnClick(); });
}

TForm2::~TForm2() = default;


// Only looks at the focus events of the edits; each event is still passed on to the base class, so
// the edit keeps its normal focus behaviour.
bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        if (auto *e = qobject_cast<QLineEdit *>(watched)) {
            if (event->type() == QEvent::FocusIn)
                RunGuarded([this, e] { Edit4OnEnter(e); });
            else
                RunGuarded([this, e] { Edit4OnExit(e); });
        }
    return QDialog::eventFilter(watched, event);
}

// --- Showing ---------------------------------------------------------------

void TForm2::Form2OnSetupShow() { TranslateForm(this); }

// Expects the caller to have filled the public default and merge fields and CheckBox2 beforehand.
// The layout is read from the globals here, which undoes any working values left from before.
void TForm2::Form2OnShow()
{
    TopMargen = ::TopMargen;
    LeftMargen = ::LeftMargen;
    HorizonSpace = ::HorizonSpace;
    VerticalSpace = ::VerticalSpace;
    LHeight = ::LHeight;
    Lwidth = ::Lwidth;
    HNumber = ::HNumber;
    VNumber = ::VNumber;
    // Must follow the copying above: it fills the edits from the working layout and records the
    // shown texts that GETVALUE compares with.
    CheckBox2OnClick();

    // Starts from no font, so that an empty or unknown DefaultFontName leaves none and the preview
    // keeps the canvas's own font.
    DefaultFont.reset();
    if (!DefaultFontName.isEmpty()) {
        // Qt sizes a font by its point size alone; the stored width and
        // height come back from the font on OK.
        DefaultFont = FindFont(DefaultFontName, DefaultPointSize);
        if (DefaultFont) {
            // QFont accepts only point sizes above 0; a stored size of 0 leaves the size FindFont
            // gave.
            if (DefaultPointSize > 0)
                DefaultFont->setPointSize(DefaultPointSize);
            SetFontStyle(*DefaultFont, DefaultAttributes);
        }
    }

    CheckBox1->setChecked(DefaultBackColored);
    // setChecked does not emit clicked, so the handler is called to bring Button3 in line. With
    // the box unticked it also replaces DefaultBackColor by DialogBackgroundColor.
    CheckBox1OnClick();

    Panel1->update();
    TabbedNotebook1->setCurrentIndex(0);
    Label12->setText(MergeFileName);
    Button5->setEnabled(!MergeFileName.isEmpty());
}

// --- The sheet layout in the edits ------------------------------------------

long double TForm2::MmToDisplay(long double value) const
{
    // One inch is 25.4 mm: with CheckBox2 checked, 50.8 mm is shown as 2.
    return CheckBox2->isChecked() ? value / 25.4L : value;
}

long double TForm2::DisplayToMm(long double value) const
{
    // The inverse of MmToDisplay: with CheckBox2 checked, a typed 2 becomes 50.8 mm.
    return CheckBox2->isChecked() ? value * 25.4L : value;
}

// The validator of the edits checks characters, not form, so a text such as "1-2" gets this far
// and fails in the conversion. The assignment comes after the conversion, which is why a failure
// leaves value alone.
bool TForm2::ParseMeasure(const QString &text, long double &value) const
{
    try {
        value = DisplayToMm(StrToFloat(text));
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

void TForm2::SETVALUES()
{
    // In tag order, the same as in GETVALUE and in the rows of LayoutControls; a different order
    // in one of them would swap measures.
    const long double lengths[] = {TopMargen, LeftMargen, HorizonSpace, VerticalSpace, LHeight, Lwidth};
    for (int tag = 0; tag < 6; ++tag)
        Edits[tag]->setText(FloatToStr(MmToDisplay(lengths[tag])));
    // Counts have no unit and are shown without conversion.
    Edits[6]->setText(IntToStr(HNumber));
    Edits[7]->setText(IntToStr(VNumber));
    // Read back from the edits and not taken from the conversion, because setText cuts a text to
    // the edit's limit. 10 mm in inches is 0.393700..., shown as "0.3937"; comparing with the
    // uncut text would make it look typed.
    for (int tag = 0; tag < int(Edits.size()); ++tag)
        m_shown[tag] = Edits[tag]->text();
}

void TForm2::GETVALUE()
{
    // Every value is read before any is taken, so that one that cannot be
    // stored changes none; it stays in its edit, shown, to be put right.
    long double *lengths[] = {&TopMargen, &LeftMargen, &HorizonSpace, &VerticalSpace, &LHeight, &Lwidth};
    long double read[6];
    for (int tag = 0; tag < 6; ++tag) {
        // An edit still showing its recorded text keeps the exact working value. Reading "0.3937"
        // back would turn 10 mm into 9.99998 mm, and repeated OKs could make the layout drift.
        read[tag] = *lengths[tag];
        if (Edits[tag]->text() != m_shown[tag] && !ParseMeasure(Edits[tag]->text(), read[tag]))
            Refuse(tag, 3070);
    }
    // Both counts are read before the first assignment below, since ReadCount may throw as well.
    const int32_t across = ReadCount(6, HNumber), down = ReadCount(7, VNumber);
    for (int tag = 0; tag < 6; ++tag)
        *lengths[tag] = read[tag];
    HNumber = across;
    VNumber = down;
}

// Returns value for an unchanged text, else a whole number from 1 to 65535. The upper bound
// matters on OK, where the count is cast to uint16_t: 65536 would become 0 there.
int32_t TForm2::ReadCount(int tag, int32_t value)
{
    // A count that was not typed is taken as it was, also 0: a sheet without
    // counts yet is refused when it is printed.
    if (Edits[tag]->text() == m_shown[tag])
        return value;
    int32_t count = 0;
    try {
        // The validator lets the point and signs through, so "2.5" reaches this conversion and is
        // refused as no whole number.
        count = StrToInt(Edits[tag]->text());
    } catch (const EConvertError &) {
        Refuse(tag, 3069);
    }
    // The document stores counts in 16 bits.
    if (count < 1 || count > 65535)
        Refuse(tag, 3069);
    return count;
}

void TForm2::Refuse(int tag, int32_t message)
{
    // The page must be in front before its edit can take the focus; the value may be refused while
    // another page is showing.
    TabbedNotebook1->setCurrentIndex(1);
    Edits[tag]->setFocus();
    // A value refused is named by the label of its row.
    throw EConvertError(FormatText(message, TranslateText(QString::fromLatin1(LayoutControls[2 * tag].text))));
}

// Runs on a click and from Form2OnShow. The working values stay in millimetres when the unit
// changes; only their texts and the unit label are made anew.
void TForm2::CheckBox2OnClick()
{
    Label1->setText(GetText(CheckBox2->isChecked() ? 3009 : 3010));
    SETVALUES();
}

void TForm2::Edit4OnEnter(QLineEdit *edit)
{
    // For an edit that is not in Edits the search ends at 8, which the test below turns away with
    // the eight pictures loaded.
    const int tag = int(std::find(Edits.begin(), Edits.end(), edit) - Edits.begin());
    if (tag >= int(ImageList1.size()))
        return;
    Image1->setPixmap(QPixmap::fromImage(ImageList1[tag]));
    Image1->setVisible(true);
}

// When the focus moves from one edit to another, this runs before Edit4OnEnter of the next, so the
// picture is hidden and then replaced.
void TForm2::Edit4OnExit(QLineEdit *) { Image1->setVisible(false); }

// --- The defaults of new texts ----------------------------------------------

void TForm2::Button1OnClick()
{
    // Without a default font the choice starts from the system font, and any font confirmed then
    // counts as chosen, even that same one.
    QFont font = DefaultFont.value_or(SystemDefaultFont());
    if (Modal::ChooseFont(this, font) && (!DefaultFont || !SameFontValues(font, *DefaultFont))) {
        DefaultFont = font;
        // Tells BitBtn1OnClick to store the font's values. Confirming the font already shown
        // leaves it false, so the stored width and height survive.
        m_fontChosen = true;
    }
    Panel1->update();
}

void TForm2::Button2OnClick()
{
    // The stored colour may be a system colour code; the wheel is given its RGB value. Only a
    // confirmed choice is stored, so cancelling keeps the code itself.
    ColorWheel1->Color = RgbOf(DefaultTextColor, Panel1);
    if (ColorWheel1->Execute())
        DefaultTextColor = ColorWheel1->Color;
    Panel1->update();
}

void TForm2::Button3OnClick()
{
    ColorWheel1->Color = RgbOf(DefaultBackColor, Panel1);
    if (ColorWheel1->Execute())
        DefaultBackColor = ColorWheel1->Color;
    Panel1->update();
}

void TForm2::CheckBox1OnClick()
{
    if (CheckBox1->isChecked()) {
        Button3->setEnabled(true);
    } else {
        // Unticking gives up the chosen colour: ticking again starts from DialogBackgroundColor
        // and not from the earlier choice.
        DefaultBackColor = DialogBackgroundColor;
        Button3->setEnabled(false);
    }
    Panel1->update();
}

void TForm2::Panel2OnPaint(Canvas &c)
{
    const int cw = Panel1->width(), ch = Panel1->height();
    const uint32_t fill = RgbOf(CheckBox1->isChecked() ? DefaultBackColor : DialogBackgroundColor, Panel1);
    c.SetMix(Mix::Overpaint);
    c.SetBrushColor(fill);
    // The corners are inclusive: a panel 222 by 212 is filled from 0, 0 to 221, 211.
    c.FillRect({0, 0, cw - 1, ch - 1});
    if (DefaultFont)
        c.SetFont(*DefaultFont);
    c.SetPenColor(RgbOf(DefaultTextColor, Panel1));
    const QString caption = Panel1->Caption();
    // Centred by halves: in a panel 222 wide, a caption 100 wide starts at 111 - 50 = 61. The font
    // has to be set before this, as TextWidth and TextHeight measure with it.
    c.TextOut(cw / 2 - c.TextWidth(caption) / 2, ch / 2 - c.TextHeight(caption) / 2, caption);
}

// --- The merge data file ------------------------------------------------------

void TForm2::Button6OnClick()
{
    // An empty name means that no file was chosen; the present one then stays.
    const QString name = Modal::OpenFileName(this, GetText(3105), QString(), QString(), MergeFileName);
    if (name.isEmpty())
        return;
    // The label shows the name as ShortString returns it, which is the one handed to the caller.
    MergeFileName = ShortString(name);
    Label12->setText(MergeFileName);
    Button5->setEnabled(!MergeFileName.isEmpty());
}

void TForm2::Button5OnClick()
{
    // TForm15 gets copies, and only OK brings the field names and the header flag back. The file
    // name goes in but is not taken back.
    TForm15 dlg(this);
    dlg.MergeFileName = MergeFileName;
    dlg.MergeFieldNames = MergeFieldNames;
    dlg.MergeHeaderLine = MergeHeaderLine;
    if (Modal::Run(dlg) == cmdOK) {
        MergeFieldNames = dlg.MergeFieldNames;
        MergeHeaderLine = dlg.MergeHeaderLine;
    }
}

// --- OK -----------------------------------------------------------------------

void TForm2::BitBtn1OnClick()
{
    // Comes first because it throws on a value it refuses, before any global or stored default is
    // changed.
    GETVALUE();
    ::TopMargen = TopMargen;
    ::LeftMargen = LeftMargen;
    ::HorizonSpace = HorizonSpace;
    ::VerticalSpace = VerticalSpace;
    ::LHeight = LHeight;
    ::Lwidth = Lwidth;
    ::HNumber = uint16_t(HNumber);
    ::VNumber = uint16_t(VNumber);

    // The stored values stay as they were unless another font was chosen:
    // Qt measures a font other than the profile may have recorded.
    if (m_fontChosen) {
        // Button1OnClick sets m_fontChosen together with DefaultFont, so there is a font to
        // measure here.
        const QFontMetrics fm(*DefaultFont);
        DefaultFontWidth = fm.averageCharWidth();
        DefaultFontHeight = fm.height();
        DefaultPointSize = FontPointSize(*DefaultFont);
        DefaultAttributes = FontStyleBits(*DefaultFont);
        DefaultFontName = ShortString(FontFaceName(*DefaultFont));
    }
    // The colours need no step here: their handlers have already changed the members, and
    // unticking has reset DefaultBackColor.
    DefaultBackColored = CheckBox1->isChecked();
}
