#include "objects/arc_text_object.h"
#include "objects/label_data.h"
#include "objects/shape_object.h"
#include "objects/text_object.h"
#include "platform/tab_set.h"
#include "window_support.h"

#include <QMenu>
#include <QMenuBar>

namespace {

const char *const Kinds[] = {"MenuItem8", "MenuItem56", "MenuItem36"};

TCtrlObject *Make(TForm1 &f, int kind, const QString &text)
{
    switch (kind) {
    case 0: {
        auto *t = new TTextCtrlObject(f.Panel1);
        t->Text = text;
        return t;
    }
    case 1: {
        auto *a = new TArcTextCtrlObject(f.Panel1);
        a->Text = text;
        return a;
    }
    default: return new TGeometricCtrlObject(f.Panel1);
    }
}

int KindOf(const TCtrlObject *o) { return o->TypeCode == tcText ? 0 : o->TypeCode == tcArcText ? 1 : 2; }

// What Qt draws of a caption that may hold mnemonics: "&&" shows as "&",
// a single "&" marks the next character and is not drawn.
QString Shown(const QString &caption)
{
    QString s;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        s += caption[i];
    }
    return s;
}

// Each kind's submenu lists exactly the objects the window holds for it, in
// the order they were listed, and each entry selects its own object.
void ExpectMenusList(TForm1 &f, const QList<TCtrlObject *> listed[3])
{
    for (int k = 0; k < 3; ++k) {
        QMenu *sub = f.SubMenu(QLatin1String(Kinds[k]));
        const QList<QAction *> entries = OpenedEntries(sub);
        ASSERT_EQ(entries.size(), listed[k].size()) << Kinds[k];
        EXPECT_EQ(sub->menuAction()->isEnabled(), !entries.isEmpty()) << Kinds[k];
        for (qsizetype i = 0; i < entries.size(); ++i) {
            entries[i]->trigger();
            EXPECT_EQ(f.LockObject, listed[k][i]) << Kinds[k] << " entry " << i;
        }
    }
}

// Opens the Objects menu and moves into a submenu with the keyboard, as a
// user would; true when the submenu's window is shown.
bool OpensFromTheObjectsMenu(TForm1 &f, const char *kind)
{
    QMenu *objects = f.SubMenu(QStringLiteral("MenuItem5"));
    QMenu *sub = f.SubMenu(QLatin1String(kind));
    objects->popup(f.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::processEvents();
    objects->setActiveAction(sub->menuAction());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(objects, &right);
    QCoreApplication::processEvents();
    const bool shown = sub->isVisible() && sub->width() > 0 && sub->height() > 0;
    objects->hide();
    sub->hide();
    QCoreApplication::processEvents();
    return shown;
}

} // namespace

TEST(ObjectsMenu, ListsTheCurrentLabelAfterManyAddsAndRemoves)
{
    Window w;
    TForm1 &f = *w.form;
    QList<TCtrlObject *> first[3], second[3];
    for (int i = 0; i < 300; ++i) {
        TCtrlObject *o = Make(f, i % 3, QStringLiteral("one %1").arg(i));
        f.ADDOBJECT(o);
        first[i % 3].append(o);
    }
    // Every seventh object deleted, from the middle of the lists.
    for (int i = 0; i < 300; i += 7) {
        TCtrlObject *o = f.CurrentLayout()[i - i / 7];
        first[KindOf(o)].removeOne(o);
        f.SETLOCKOBJECT(o);
        f.DeleteSelectedObject();
    }
    // To front and back move an object but keep the menu's order.
    f.SETLOCKOBJECT(f.CurrentLayout()[5]);
    f.MenuItem32OnClick();
    ExpectMenusList(f, first);

    f.ADDTAB();
    ExpectMenusList(f, second);
    for (int i = 0; i < 30; ++i) {
        TCtrlObject *o = Make(f, (i * 2) % 3, QStringLiteral("two %1").arg(i));
        f.ADDOBJECT(o);
        second[(i * 2) % 3].append(o);
    }
    ExpectMenusList(f, second);

    f.TabSet1->SetTabIndex(0);
    // Rebuilt from the label: each kind in drawing order.
    QList<TCtrlObject *> drawn[3];
    for (TCtrlObject *o : f.CurrentLayout())
        drawn[KindOf(o)].append(o);
    ExpectMenusList(f, drawn);

    // Deleting the label that the menus show empties them.
    Modal::ExpectMessage(cmdOK);
    f.MenuItem61OnClick();
    ExpectMenusList(f, second);
    Modal::ExpectMessage(cmdYes);
    f.MenuItem12OnClick();
    const QList<TCtrlObject *> none[3];
    ExpectMenusList(f, none);
    EXPECT_FALSE(Modified);
}

TEST(ObjectsMenu, EmptySubmenusAreDisabledAndOpenOnceTheyHaveEntries)
{
    Window w;
    TForm1 &f = *w.form;
    QMenu *arcs = f.SubMenu(QStringLiteral("MenuItem56"));
    for (const char *kind : {"MenuItem7", "MenuItem8", "MenuItem38", "MenuItem56", "MenuItem36"}) {
        EXPECT_FALSE(f.SubMenu(QLatin1String(kind))->menuAction()->isEnabled()) << kind;
        EXPECT_FALSE(OpensFromTheObjectsMenu(f, kind)) << kind;
    }
    f.ADDOBJECT(Make(f, 1, QStringLiteral("ARC")));
    EXPECT_TRUE(arcs->menuAction()->isEnabled());
    EXPECT_TRUE(OpensFromTheObjectsMenu(f, "MenuItem56"));
    EXPECT_TRUE(OpensFromTheObjectsMenu(f, "MenuItem56")); // and again

    // From a label without arc texts to one with them.
    f.ADDTAB();
    EXPECT_FALSE(arcs->menuAction()->isEnabled());
    EXPECT_FALSE(OpensFromTheObjectsMenu(f, "MenuItem56"));
    f.TabSet1->SetTabIndex(0);
    EXPECT_TRUE(arcs->menuAction()->isEnabled());
    EXPECT_TRUE(OpensFromTheObjectsMenu(f, "MenuItem56"));

    // The last entry deleted: disabled again.
    f.SETLOCKOBJECT(f.CurrentLayout().first());
    f.DeleteSelectedObject();
    EXPECT_FALSE(arcs->menuAction()->isEnabled());
}

TEST(ObjectsMenu, AmpersandsInCaptionsAndTitlesShowAsTyped)
{
    Window w;
    TForm1 &f = *w.form;
    f.ADDOBJECT(Make(f, 0, QStringLiteral("R&D dept")));
    const QAction *entry = OpenedEntries(f.SubMenu(QStringLiteral("MenuItem8"))).value(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Shown(entry->text()), GetText(1001) + QStringLiteral(" : R&D dept"));
    EXPECT_TRUE(QKeySequence::mnemonic(entry->text()).isEmpty());

    for (const QString &title : {QStringLiteral("R&D"), QStringLiteral("Tom & Jerry"), QStringLiteral("&&")}) {
        f.CurrentLabel->TITLE = title;
        f.TabSet1->setTabText(0, title);
        EXPECT_EQ(f.TabSet1->tabText(0), title);
        const QString drawn = static_cast<QTabBar *>(f.TabSet1)->tabText(0);
        EXPECT_EQ(Shown(drawn), title);
        EXPECT_TRUE(QKeySequence::mnemonic(drawn).isEmpty()) << title.toStdString();
    }
    // New tabs take their captions the same way.
    f.ADDTAB();
    f.CurrentLabel->TITLE = QStringLiteral("A&B");
    f.TabSet1->setTabText(1, f.CurrentLabel->TITLE);
    EXPECT_TRUE(QKeySequence::mnemonic(static_cast<QTabBar *>(f.TabSet1)->tabText(1)).isEmpty());
}

TEST(ObjectsMenu, EntriesShowTheCaptionsTheObjectsHadWhenListed)
{
    Window w;
    TForm1 &f = *w.form;
    QMenu *texts = f.SubMenu(QStringLiteral("MenuItem8"));
    auto *first = static_cast<TTextCtrlObject *>(Make(f, 0, QStringLiteral("before")));
    f.ADDOBJECT(first);
    // Changed after it was listed, before the menu first opens.
    first->Text = QStringLiteral("after");
    QList<QAction *> entries = OpenedEntries(texts);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), GetText(1001) + QStringLiteral(" : before"));

    // An open menu follows adds and deletes.
    TCtrlObject *second = Make(f, 0, QStringLiteral("second"));
    f.ADDOBJECT(second);
    f.SETLOCKOBJECT(first);
    f.DeleteSelectedObject();
    entries = OpenedEntries(texts);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), GetText(1001) + QStringLiteral(" : second"));
    entries[0]->trigger();
    EXPECT_EQ(f.LockObject, second);

    // Rebuilt, the menu lists the captions of now.
    static_cast<TTextCtrlObject *>(second)->Text = QStringLiteral("third");
    f.ADDTAB();
    EXPECT_TRUE(OpenedEntries(texts).isEmpty());
    f.TabSet1->SetTabIndex(0);
    entries = OpenedEntries(texts);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), GetText(1001) + QStringLiteral(" : third"));
}
