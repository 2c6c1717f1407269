/*
 * Drives the label tabs of the main window: adding, deleting, switching, starting a new document
 * and opening a file with many labels. Each tab carries a Tlabeldata, and the tests check that tab
 * text, label title, selected index and CurrentLabel agree after every such step. A Window opens
 * with one label, and ADDTAB appends another and selects it. Where there are many labels the bar
 * shows only a run of them, so an index among all labels and a position on the bar are different
 * numbers.
 */
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "platform/tab_set.h"
#include "window_support.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

// Also checks that every tab's text equals the title of the label behind it, so each comparison
// made with this list covers both.
QStringList Titles(TForm1 &f)
{
    QStringList t;
    for (int i = 0; i < f.TabSet1->count(); ++i) {
        t << f.TabSet1->tabText(i);
        EXPECT_EQ(static_cast<Tlabeldata *>(f.TabSet1->Object(i))->TITLE, f.TabSet1->tabText(i));
    }
    return t;
}

// Takes the number as shown to the user, counted from 1: the tab at index 0 is Title(1).
QString Title(int n) { return FormatText(300, QString::number(n)); }

} // namespace

TEST(Tabs, DeletingALabelSelectsTheOneThatTookItsPlace)
{
    // titlesAfter holds title numbers, while selected and selectedAfter are indexes from 0.
    // Deleting index 2 of three leaves titles 1 and 2 and selects index 1, as index 2 no longer
    // exists.
    const struct { int labels, selected; QList<int> titlesAfter; int selectedAfter; } cases[] = {
        {1, 0, {1}, 0},       // the only label is replaced by a new one
        {3, 2, {1, 2}, 1},    // the last: the one before it
        {3, 0, {2, 3}, 0},    // the first: the former second
        {3, 1, {1, 3}, 1},
    };
    for (const auto &c : cases) {
        // A fresh window for each case. It already has one label, which is why the loop below
        // starts at 1.
        Window w;
        for (int i = 1; i < c.labels; ++i)
            w.form->ADDTAB();
        w.form->TabSet1->SetTabIndex(c.selected);
        Modal::ExpectMessage(cmdOK);
        w.form->MenuItem61OnClick();
        // The question names the label about to go, hence index plus one.
        EXPECT_EQ(Modal::MessagesShown().last(), FormatText(410, Title(c.selected + 1)));
        QStringList expected;
        for (int n : c.titlesAfter)
            expected << Title(n);
        EXPECT_EQ(Titles(*w.form), expected);
        EXPECT_EQ(w.form->TabSet1->TabIndex(), c.selectedAfter);
        EXPECT_EQ(w.form->CurrentLabel, w.form->TabSet1->Object(c.selectedAfter));
    }
}

// The question is answered with Cancel, and both labels and their order have to survive.
TEST(Tabs, CancelledDeleteKeepsTheLabel)
{
    Window w;
    w.form->ADDTAB();
    Modal::ExpectMessage(cmdCancel);
    w.form->MenuItem61OnClick();
    EXPECT_EQ(Titles(*w.form), (QStringList{Title(1), Title(2)}));
}

// A new title comes from the number of tabs, not from the highest number in use. Of 1, 2, 3 the
// middle one is deleted, two tabs remain, and the new one is the third: Title(3) a second time.
TEST(Tabs, NewLabelTitlesCountTheTabs)
{
    Window w;
    w.form->ADDTAB();
    w.form->ADDTAB();
    w.form->TabSet1->SetTabIndex(1);
    Modal::ExpectMessage(cmdOK);
    w.form->MenuItem61OnClick();
    w.form->MenuItem33OnClick();
    // Two tabs may carry the same title.
    EXPECT_EQ(Titles(*w.form), (QStringList{Title(1), Title(3), Title(3)}));
    EXPECT_EQ(w.form->TabSet1->TabIndex(), 2);
}

TEST(Tabs, SwitchingClearsTheSelectionAndRefillsTheObjectsMenu)
{
    Window w;
    AddText(*w.form, QStringLiteral("one"));
    AddText(*w.form, QStringLiteral("two"));
    EXPECT_NE(w.form->LockObject, nullptr);
    // The same menu is kept through the test, and OpenedEntries is asked anew after each switch,
    // since the entries depend on the current label.
    QMenu *texts = w.form->SubMenu(QStringLiteral("MenuItem8"));
    EXPECT_EQ(OpenedEntries(texts).size(), 2);
    w.form->ADDTAB();
    EXPECT_EQ(w.form->LockObject, nullptr);
    EXPECT_EQ(OpenedEntries(texts).size(), 0);
    // MenuItem3 follows the selection: disabled here with nothing selected, enabled again once an
    // object is chosen from the menu below.
    EXPECT_FALSE(w.form->MenuEntry(QStringLiteral("MenuItem3"))->isEnabled());
    w.form->TabSet1->SetTabIndex(0);
    EXPECT_EQ(OpenedEntries(texts).size(), 2);
    EXPECT_TRUE(OpenedEntries(texts)[0]->text().endsWith(QStringLiteral("one")));
    // Entries stand in the order of the label's LAYOUT, so entry 1 has to select object 1.
    OpenedEntries(texts)[1]->trigger();
    EXPECT_EQ(w.form->LockObject, w.form->CurrentLabel->LAYOUT[1]);
    EXPECT_TRUE(w.form->MenuEntry(QStringLiteral("MenuItem3"))->isEnabled());
}

TEST(Tabs, NewDocumentAsksWhenAnyLabelHoldsObjects)
{
    // Where asked is false no answer is queued and the 0 is not used. In the second case the text
    // is on the first label and the empty second one is current: the question must still come, and
    // No leaves both labels.
    const struct { bool objectsOnOther, modified; bool asked; int answer; int labelsAfter; } cases[] = {
        {false, false, false, 0, 1},
        {true, false, true, cmdNo, 2},  // another label's objects are not dropped silently
        {true, false, true, cmdYes, 1},
        {false, true, true, cmdYes, 1}, // nor are changes without objects
    };
    for (const auto &c : cases) {
        Window w;
        if (c.objectsOnOther)
            AddText(*w.form, QStringLiteral("kept"));
        w.form->ADDTAB(); // the current label is empty
        // Set last, so that the case's value holds whatever the steps above did to the flag.
        Modified = c.modified;
        if (c.asked)
            Modal::ExpectMessage(c.answer);
        w.form->MenuItem12OnClick();
        EXPECT_EQ(Modal::MessagesShown().size(), c.asked ? 1 : 0);
        EXPECT_EQ(w.form->TabSet1->count(), c.labelsAfter);
        // Checked only where a new document was made. After No the old one stays.
        if (c.labelsAfter == 1)
            EXPECT_FALSE(Modified);
        // The number of messages is compared for each case, so none may be carried into the next.
        Modal::Reset();
    }
}

TEST(Tabs, BackgroundLabel)
{
    Window w;
    w.form->ADDTAB();
    w.form->ADDTAB();
    EXPECT_EQ(w.form->FindBackgroundLabel(), nullptr);
    const QList<Tlabeldata *> labels = w.form->Labels();
    // Flagged in reverse, the later tab first, so that the result shows tab order deciding and not
    // the order of flagging.
    labels[2]->SETFLAG(lfBackground, true);
    labels[1]->SETFLAG(lfBackground, true);
    EXPECT_EQ(w.form->FindBackgroundLabel(), labels[1]); // the first in tab order counts
    w.form->ClearBackgroundFlags();
    EXPECT_EQ(w.form->FindBackgroundLabel(), nullptr);
}

namespace {

// The captions of the tabs the bar shows, and the index of its first.
std::pair<QStringList, int> BarTabs(TForm1 &f)
{
    // The pointer type matters: count and tabText called through QTabBar speak of the tabs on the
    // bar, through TabSet of all labels.
    QTabBar *bar = f.TabSet1;
    QStringList shown;
    for (int i = 0; i < bar->count(); ++i)
        shown << bar->tabText(i);
    // Labels off the bar have an empty rectangle, so the first one with a real rectangle is where
    // the bar begins. It stays -1 if none is shown.
    int first = -1;
    for (int i = 0; i < f.TabSet1->count() && first < 0; ++i)
        if (!f.TabSet1->tabRect(i).isEmpty())
            first = i;
    return {shown, first};
}

// Takes the index among all labels, which must be one that is shown, as an empty rectangle gives
// no place to click. The press alone is enough, and sendEvent has it handled before this returns.
void ClickTab(TForm1 &f, int index)
{
    const QPoint at = f.TabSet1->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, f.TabSet1->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(f.TabSet1, &press);
}

} // namespace

TEST(Tabs, ManyLabelsOpenInOrderAsTabsWithTheFirstSelected)
{
    Window w;
    TForm1 &f = *w.form;
    // Three times what the bar holds, so that there are labels off the bar at either end when a
    // middle one is selected.
    const int labels = 3 * TabSet::ShownTabs;
    QStringList titles;
    for (int i = 0; i < labels; ++i) {
        if (i > 0)
            f.ADDTAB();
        titles << QStringLiteral("L%1").arg(i);
        // Title and tab text are set together, because Titles compares them.
        f.CurrentLabel->TITLE = titles.last();
        f.TabSet1->setTabText(i, titles.last());
        // Gives objects to some labels only. Label 0 is one of them, and the check for a single
        // object after opening relies on that.
        if (i % 50 == 0)
            AddText(f, titles.last());
    }
    // The bar shows the last tabs, the selected one among them.
    EXPECT_EQ(BarTabs(f), std::make_pair(titles.mid(labels - TabSet::ShownTabs), labels - TabSet::ShownTabs));
    const QString file = w.dir.Path(QStringLiteral("many.lab"));
    f.WriteDocument(file);

    // Dropped from its last tab, the one selected; then from a middle one.
    for (int selected : {labels - 1, labels / 2}) {
        // Opening replaces the document while the bar stands elsewhere, and has to bring it back
        // to the first label each time.
        f.TabSet1->SetTabIndex(selected);
        ASSERT_TRUE(f.OpenLabelFile(file));
        QCoreApplication::processEvents();
        EXPECT_EQ(Titles(f), titles);
        EXPECT_EQ(f.TabSet1->TabIndex(), 0);
        // Asked through QTabBar this is the position on the bar. It equals the label index only
        // while the bar begins at label 0.
        EXPECT_EQ(static_cast<QTabBar *>(f.TabSet1)->currentIndex(), 0);
        EXPECT_EQ(f.CurrentLabel, f.TabSet1->Object(0));
        ASSERT_EQ(f.CurrentLabel->LAYOUT.size(), 1);
        EXPECT_EQ(OpenedEntries(f.SubMenu(QStringLiteral("MenuItem8"))).size(), 1);
        EXPECT_EQ(BarTabs(f), std::make_pair(titles.mid(0, TabSet::ShownTabs), 0));
    }
    // Shown side by side, first to last.
    EXPECT_TRUE(f.TabSet1->isVisible());
    for (int i = 1; i < TabSet::ShownTabs; ++i)
        ASSERT_GE(f.TabSet1->tabRect(i).left(), f.TabSet1->tabRect(i - 1).right()) << i;

    // A click on the last tab shown brings the next ones.
    const int last = TabSet::ShownTabs - 1;
    ClickTab(f, last);
    EXPECT_EQ(f.TabSet1->TabIndex(), last);
    EXPECT_EQ(f.CurrentLabel->TITLE, titles[last]);
    // Before the click this label was just off the bar.
    EXPECT_FALSE(f.TabSet1->tabRect(last + 1).isEmpty());
    auto [shown, first] = BarTabs(f);
    EXPECT_EQ(shown, titles.mid(first, TabSet::ShownTabs));
    // Position on the bar plus the index of the first shown gives the label index.
    EXPECT_EQ(f.TabSet1->tabText(static_cast<QTabBar *>(f.TabSet1)->currentIndex() + first), titles[last]);
    // The keys walk through every label.
    for (int i = last; i < labels + 3; ++i) {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(f.TabSet1, &right);
    }
    // The loop sends four more key presses than there are labels left, so this also checks that
    // the selection stops at the last one and does not wrap round.
    EXPECT_EQ(f.TabSet1->TabIndex(), labels - 1);
    EXPECT_EQ(f.CurrentLabel->TITLE, titles.last());
    EXPECT_EQ(BarTabs(f), std::make_pair(titles.mid(labels - TabSet::ShownTabs), labels - TabSet::ShownTabs));

    // A label deleted among those shown: the bar follows.
    f.TabSet1->SetTabIndex(labels / 2);
    Modal::ExpectMessage(cmdOK);
    f.MenuItem61OnClick();
    titles.removeAt(labels / 2);
    EXPECT_EQ(Titles(f), titles);
    // After the removal this index in titles holds the former next label, the one that moved into
    // the gap.
    EXPECT_EQ(f.CurrentLabel->TITLE, titles[labels / 2]);
    std::tie(shown, first) = BarTabs(f);
    EXPECT_EQ(shown, titles.mid(first, TabSet::ShownTabs));

    // From many labels down to one: the bar must drop its surplus tabs and begin at 0 again.
    f.NewDocument(true);
    EXPECT_EQ(Titles(f), QStringList{Title(1)});
    EXPECT_EQ(BarTabs(f), std::make_pair(QStringList{Title(1)}, 0));
    EXPECT_EQ(f.TabSet1->TabIndex(), 0);
    EXPECT_TRUE(f.TabSet1->isVisible());
}
