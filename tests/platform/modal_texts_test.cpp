// The message boxes, input boxes and file dialogs of the modal service speak
// the chosen language, not Qt's English.
#include "platform/modal.h"
#include "test_support.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Sorted, because the order of buttons in a dialog depends on the platform's style. Expected lists
// must be sorted the same way before they are compared.
QStringList ButtonTexts(const QList<QAbstractButton *> &buttons)
{
    QStringList texts;
    for (const QAbstractButton *b : buttons)
        texts << b->text();
    texts.sort();
    return texts;
}

} // namespace

TEST(ModalTexts, MessageBoxButtonsAreLanguageTexts)
{
    ScratchDir dir;
    ModalScript script;
    // Built from dir and so declared after it: locals are destroyed in reverse order, and the
    // language goes before its folder does.
    OtherLanguage language(dir);
    Unscripted real;
    const struct
    {
        Modal::Buttons buttons;
        // Numbers for GetText, in no special order, since both lists are sorted before they are
        // compared.
        QList<int> texts;
        QMessageBox::StandardButton pressed;
        int answer;
    } cases[] = {
        {Modal::mbOK, {100000}, QMessageBox::Ok, cmdOK},
        {Modal::mbOKCancel, {100000, 100001}, QMessageBox::Cancel, cmdCancel},
        {Modal::mbYesNo, {100002, 100003}, QMessageBox::Yes, cmdYes},
        {Modal::mbYesNoCancel, {100002, 100003, 100001}, QMessageBox::No, cmdNo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texts.size());
        QStringList expected;
        for (int n : c.texts)
            expected << GetText(n);
        expected.sort();
        QStringList shown;
        // Set up before the call below, which does not return until the box is closed. The texts
        // are read first, as the click ends the box.
        AtNextModal<QMessageBox>([&](QMessageBox &box) {
            shown = ButtonTexts(box.buttons());
            box.button(c.pressed)->click();
        });
        EXPECT_EQ(Modal::MessageBox(QStringLiteral("Question"), c.buttons, Modal::mkQuestion), c.answer);
        // If the handler never ran, shown would still be empty and this would fail.
        EXPECT_EQ(shown, expected);
        // The comparison above would also hold if box and GetText both fell back to the same
        // untranslated text; the mark rules that out.
        for (const QString &text : shown)
            EXPECT_TRUE(text.startsWith(OtherLanguage::Mark)) << text.toStdString();
    }
}

TEST(ModalTexts, InputBoxButtonsAreLanguageTexts)
{
    ScratchDir dir;
    ModalScript script;
    OtherLanguage language(dir);
    Unscripted real;
    QStringList shown;
    AtNextModal<QInputDialog>([&](QInputDialog &box) {
        // Searches all descendants, so one more button anywhere in the dialog would break the
        // comparison below.
        shown = ButtonTexts(box.findChildren<QAbstractButton *>());
        box.setTextValue(QStringLiteral("typed"));
        box.accept();
    });
    // Differs from the text typed in the handler, so the check below proves that the value is
    // written back through the reference.
    QString value = QStringLiteral("start");
    EXPECT_TRUE(Modal::InputQuery(QStringLiteral("Caption"), QStringLiteral("Prompt"), value));
    EXPECT_EQ(value, QStringLiteral("typed"));
    QStringList expected{GetText(100000), GetText(100001)};
    expected.sort();
    EXPECT_EQ(shown, expected);
}

TEST(ModalTexts, FileDialogsSpeakTheLanguage)
{
    ScratchDir dir;
    ModalScript script;
    OtherLanguage language(dir);
    Unscripted real;
    const struct
    {
        bool save;
        // GetText runs while this table is being built, so the table has to come after the
        // language is set.
        QString title, shownTitle;
        int accept;
    } cases[] = {
        {false, QStringLiteral("Given"), QStringLiteral("Given"), 100007},
        {false, QString(), GetText(100005), 100007}, // no title of its own
        {true, QString(), GetText(100006), 100008},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shownTitle.toStdString());
        AtNextModal<QFileDialog>([&](QFileDialog &d) {
            EXPECT_EQ(d.windowTitle(), c.shownTitle);
            // "Kind|*.k" becomes one filter with the pattern in both cases, as file names can be
            // case-sensitive, followed by an added filter for all files.
            EXPECT_EQ(d.nameFilters(), (QStringList{QStringLiteral("Kind (*.k *.K)"), GetText(100004) + u" (*)"_qs}));
            EXPECT_EQ(d.labelText(QFileDialog::Accept), GetText(c.accept));
            EXPECT_EQ(d.labelText(QFileDialog::Reject), GetText(100001));
            for (auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType})
                EXPECT_TRUE(d.labelText(label).startsWith(OtherLanguage::Mark)) << d.labelText(label).toStdString();
            // Ends the blocking call below, which then returns an empty name.
            d.reject();
        });
        const QString name = c.save ? Modal::SaveFileName(nullptr, c.title, QStringLiteral("Kind|*.k"), QStringLiteral("k"))
                                    : Modal::OpenFileName(nullptr, c.title, QStringLiteral("Kind|*.k"), QStringLiteral("k"));
        EXPECT_TRUE(name.isEmpty());
    }
}
