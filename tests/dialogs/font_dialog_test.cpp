#include "dialogs/font_dialog.h"

#include "bitmap_font.h"
#include "core/language.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>

namespace {

// The dialog with the shipped texts, and the modal service scripted.
class FontDialogTest : public ::testing::Test
{
protected:
    FontDialogTest()
    {
        m_dir.CopyLanguage();
        LoadLanguage();
    }

    // A user's pick from a combo box's list.
    static void Pick(QComboBox *combo, const QString &text)
    {
        const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    static QStringList Items(const QComboBox *combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    static QStringList Sizes(int from, int to)
    {
        QStringList s;
        for (int i = from; i <= to; i += (i % 2 != 0) ? 1 : 2)
            s << QString::number(i);
        return s;
    }
    QList<QCheckBox *> Boxes() const
    {
        return {dlg.FItalicCheck, dlg.FBoldCheck, dlg.FOutlineCheck, dlg.FStrikeOutCheck, dlg.FUnderscoreCheck};
    }
    static void Key(QWidget *w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    QString Face() const { return dlg.FNameCombo->currentText(); }
    QString Size() const { return dlg.FSizeCombo->currentText(); }

    ScratchDir m_dir;
    ModalScript m_script;
    TFontDialog dlg;
};

} // namespace

TEST_F(FontDialogTest, OkGivesTheChosenFont)
{
    dlg.SetSelectedFont(FindFont(u"DejaVu Sans"_qs, 12));
    EXPECT_EQ(Face(), u"DejaVu Sans"_qs);
    EXPECT_EQ(Size(), u"12"_qs);
    Modal::ExpectDialog([this](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Font"_qs); // translated before it is shown
        EXPECT_EQ(Control<QPushButton>(&d, "BitBtn1")->text(), u"OK"_qs);
        EXPECT_EQ(dlg.FUnderscoreCheck->text(), u"Underscore"_qs);
        Pick(dlg.FNameCombo, u"DejaVu Serif"_qs);
        Pick(dlg.FSizeCombo, u"16"_qs);
        dlg.FItalicCheck->click();
        dlg.FUnderscoreCheck->click();
        EXPECT_EQ(dlg.FExampleText->Caption(), u"DejaVu Serif Italic"_qs);
        EXPECT_TRUE(QFontInfo(dlg.FExampleText->font()).italic());
        Control<QPushButton>(&d, "BitBtn1")->click();
    });
    ASSERT_EQ(Modal::Run(dlg), cmdOK);
    const std::optional<QFont> f = dlg.GetSelectedFont();
    ASSERT_TRUE(f);
    EXPECT_EQ(FontFaceName(*f), u"DejaVu Serif Italic"_qs);
    EXPECT_EQ(f->family(), u"DejaVu Serif"_qs);
    EXPECT_EQ(FontPointSize(*f), 16);
    EXPECT_EQ(FontStyleBits(*f), StyleItalic | StyleUnderscore);
}

TEST_F(FontDialogTest, TypedSizeIsReadOnOk)
{
    dlg.SetSelectedFont(FindFont(u"DejaVu Sans Mono"_qs, 10));
    Modal::ExpectDialog([this](QDialog &d) {
        dlg.FSizeCombo->setEditText(u" 17 "_qs); // typing runs no update
        EXPECT_EQ(Face(), u"DejaVu Sans Mono"_qs);
        EXPECT_EQ(dlg.FSizeCombo->count(), 22);
        Control<QPushButton>(&d, "BitBtn1")->click();
    });
    ASSERT_EQ(Modal::Run(dlg), cmdOK);
    EXPECT_EQ(FontPointSize(*dlg.GetSelectedFont()), 17);
}

TEST_F(FontDialogTest, CancelAndEscape)
{
    Modal::ExpectDialog([](QDialog &d) { Control<QPushButton>(&d, "BitBtn2")->click(); });
    EXPECT_EQ(Modal::Run(dlg), cmdCancel);
    Modal::ExpectDialog([](QDialog &d) { d.reject(); });
    EXPECT_EQ(Modal::Run(dlg), cmdCancel);
}

TEST_F(FontDialogTest, FaceListHoldsTheInstalledFacesAndTheDefault)
{
    const QStringList items = Items(dlg.FNameCombo);
    for (const InstalledFont &f : InstalledFonts())
        EXPECT_EQ(items.count(f.FaceName), 1) << f.FaceName.toStdString();
    EXPECT_EQ(items.count(SystemDefaultFontName), 1);
    QStringList sorted = items;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(items, sorted);
    // "Helv" is not installed here: a new dialog shows no face and no size.
    EXPECT_EQ(Face(), QString());
    EXPECT_EQ(Size(), QString());
}

TEST_F(FontDialogTest, FontStrings)
{
    const struct
    {
        const char *in, *face, *size;
        int checked; // style bits of the checked boxes
        const char *out;
    } cases[] = {
        {"DejaVu Sans", "DejaVu Sans", "8", 0, "8.DejaVu Sans"},
        {"14.DejaVu Serif", "DejaVu Serif", "14", 0, "14.DejaVu Serif"},
        {"x.DejaVu Serif.BOLD.italic", "DejaVu Serif Bold Italic", "8", StyleBold | StyleItalic,
         "8.DejaVu Serif Bold Italic"},
        {"10.DejaVu Sans.Underscore.outline.Strikeout", "DejaVu Sans", "10",
         StyleUnderscore | StyleOutline | StyleStrikeout, "10.DejaVu Sans.Outline.Strikeout.Underscore"},
        {"20.DejaVu Sans Bold", "DejaVu Sans Bold", "20", StyleBold, "20.DejaVu Sans Bold"},
        {" 9 .DejaVu Sans Mono.Italic", "DejaVu Sans Mono Italic", "9", StyleItalic, "9.DejaVu Sans Mono Italic"},
        // A face no installed font has leaves face and size; the styles still change.
        {"10.DejaVu Sans.Foo", "DejaVu Sans Mono", "11", 0, "11.DejaVu Sans Mono"},
        {"10.DejaVu Sans.Bold.Foo", "DejaVu Sans Mono", "11", 0, "11.DejaVu Sans Mono"},
        {"12.Helv.Italic", "DejaVu Sans Mono Italic", "11", StyleItalic, "11.DejaVu Sans Mono Italic"},
        {"", "DejaVu Sans Mono", "11", 0, "11.DejaVu Sans Mono"},
        {"9.", "DejaVu Sans Mono", "11", 0, "11.DejaVu Sans Mono"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        dlg.SetFontString(u"11.DejaVu Sans Mono"_qs);
        dlg.SetFontString(QString::fromUtf8(c.in));
        EXPECT_EQ(Face(), QString::fromUtf8(c.face));
        EXPECT_EQ(Size(), QString::fromUtf8(c.size));
        int checked = 0;
        const int bits[] = {StyleItalic, StyleBold, StyleOutline, StyleStrikeout, StyleUnderscore};
        for (int i = 0; i < 5; ++i)
            if (Boxes()[i]->isChecked())
                checked |= bits[i];
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(dlg.GetFontString(), QString::fromUtf8(c.out));
    }
}

TEST_F(FontDialogTest, AddStyleSuffixes)
{
    const int all = StyleItalic | StyleBold | StyleOutline | StyleStrikeout | StyleUnderscore;
    EXPECT_EQ(TFontDialog::AddStyleSuffixes(u"Helv"_qs, StyleBold | StyleItalic), u"Helv.Italic.Bold"_qs);
    EXPECT_EQ(TFontDialog::AddStyleSuffixes(u"Helv"_qs, all), u"Helv.Italic.Bold.Outline.Strikeout.Underscore"_qs);
    EXPECT_EQ(TFontDialog::AddStyleSuffixes(u"Roman Bold Italic"_qs, all),
              u"Roman Bold Italic.Outline.Strikeout.Underscore"_qs);
    EXPECT_EQ(TFontDialog::AddStyleSuffixes(u"Roman bold"_qs, StyleBold), u"Roman bold"_qs);
    EXPECT_EQ(TFontDialog::AddStyleSuffixes(u"Roman"_qs, 0), u"Roman"_qs);
}

TEST_F(FontDialogTest, StyleBoxesSwitchBetweenFaces)
{
    dlg.SetSelectedFont(FindFont(u"DejaVu Serif Bold Italic"_qs, 12));
    EXPECT_TRUE(dlg.FItalicCheck->isChecked());
    EXPECT_TRUE(dlg.FBoldCheck->isChecked());
    EXPECT_EQ(dlg.GetStyleBits(), 0); // the face is bold and italic by itself

    const struct { QCheckBox *box; const char *face; } steps[] = {
        {dlg.FItalicCheck, "DejaVu Serif Bold"},
        {dlg.FBoldCheck, "DejaVu Serif"},
        {dlg.FBoldCheck, "DejaVu Serif Bold"}, // checking Bold turns to the bold face
        {dlg.FItalicCheck, "DejaVu Serif Bold Italic"},
        {dlg.FBoldCheck, "DejaVu Serif Italic"},
    };
    for (const auto &s : steps) {
        s.box->click();
        EXPECT_EQ(Face(), QString::fromUtf8(s.face));
        EXPECT_EQ(dlg.GetFontString(), u"12."_qs + QString::fromUtf8(s.face));
        EXPECT_EQ(dlg.FExampleText->Caption(), QString::fromUtf8(s.face));
    }
}

TEST_F(FontDialogTest, PickingAFaceTakesItsStyleWords)
{
    dlg.SetFontString(u"10.DejaVu Sans.Italic.Underscore"_qs);
    EXPECT_EQ(Face(), u"DejaVu Sans Italic"_qs);
    Pick(dlg.FNameCombo, u"DejaVu Sans Mono Bold"_qs);
    EXPECT_TRUE(dlg.FBoldCheck->isChecked());
    EXPECT_FALSE(dlg.FItalicCheck->isChecked());
    EXPECT_TRUE(dlg.FUnderscoreCheck->isChecked()); // the other boxes keep their state
    EXPECT_EQ(dlg.GetFontString(), u"10.DejaVu Sans Mono Bold.Underscore"_qs);
    // Setting a box from code is no click: nothing updates.
    dlg.FItalicCheck->setChecked(true);
    EXPECT_EQ(Face(), u"DejaVu Sans Mono Bold"_qs);
}

TEST_F(FontDialogTest, NoFontShowsTheSystemDefaultFont)
{
    const QFont def = SystemDefaultFont();
    dlg.SetFontString(u"10.DejaVu Sans.Underscore.Bold"_qs);
    dlg.SetSelectedFont(std::nullopt);
    EXPECT_EQ(Face(), FontFaceName(def)); // the default font's real face name
    EXPECT_EQ(Size(), QString::number(FontPointSize(def)));
    EXPECT_FALSE(dlg.FSizeCombo->isEnabled());
    for (QCheckBox *b : Boxes()) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    }
    const std::optional<QFont> f = dlg.GetSelectedFont();
    ASSERT_TRUE(f);
    EXPECT_EQ(FontFaceName(*f), FontFaceName(def));
    EXPECT_EQ(FontStyleBits(*f), 0);
    // Picking a face enables them again.
    Pick(dlg.FNameCombo, u"DejaVu Serif"_qs);
    EXPECT_TRUE(dlg.FSizeCombo->isEnabled());
    for (QCheckBox *b : Boxes())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(FontDialogTest, PickingTheSystemDefaultFont)
{
    dlg.SetFontString(u"30.DejaVu Serif.Strikeout"_qs);
    Pick(dlg.FNameCombo, SystemDefaultFontName);
    EXPECT_EQ(Face(), FontFaceName(SystemDefaultFont()));
    EXPECT_EQ(Size(), QString::number(FontPointSize(SystemDefaultFont())));
    // The example shows the default font as it is, and so does the result;
    // the greyed box keeps its tick for the next face.
    EXPECT_TRUE(dlg.FStrikeOutCheck->isChecked());
    EXPECT_FALSE(dlg.FStrikeOutCheck->isEnabled());
    EXPECT_FALSE(dlg.FExampleText->font().strikeOut());
    EXPECT_FALSE(dlg.GetSelectedFont()->strikeOut());
}

// Passing over the default font, by a pick or with the arrow keys, leaves
// Underline and Strikeout as they were for the face that follows.
TEST_F(FontDialogTest, PassingOverTheSystemDefaultFontKeepsTheStyleBoxes)
{
    const int at = dlg.FNameCombo->findText(SystemDefaultFontName);
    ASSERT_GT(at, 0);
    const QString before = dlg.FNameCombo->itemText(at - 1);
    const struct
    {
        const char *how;
        std::function<void()> pass;
    } cases[] = {
        {"picked", [&] {
             Pick(dlg.FNameCombo, SystemDefaultFontName);
             Pick(dlg.FNameCombo, before);
         }},
        // The default font shows by its real face name, so the next step
        // down goes on from there.
        {"arrow keys", [&] {
             dlg.FNameCombo->setFocus();
             Key(dlg.FNameCombo, Qt::Key_Down);
             EXPECT_EQ(Face(), FontFaceName(SystemDefaultFont()));
             Key(dlg.FNameCombo, Qt::Key_Down);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        dlg.SetFontString(u"14."_qs + before + u".Underscore.Strikeout"_qs);
        ASSERT_EQ(Face(), before);
        c.pass();
        EXPECT_NE(Face(), FontFaceName(SystemDefaultFont()));
        EXPECT_TRUE(dlg.FUnderscoreCheck->isChecked());
        EXPECT_TRUE(dlg.FStrikeOutCheck->isChecked());
        const std::optional<QFont> f = dlg.GetSelectedFont();
        ASSERT_TRUE(f);
        EXPECT_EQ(FontStyleBits(*f) & (StyleUnderscore | StyleStrikeout), StyleUnderscore | StyleStrikeout);
    }
}

TEST_F(FontDialogTest, SizeListOfAScalableFace)
{
    dlg.SetFontString(u"12.DejaVu Sans"_qs);
    EXPECT_EQ(Items(dlg.FSizeCombo), Sizes(4, 46));
    // A size beyond the face's sizes turns to its nominal size.
    dlg.FSizeCombo->setEditText(u"5000"_qs);
    dlg.FOutlineCheck->click();
    EXPECT_EQ(Size(), u"12"_qs);
    // A text that is no number reads as size 0, which the face makes at its nominal size.
    dlg.FSizeCombo->setEditText(u"big"_qs);
    EXPECT_EQ(dlg.GetPointSize(), 0);
    dlg.FOutlineCheck->click();
    EXPECT_EQ(Size(), u"12"_qs);
    EXPECT_TRUE(dlg.FOutlineCheck->isEnabled());
}

TEST_F(FontDialogTest, SizeListWithoutAFont)
{
    // A new dialog has no face: no font matches.
    dlg.FSizeCombo->setEditText(u"13"_qs);
    dlg.FBoldCheck->click();
    EXPECT_EQ(Items(dlg.FSizeCombo), (QStringList{u"4"_qs, u"6"_qs, u"8"_qs, u"10"_qs, u"12"_qs, u"14"_qs,
                                                  u"16"_qs, u"18"_qs, u"20"_qs, u"22"_qs, u"24"_qs, u"26"_qs,
                                                  u"28"_qs, u"30"_qs, u"32"_qs, u"34"_qs, u"36"_qs, u"38"_qs,
                                                  u"40"_qs, u"42"_qs, u"44"_qs, u"46"_qs}));
    EXPECT_EQ(Size(), u"13"_qs);
    EXPECT_FALSE(dlg.GetSelectedFont());
    // The example still shows the size and style asked for.
    EXPECT_EQ(dlg.FExampleText->font().pointSize(), 13);
    EXPECT_TRUE(dlg.FExampleText->font().bold());
}

TEST_F(FontDialogTest, SizeListOfABitmapFace)
{
    // 8, 11, 15 and 54 points on this screen; 54 is beyond the list.
    BitmapFontFamily bitmap(u"Tagora Bitmap"_qs, {10, 14, 20, 70});
    TFontDialog d;
    d.SetFontString(u"11.Tagora Bitmap.Outline"_qs);
    EXPECT_EQ(d.FNameCombo->currentText(), u"Tagora Bitmap"_qs);
    EXPECT_EQ(Items(d.FSizeCombo), (QStringList{u"8"_qs, u"11"_qs, u"15"_qs}));
    EXPECT_EQ(d.FSizeCombo->currentText(), u"11"_qs);
    // A bitmap face has no outline.
    EXPECT_FALSE(d.FOutlineCheck->isChecked());
    EXPECT_FALSE(d.FOutlineCheck->isEnabled());

    // A size the face lacks turns to the nearest size it has, and to the
    // first listed size when that one is not listed.
    const struct { const char *typed, *shown; } cases[] = {
        {"9", "8"}, {"12", "11"}, {"16", "15"}, {"40", "8"}, {"200", "8"}, {"none", "11"}};
    for (const auto &c : cases) {
        d.FSizeCombo->setEditText(QString::fromUtf8(c.typed));
        d.FBoldCheck->click();
        d.FBoldCheck->click();
        EXPECT_EQ(d.FSizeCombo->currentText(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(Items(d.FSizeCombo).size(), 3);
    }
    const std::optional<QFont> f = d.GetSelectedFont();
    ASSERT_TRUE(f);
    EXPECT_EQ(FontPointSize(*f), 11);
}
