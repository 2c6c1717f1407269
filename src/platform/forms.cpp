/*
 * Builds forms from tables of control rows and supplies the widgets and show hooks they use.
 * BuildControls turns rows into named Qt widgets placed by their distance from the parent's bottom
 * edge, which an event filter on the parent keeps up through resizes. A button's click goes to
 * Clicked, which runs the handler stored by BindClick and then closes the enclosing dialog with
 * the button's modal result. RadioGroup keeps button ids equal to item positions, and PaintPanel
 * lets its owner paint over what Panel draws.
 */
#include "platform/forms.h"

#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/painter_canvas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Dynamic properties that PlaceBottomLeft sets on a control; a child without the second one is
// left where it is when its parent is resized.
const char *const kLeft = "tagoraLeft";
const char *const kBottom = "tagoraBottom";

// Keeps the children of one parent at their distance from its bottom edge.
class BottomAnchor : public QObject
{
public:
    using QObject::QObject;
    // With bottom 10 and a control 25 high, a parent of height 200 puts it at y 165, and one of
    // height 240 at y 205. The result is false so that the parent still handles its own resize.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            if (auto *w = qobject_cast<QWidget *>(watched))
                for (QObject *o : w->children())
                    if (auto *c = qobject_cast<QWidget *>(o); c && c->property(kBottom).isValid())
                        c->move(c->property(kLeft).toInt(),
                                w->height() - c->property(kBottom).toInt() - c->height());
        return false;
    }
};

// Searches direct children only, so an object belonging to a nested control is not taken for the
// parent's own. It uses dynamic_cast because BottomAnchor and ClickBinding lack Q_OBJECT, without
// which qobject_cast cannot tell them apart.
template <typename T>
T *DirectChild(QObject *parent)
{
    for (QObject *o : parent->children())
        if (auto *t = dynamic_cast<T *>(o))
            return t;
    return nullptr;
}

// One filter serves all controls of a parent, however often this is called; as the parent's child
// it is deleted with it.
void Anchor(QWidget *parent)
{
    if (!DirectChild<BottomAnchor>(parent))
        parent->installEventFilter(new BottomAnchor(parent));
}

// The click binding of a button: its handler, then its modal result.
class ClickBinding : public QObject
{
public:
    using QObject::QObject;
    std::function<void()> handler;
};

// A handler that throws has its error shown and the modal result skipped, so the dialog stays open
// for another try.
void Clicked(QAbstractButton *button)
{
    try {
        if (auto *b = DirectChild<ClickBinding>(button))
            if (b->handler)
                b->handler();
    } catch (const std::exception &e) {
        ShowException(e);
        return;
    }
    // Read after the handler has run, so a handler that changes the property decides the result.
    // An unset property reads as 0, which closes nothing.
    const int result = button->property("modalResult").toInt();
    if (result == 0)
        return;
    for (QWidget *w = button->parentWidget(); w; w = w->parentWidget())
        if (auto *dlg = qobject_cast<QDialog *>(w)) {
            dlg->done(result);
            return;
        }
}

// A null pointer gives no items, while an empty string gives a single empty one.
QStringList SplitItems(const char *items)
{
    return items ? QString::fromUtf8(items).split(u';') : QStringList();
}

} // namespace

// Bottom is the gap between the lower edges of parent and control. A control without a parent only
// gets its size and the two properties; no filter is installed for it.
void PlaceBottomLeft(QWidget *control, int left, int bottom, int width, int height)
{
    control->resize(width, height);
    control->setProperty(kLeft, left);
    control->setProperty(kBottom, bottom);
    if (QWidget *p = control->parentWidget()) {
        Anchor(p);
        control->move(left, p->height() - bottom - height);
    }
}

// Only stores the handler, replacing an earlier one; it runs because BuildControls connects the
// button's clicked signal to Clicked.
void BindClick(QAbstractButton *button, std::function<void()> handler)
{
    auto *b = DirectChild<ClickBinding>(button);
    if (!b)
        b = new ClickBinding(button);
    b->handler = std::move(handler);
}

// Rows are handled in table order and parents are looked up by object name, so a parent's row must
// come before those of its children. The result follows that order, without the Page rows. An
// unknown parent throws, and the controls made so far stay on the form.
QList<QWidget *> BuildControls(QWidget *form, std::span<const ControlDef> table)
{
    QList<QWidget *> made;
    for (const ControlDef &d : table) {
        QWidget *parent = form;
        if (d.parent) {
            parent = form->findChild<QWidget *>(QLatin1String(d.parent));
            if (!parent)
                throw Exception(QStringLiteral("Unknown parent %1").arg(QLatin1String(d.parent)));
        }
        const QString text = QString::fromUtf8(d.text ? d.text : "");
        QWidget *w = nullptr;
        switch (d.kind) {
        case Ctl::Label: w = new QLabel(text, parent); break;
        case Ctl::Edit: w = new QLineEdit(text, parent); break;
        case Ctl::Memo: w = new QPlainTextEdit(text, parent); break;
        case Ctl::Button: {
            auto *b = new QPushButton(text, parent);
            // In a dialog, push buttons are auto-default, and Enter would press the focused one
            // instead of the button flagged cfDefault.
            b->setAutoDefault(false);
            b->setDefault(d.flags & cfDefault);
            b->setProperty("modalResult", d.value);
            QObject::connect(b, &QPushButton::clicked, b, [b] { Clicked(b); });
            w = b;
            break;
        }
        case Ctl::CheckBox: {
            auto *c = new QCheckBox(text, parent);
            c->setChecked(d.flags & cfChecked);
            w = c;
            break;
        }
        case Ctl::RadioButton: {
            auto *r = new QRadioButton(text, parent);
            r->setChecked(d.flags & cfChecked);
            w = r;
            break;
        }
        case Ctl::RadioGroup: {
            auto *g = new RadioGroup(parent);
            g->setTitle(text);
            // The items must exist before the index is set, as SetItemIndex finds no button to
            // check in an empty group.
            g->SetItems(SplitItems(d.items));
            g->SetItemIndex(d.value);
            w = g;
            break;
        }
        case Ctl::GroupBox: w = new QGroupBox(text, parent); break;
        case Ctl::Panel: {
            auto *p = new Panel(parent);
            p->SetCaption(text);
            w = p;
            break;
        }
        case Ctl::PaintPanel: {
            auto *p = new PaintPanel(parent);
            p->SetCaption(text); // the owner draws it, as its preview's text
            w = p;
            break;
        }
        case Ctl::ComboBox:
        case Ctl::EditComboBox: {
            auto *c = new QComboBox(parent);
            c->setEditable(d.kind == Ctl::EditComboBox);
            c->addItems(SplitItems(d.items));
            w = c;
            break;
        }
        case Ctl::ListBox: w = new QListWidget(parent); break;
        case Ctl::SpinEdit: w = new QSpinBox(parent); break;
        case Ctl::TabbedNotebook: {
            auto *t = new QTabWidget(parent);
            int i = 0;
            for (const QString &entry : SplitItems(d.items)) {
                auto *page = new QWidget;
                // Later rows name a page as their parent by this name: in a notebook "Tabs", the
                // first entry "General|Common options" makes "TabsPage0" with the tab "General"
                // and the tool tip "Common options".
                page->setObjectName(QStringLiteral("%1Page%2").arg(QLatin1String(d.name)).arg(i++));
                const int bar = entry.indexOf(u'|');
                const int idx = t->addTab(page, bar < 0 ? entry : entry.left(bar));
                if (bar >= 0)
                    t->setTabToolTip(idx, entry.mid(bar + 1));
            }
            w = t;
            break;
        }
        // The notebook's row has already made its pages, so this goes on to the next row without
        // placing or listing anything.
        case Ctl::Page: continue;
        }
        w->setObjectName(QLatin1String(d.name));
        const QSize hint = w->sizeHint();
        // A negative width or height in the row asks for the widget's own size hint.
        PlaceBottomLeft(w, d.left, d.bottom, d.width >= 0 ? d.width : hint.width(),
                        d.height >= 0 ? d.height : hint.height());
        w->setVisible(!(d.flags & cfHidden));
        w->setEnabled(!(d.flags & cfDisabled));
        made.append(w);
    }
    return made;
}

// The mask drops the alpha byte, so the result never has the top bit that RgbOf tests for.
uint32_t WindowColor(const QWidget *control)
{
    return control->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
}

// A colour with its top bit set stands for the window colour, whatever its other bits; others are
// returned unchanged. Without a control the application's palette decides.
uint32_t RgbOf(uint32_t colour, const QWidget *control)
{
    if (!(colour & 0x80000000u))
        return colour;
    return control ? WindowColor(control) : QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
}

// --- TForm ----------------------------------------------------------------

void TForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored, and
    // must not run the hooks again.
    if (event->spontaneous())
        return;
    if (!m_setupDone) {
        // Set before the hook runs, so that OnSetupShow is not repeated even if it fails.
        m_setupDone = true;
        RunGuarded([this] { OnSetupShow(); });
    }
    RunGuarded([this] { OnShow(); });
}

// --- RadioGroup -----------------------------------------------------------

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    // idClicked reports clicks but not setChecked(), so SetItemIndex does not emit clicked.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { emit clicked(id); });
}

void RadioGroup::SetItems(const QStringList &items)
{
    // Deleted buttons leave the group by themselves. The new ones get their positions as ids, and
    // none is checked until SetItemIndex is called.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const QString &text : items) {
        auto *b = new QRadioButton(text, this);
        m_group->addButton(b, int(m_buttons.size()));
        m_buttons.append(b);
        b->show();
    }
    Layout();
}

QStringList RadioGroup::Items() const
{
    QStringList items;
    for (auto *b : m_buttons)
        items << b->text();
    return items;
}

// An index out of range finds a null button and is ignored.
void RadioGroup::SetItem(int index, const QString &text)
{
    if (auto *b = m_buttons.value(index))
        b->setText(text);
}

// The checked id is the item's position, or -1 when nothing is chosen.
int RadioGroup::ItemIndex() const { return m_group->checkedId(); }

void RadioGroup::SetItemIndex(int index)
{
    if (auto *b = m_buttons.value(index)) {
        b->setChecked(true);
        return;
    }
    // No item: clear the choice.
    m_group->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is off
    // during this loop.
    for (auto *b : m_buttons)
        b->setChecked(false);
    m_group->setExclusive(true);
}

void RadioGroup::resizeEvent(QResizeEvent *e)
{
    QGroupBox::resizeEvent(e);
    Layout();
}

// With a font height of 16, a group 100 high and three buttons, top is 20 and step is 76 / 3 = 25,
// giving y 20, 45 and 70. The early return also avoids dividing by zero, and step stays at least 1
// in a group too low for its items.
void RadioGroup::Layout()
{
    if (m_buttons.isEmpty())
        return;
    const int top = fontMetrics().height() + 4;
    const int step = qMax(1, (height() - top - 4) / int(m_buttons.size()));
    int y = top;
    for (auto *b : m_buttons) {
        b->setGeometry(8, y, qMax(10, width() - 16), qMin(step, b->sizeHint().height()));
        y += step;
    }
}

// --- Panel ----------------------------------------------------------------

Panel::Panel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void Panel::SetCaption(const QString &c)
{
    m_caption = c;
    update();
}

// The frame is painted first so that the caption lies on top of it.
void Panel::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    if (m_caption.isEmpty())
        return;
    QPainter p(this);
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

// --- PaintPanel -----------------------------------------------------------

PaintPanel::PaintPanel(QWidget *parent) : Panel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void PaintPanel::paintEvent(QPaintEvent *e)
{
    // The base class finishes with its own painter before the next one starts, as a widget takes
    // one active painter at a time. What OnPaint draws covers frame and caption.
    Panel::paintEvent(e);
    if (!OnPaint)
        return;
    QPainter p(this);
    QPainterCanvas canvas(p);
    RunGuarded([&] { OnPaint(canvas); });
}

// Qt reads a single "&" in a caption as a shortcut mark, so "Cut & Paste" becomes "Cut && Paste"
// to show as written.
QString AsTyped(QString caption) { return caption.replace(u'&', QLatin1String("&&")); }
