/*
 * Lets the user choose a face, a size and styles and shows a sample of the result. The controls
 * themselves hold the state: SetFontString and SetSelectedFont fill them, and the getters put a
 * font string or a font together from them again. User choices and both setters end in
 * UpdateExample, which greys out what the face cannot have, looks the font up, has FillSizeList
 * rebuild the sizes and writes the face and size found back to the boxes. The connected signals do
 * not follow values set by code, so these writes start no second round.
 */
#include "dialogs/font_dialog.h"

#include "core/language.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

const ControlDef Controls[] = {
    {Ctl::Label, "Label1", nullptr, "%17001", 1, 270, 276, -1},
    {Ctl::Label, "Label2", nullptr, "%17002", 455, 270, 100, -1},
    {Ctl::EditComboBox, "FNameCombo", nullptr, "", 1, 240, 466, 28},
    {Ctl::EditComboBox, "FSizeCombo", nullptr, "", 470, 240, 86, 28},
    {Ctl::GroupBox, "Style", nullptr, "%17010", 1, 135, 221, 95},
    {Ctl::CheckBox, "FItalicCheck", "Style", "%17011", 5, 55, 211, -1},
    {Ctl::CheckBox, "FBoldCheck", "Style", "%17012", 5, 35, 211, -1},
    {Ctl::GroupBox, "GroupBox1", nullptr, "%17020", 225, 135, 331, 95},
    {Ctl::CheckBox, "FOutlineCheck", "GroupBox1", "%17021", 5, 50, 321, -1},
    {Ctl::CheckBox, "FStrikeOutCheck", "GroupBox1", "%17022", 5, 30, 321, -1},
    {Ctl::CheckBox, "FUnderscoreCheck", "GroupBox1", "%17023", 5, 10, 321, -1},
    {Ctl::Panel, "FExampleText", nullptr, "", 1, 40, 556, 90},
    {Ctl::Button, "BitBtn1", nullptr, "%100000", 1, 5, 100, 30, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "BitBtn2", nullptr, "%100001", 455, 5, 100, 30, nullptr, cfNone, cmdCancel},
};

// The leading blank makes these match only after another word, and it goes away with the word when
// UpdateExample removes it: "Roman Bold Italic" becomes "Roman Italic". A suffix such as ".Bold"
// does not match.
const QLatin1String ItalicWord(" ITALIC"), BoldWord(" BOLD");

// Face names may carry a style word of their own ("Roman Bold Italic").
qsizetype WordAt(const QString &face, QLatin1String word) { return face.indexOf(word, 0, Qt::CaseInsensitive); }
bool HasWord(const QString &face, QLatin1String word) { return WordAt(face, word) >= 0; }

// The integer value of a text, blanks around it allowed.
std::optional<int> IntegerValue(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Removes the unbroken run of style suffixes at the end of Face and returns
// their bits: "Helv.Foo.Bold" leaves "Helv.Foo", "Helv.Bold.Foo" stays whole.
int CutStyleSuffixes(QString &face)
{
    static const struct { QLatin1String word; int bit; } words[] = {
        {QLatin1String("BOLD"), StyleBold}, {QLatin1String("ITALIC"), StyleItalic},
        {QLatin1String("UNDERSCORE"), StyleUnderscore}, {QLatin1String("STRIKEOUT"), StyleStrikeout},
        {QLatin1String("OUTLINE"), StyleOutline}};
    int bits = 0;
    // Cuts while going from the end, so each word tested is the last part of what is left. After
    // an unknown part the search runs on but can match no more, since every longer word then
    // contains that part and a dot. The suffixes may come in any order.
    for (qsizetype i = face.size() - 1; i >= 0; --i) {
        if (face[i] != u'.')
            continue;
        const QString word = face.mid(i + 1).toUpper();
        for (const auto &w : words)
            if (word == w.word) {
                bits |= w.bit;
                face.truncate(i);
                break;
            }
    }
    return bits;
}

// The font that a font string names, made whether or not such a font is
// installed: Qt draws it with the nearest font it has.
QFont PresentationFont(const QString &fontString, const QFont &base)
{
    QFont font = base;
    const qsizetype dot = fontString.indexOf(u'.');
    QString face = dot < 0 ? fontString : fontString.mid(dot + 1);
    const int bits = CutStyleSuffixes(face);
    if (!face.isEmpty())
        font.setFamily(face);
    // left() with a negative length would return the whole string, so a string without a dot is
    // given length 0. Without a size above 0 the base font keeps its own.
    if (const auto size = IntegerValue(fontString.left(qMax<qsizetype>(dot, 0))); size && *size > 0)
        font.setPointSize(qMin(*size, MaxFontPointSize));
    SetFontStyle(font, bits);
    return font;
}

// A combo box's text: the item of that text when there is one.
void SetComboText(QComboBox *combo, const QString &text)
{
    // Index -1 selects no item and blanks the box, so the text is then written into it directly.
    // Case counts in the search.
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(i);
    if (i < 0)
        combo->setEditText(text);
}

// The value of a size item; items that are no number count as none.
std::optional<int> ItemValue(const QComboBox *combo, int i)
{
    const auto v = IntegerValue(combo->itemText(i));
    return v ? std::optional<int>(qMax(*v, 4)) : std::nullopt;
}

// The sizes offered for one face, below 48 and up to its maximum: its minimum
// (at least 4), the even size after an odd one, then every even size.
template <typename F>
void ForEachListedSize(const InstalledFont &f, F add)
{
    // A font from 7 to 14 gives 7, 8, 10, 12, 14; one from 10 to 60 ends at 46. A range wholly
    // below 4 or from 48 up gives nothing.
    for (int s = qMax(f.MinimumPointSize, 4); s < 48 && s <= f.MaximumPointSize; s += (s % 2 != 0) ? 1 : 2)
        add(s);
}

} // namespace

TFontDialog::TFontDialog(QWidget *owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("%17000"));
    setFixedSize(558, 294);
    BuildControls(this, Controls);

    FNameCombo = Control<QComboBox>(this, "FNameCombo");
    FSizeCombo = Control<QComboBox>(this, "FSizeCombo");
    FItalicCheck = Control<QCheckBox>(this, "FItalicCheck");
    FBoldCheck = Control<QCheckBox>(this, "FBoldCheck");
    FOutlineCheck = Control<QCheckBox>(this, "FOutlineCheck");
    FStrikeOutCheck = Control<QCheckBox>(this, "FStrikeOutCheck");
    FUnderscoreCheck = Control<QCheckBox>(this, "FUnderscoreCheck");
    FExampleText = Control<Panel>(this, "FExampleText");
    Control<QLabel>(this, "Label2")->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // The face box is a list without typing, yet its text may name a face
    // that is no item (a style word taken off an installed face).
    FNameCombo->lineEdit()->setReadOnly(true);
    FNameCombo->setInsertPolicy(QComboBox::NoInsert);
    FSizeCombo->setInsertPolicy(QComboBox::NoInsert);
    FExampleText->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    setTabOrder(FNameCombo, FItalicCheck);
    setTabOrder(FItalicCheck, FBoldCheck);
    setTabOrder(FBoldCheck, FOutlineCheck);
    setTabOrder(FOutlineCheck, FStrikeOutCheck);
    setTabOrder(FStrikeOutCheck, FUnderscoreCheck);
    setTabOrder(FUnderscoreCheck, Control<QPushButton>(this, "BitBtn1"));
    setTabOrder(Control<QPushButton>(this, "BitBtn1"), Control<QPushButton>(this, "BitBtn2"));
    setTabOrder(Control<QPushButton>(this, "BitBtn2"), FSizeCombo);

    connect(FNameCombo, &QComboBox::activated, this, Guarded([this](int) { EvComboSelect(); }));
    connect(FSizeCombo, &QComboBox::activated, this, Guarded([this](int) { EvComboSizeSelect(); }));
    for (QCheckBox *c : {FItalicCheck, FBoldCheck, FOutlineCheck, FStrikeOutCheck, FUnderscoreCheck})
        connect(c, &QCheckBox::clicked, this, Guarded([this](bool) { FItalicCheckOnClick(); }));
    BindClick(Control<QPushButton>(this, "BitBtn1"), [this] { BitBtn1OnClick(); });

    // Last, because it reaches UpdateExample, which uses the boxes fetched above.
    FontDialogOnCreate();
}


QString TFontDialog::FaceText() const { return FNameCombo->currentText(); }
void TFontDialog::SetFaceText(const QString &text) { SetComboText(FNameCombo, text); }
QString TFontDialog::SizeText() const { return FSizeCombo->currentText(); }
void TFontDialog::SetSizeText(const QString &text) { SetComboText(FSizeCombo, text); }

void TFontDialog::FontDialogOnCreate()
{
    // The list is sorted and holds each name once.
    QStringList faces;
    const QList<InstalledFont> fonts = InstalledFonts();
    for (const InstalledFont &f : fonts)
        faces.append(f.FaceName);
    faces.append(SystemDefaultFontName);
    faces.removeDuplicates();
    std::sort(faces.begin(), faces.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    FNameCombo->addItems(faces);
    // addItems selects the first face of a box that was empty. This takes it back, as
    // SetFontString leaves the face alone when its font is not installed.
    FNameCombo->setCurrentIndex(-1);
    SetFontString(QString());
}

void TFontDialog::Dialog1OnSetupShow() { TranslateForm(this); }

void TFontDialog::EvComboSelect()
{
    // Has to come before UpdateExample, which takes a style word off the name when its box is
    // unticked: choosing "Roman Bold" with the bold box empty would otherwise end at "Roman". A
    // tick left from the previous face goes too.
    FBoldCheck->setChecked(HasWord(FaceText(), BoldWord));
    FItalicCheck->setChecked(HasWord(FaceText(), ItalicWord));
    UpdateExample();
}

void TFontDialog::EvComboSizeSelect() { UpdateExample(); }
void TFontDialog::FItalicCheckOnClick() { UpdateExample(); }
void TFontDialog::BitBtn1OnClick() {}

QString TFontDialog::AddStyleSuffixes(const QString &face, int bits)
{
    QString s = face;
    // Bold and italic are left out when the name already says them: "Roman Bold" with bold and
    // outline gives "Roman Bold.Outline". CutStyleSuffixes reads the same suffixes back.
    if ((bits & StyleItalic) && !HasWord(face, ItalicWord))
        s += QLatin1String(".Italic");
    if ((bits & StyleBold) && !HasWord(face, BoldWord))
        s += QLatin1String(".Bold");
    if (bits & StyleOutline)
        s += QLatin1String(".Outline");
    if (bits & StyleStrikeout)
        s += QLatin1String(".Strikeout");
    if (bits & StyleUnderscore)
        s += QLatin1String(".Underscore");
    return s;
}

void TFontDialog::SetFontString(QString s)
{
    if (s.isEmpty())
        s = QStringLiteral("8.Helv");
    QString face;
    int size = 8;
    // The first dot parts size and face: "12.Helv.Bold" gives 12 and "Helv.Bold", whose suffix is
    // cut below. A size that is no number becomes 8. A string with suffixes needs that dot even
    // without a size, as "Helv.Bold" would be read as the face "Bold".
    if (const qsizetype dot = s.indexOf(u'.'); dot >= 0) {
        face = s.mid(dot + 1);
        if (face.isEmpty())
            face = QStringLiteral("Helv");
        size = IntegerValue(s.left(dot)).value_or(8);
    } else {
        face = s;
    }
    const int bits = CutStyleSuffixes(face);

    if (face == SystemDefaultFontName) {
        SetFaceText(face);
        SetSizeText(QString::number(FontPointSize(SystemDefaultFont())));
    } else {
        const QList<InstalledFont> fonts = InstalledFonts();
        // A face that is not installed changes neither the face nor the size here, while the style
        // boxes below are set all the same.
        if (std::any_of(fonts.begin(), fonts.end(), [&](const InstalledFont &f) { return f.FaceName == face; })) {
            SetFaceText(face);
            SetSizeText(QString::number(size));
        }
    }
    // The suffix and the name both count; a box left unticked would make UpdateExample strip the
    // word from a face such as "Roman Bold".
    FItalicCheck->setChecked((bits & StyleItalic) || HasWord(face, ItalicWord));
    FBoldCheck->setChecked((bits & StyleBold) || HasWord(face, BoldWord));
    FOutlineCheck->setChecked(bits & StyleOutline);
    FUnderscoreCheck->setChecked(bits & StyleUnderscore);
    FStrikeOutCheck->setChecked(bits & StyleStrikeout);
    UpdateExample();
}

QString TFontDialog::GetFontString() const
{
    return ShortString(QString::number(GetPointSize()) + u'.' + GetFaceWithStyles());
}

QString TFontDialog::GetFaceWithStyles() const { return AddStyleSuffixes(FaceText(), GetStyleBits()); }

int32_t TFontDialog::GetPointSize() const
{
    // The default font's size comes from the font, not from the box. For other faces a text that
    // is no number gives 0.
    if (FaceText() == SystemDefaultFontName)
        return FontPointSize(SystemDefaultFont());
    return IntegerValue(SizeText()).value_or(0);
}

int TFontDialog::GetStyleBits() const
{
    // A box greyed out while the system default font is shown keeps its tick
    // for the next face but adds nothing to the default font.
    const auto ticked = [](const QCheckBox *box) { return box->isChecked() && box->isEnabled(); };
    const QString face = FaceText();
    int bits = 0;
    if (ticked(FItalicCheck) && !HasWord(face, ItalicWord))
        bits |= StyleItalic;
    if (ticked(FBoldCheck) && !HasWord(face, BoldWord))
        bits |= StyleBold;
    if (ticked(FOutlineCheck))
        bits |= StyleOutline;
    if (ticked(FStrikeOutCheck))
        bits |= StyleStrikeout;
    if (ticked(FUnderscoreCheck))
        bits |= StyleUnderscore;
    return bits;
}

void TFontDialog::UpdateExample()
{
    const bool isDefault = FaceText() == SystemDefaultFontName;
    FSizeCombo->setEnabled(!isDefault);
    if (isDefault)
        SetSizeText(QString::number(FontPointSize(SystemDefaultFont())));

    const QList<InstalledFont> fonts = InstalledFonts();
    const auto face = std::find_if(fonts.begin(), fonts.end(),
                                   [&](const InstalledFont &f) { return f.FaceName == FaceText(); });
    // An installed face that is no outline font loses the tick as well. Other faces keep it, even
    // while the box is greyed out.
    if (face != fonts.end() && !face->Outline) {
        FOutlineCheck->setChecked(false);
        FOutlineCheck->setEnabled(false);
    } else {
        FOutlineCheck->setEnabled(!isDefault);
    }

    // A face that is italic or bold by name turns to the plain face when its
    // box is unchecked.
    for (auto [box, word] : {std::pair{FItalicCheck, ItalicWord}, std::pair{FBoldCheck, BoldWord}}) {
        // Read anew in each pass, as the italic pass may have changed the name: with both boxes
        // unticked "Roman Bold Italic" becomes "Roman Bold", then "Roman".
        const QString text = FaceText();
        if (const qsizetype at = WordAt(text, word); at >= 0) {
            if (!box->isChecked())
                SetFaceText(QString(text).remove(at, word.size()));
            box->setEnabled(true);
        } else {
            box->setEnabled(!isDefault);
        }
    }
    FItalicCheck->setChecked(FItalicCheck->isChecked() || HasWord(FaceText(), ItalicWord));
    FBoldCheck->setChecked(FBoldCheck->isChecked() || HasWord(FaceText(), BoldWord));
    FStrikeOutCheck->setEnabled(!isDefault);
    FUnderscoreCheck->setEnabled(!isDefault);

    std::optional<QFont> found = FindFont(GetFaceWithStyles(), GetPointSize());
    // FillSizeList may settle on another size and put the font for it into found, so the sample
    // and the boxes are set only afterwards.
    FillSizeList(found);
    if (found) {
        FExampleText->setFont(*found);
        const QString name = FontFaceName(*found);
        FExampleText->SetCaption(name);
        SetFaceText(name);
        SetSizeText(QString::number(FontPointSize(*found)));
    } else {
        FExampleText->setFont(PresentationFont(GetFontString(), font()));
    }
}

void TFontDialog::FillSizeList(std::optional<QFont> &font)
{
    // Read before clear(), which empties the text too. This is the size to show again, replaced
    // below when the font does not offer it.
    QString kept = SizeText();
    FSizeCombo->setUpdatesEnabled(false);
    FSizeCombo->clear();
    FSizeCombo->clearEditText();

    // Adds the sizes of every installed font of the face, in order, each once.
    const auto mergeInstalledSizes = [this] {
        const QString faceText = FaceText();
        const QList<InstalledFont> fonts = InstalledFonts();
        for (const InstalledFont &f : fonts) {
            if (f.FaceName != faceText)
                continue;
            ForEachListedSize(f, [this](int s) {
                // Keeps the list ascending: with 8 and 12 listed, 10 goes in before 12, another 8
                // is skipped and 14 goes to the end. The return skips this one size, not the
                // remaining ones.
                int at = FSizeCombo->count();
                for (int i = 0; i < FSizeCombo->count(); ++i) {
                    const auto v = ItemValue(FSizeCombo, i);
                    if (!v)
                        continue;
                    if (*v == s)
                        return;
                    if (*v > s) {
                        at = i;
                        break;
                    }
                }
                FSizeCombo->insertItem(at, QString::number(s));
            });
        }
    };

    if (!font) {
        for (int s = 4; s <= 46; s += 2)
            FSizeCombo->addItem(QString::number(s));
    } else {
        const InstalledFont info = InstalledFontOf(*font);
        if (info.MinimumPointSize != info.MaximumPointSize) {
            // A range of sizes: with 8 to 24 and nominal 12, a kept 30 becomes 12, while 11 stays
            // although it is not listed. With nominal 0 the first item is taken, and as the merge
            // comes later, that is this font's own smallest listed size.
            ForEachListedSize(info, [this](int s) { FSizeCombo->addItem(QString::number(s)); });
            if (const auto v = IntegerValue(kept); v && (*v < info.MinimumPointSize || *v > info.MaximumPointSize)) {
                if (info.NominalPointSize != 0)
                    kept = QString::number(info.NominalPointSize);
                else if (FSizeCombo->count() > 0)
                    kept = FSizeCombo->itemText(0);
            }
            mergeInstalledSizes();
        } else {
            // A single size: the installed fonts of the face supply the list, which has to be
            // complete before the kept size is looked up. With 8, 10 and 12 listed, a kept 11
            // becomes 10 when the nominal size is 10, and 8 when the nominal size is not listed.
            mergeInstalledSizes();
            if (FSizeCombo->findText(kept, Qt::MatchExactly) < 0) {
                const QString nominal = QString::number(info.NominalPointSize);
                if (info.NominalPointSize != 0 && FSizeCombo->findText(nominal, Qt::MatchExactly) >= 0)
                    kept = nominal;
                else if (FSizeCombo->count() > 0)
                    kept = FSizeCombo->itemText(0);
            }
        }
    }

    SetSizeText(kept);
    FSizeCombo->setUpdatesEnabled(true);
    // Needs the size text set above, which GetPointSize reads. When nothing is found, the caller's
    // font stays as it was.
    if (std::optional<QFont> again = FindFont(GetFaceWithStyles(), GetPointSize()))
        font = again;
}

void TFontDialog::SetSelectedFont(const std::optional<QFont> &font)
{
    const QFont f = font.value_or(SystemDefaultFont());
    if (IsSystemDefaultFont(f)) {
        FBoldCheck->setChecked(false);
        FItalicCheck->setChecked(false);
        SetFontString(QString::number(FontPointSize(f)) + u'.' + SystemDefaultFontName);
        return;
    }
    const QString face = FontFaceName(f);
    const int bits = FontStyleBits(f);
    FBoldCheck->setChecked(HasWord(face, BoldWord) || (bits & StyleBold));
    FItalicCheck->setChecked(HasWord(face, ItalicWord) || (bits & StyleItalic));
    // A font without a size keeps its face: the empty size part reads as 8.
    const int size = FontPointSize(f);
    // Bold Helv at size 10 gives "10.Helv.Bold", without a size ".Helv.Bold". The leading dot has
    // to stay, as SetFontString ends the size part at the first one.
    SetFontString((size > 0 ? QString::number(size) : QString()) + u'.' + AddStyleSuffixes(face, bits));
}

std::optional<QFont> TFontDialog::GetSelectedFont() const
{
    // Looked up afresh from the boxes, so it follows their present state; without a match there is
    // no value.
    return FindFont(GetFaceWithStyles(), GetPointSize());
}
