#include "mainwindow/tool_palette.h"

#include "core/language.h"
#include "mainwindow/main_window.h"
#include "platform/application.h"
#include "platform/on_screen.h"

#include <QFontMetrics>
#include <QLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

TTools *Tools = nullptr;

namespace {

struct ButtonDef
{
    QToolButton *TTools::*button;
    const char *name;
    int command;
    const char *hint; // text reference
    int caption;      // text of the button in text-only mode
};

// Left to right on the bar; the shape button lies before the print button.
const ButtonDef ButtonDefs[] = {
    {&TTools::SpeedButton1, "SpeedButton1", cmdInsertBitmap, "%9001", 9101},
    {&TTools::SpeedButton2, "SpeedButton2", cmdInsertText, "%9002", 9102},
    {&TTools::SpeedButton3, "SpeedButton3", cmdInsertTextArea, "%9003", 9103},
    {&TTools::SpeedButton4, "SpeedButton4", cmdInsertArcText, "%9004", 9104},
    {&TTools::SpeedButton6, "SpeedButton6", cmdInsertShape, "%9006", 9106},
    {&TTools::SpeedButton5, "SpeedButton5", cmdPrint, "%9005", 9105},
};

// The command a button sends is kept on the button itself.
const char *const TagProperty = "Tag";

// The bar holds its buttons side by side inside a margin.
constexpr int BarMargin = 5;
constexpr int StoredButtonWidth = 51, StoredButtonHeight = 50;
constexpr int PictureButtonSize = 50;
constexpr int PictureSpacing = 1, CaptionSpacing = 3;

Qt::DockWidgetArea AreaOfSide(int align)
{
    switch (align) {
    case 0: return Qt::LeftDockWidgetArea;
    case 1: return Qt::RightDockWidgetArea;
    case 3: return Qt::BottomDockWidgetArea;
    default: return Qt::TopDockWidgetArea;
    }
}

QFont ButtonFont()
{
    QFont f(QStringLiteral("Helvetica"), 8);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace

TTools::TTools(TForm1 *owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("Tools"));
    setWindowTitle(QStringLiteral("%9000"));
    setFeatures(DockWidgetMovable | DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);

    DockingToolbar1 = new QToolBar(this);
    DockingToolbar1->setObjectName(QStringLiteral("DockingToolbar1"));
    // The dock widget does the moving; the bar only arranges the buttons.
    DockingToolbar1->setMovable(false);
    DockingToolbar1->setFloatable(false);
    DockingToolbar1->layout()->setContentsMargins(BarMargin, BarMargin, BarMargin, BarMargin);
    DockingToolbar1->layout()->setSpacing(0);
    for (const ButtonDef &d : ButtonDefs) {
        auto *b = new QToolButton(DockingToolbar1);
        b->setObjectName(QLatin1String(d.name));
        b->setToolTip(QLatin1String(d.hint));
        b->setFont(ButtonFont());
        b->setAutoRaise(true);
        const QPixmap picture = PalettePicture(d.command);
        b->setIcon(QIcon(picture));
        b->setIconSize(picture.size());
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFixedSize(StoredButtonWidth, StoredButtonHeight);
        connect(b, &QToolButton::clicked, this, Guarded([this, b](bool) { SpeedButton5OnClick(b); }));
        DockingToolbar1->addWidget(b);
        this->*d.button = b;
    }
    setWidget(DockingToolbar1);

    connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea a) { DockedAt(a); });
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) { Floated(floating); });
    owner->addDockWidget(AreaOfSide(m_align), this);
    ArrangeForSide();
    DockingToolbar1OnSetupShow();
}

TTools::~TTools()
{
    if (Tools == this)
        Tools = nullptr;
}

TForm1 *TTools::Owner() const { return static_cast<TForm1 *>(parentWidget()); }

QList<QToolButton *> TTools::Buttons() const
{
    QList<QToolButton *> out;
    for (const ButtonDef &d : ButtonDefs)
        out << this->*d.button;
    return out;
}

void TTools::DockingToolbar1OnSetupShow()
{
    TranslateForm(this);
    for (const ButtonDef &d : ButtonDefs)
        (this->*d.button)->setProperty(TagProperty, d.command);
}

void TTools::SpeedButton5OnClick(QToolButton *sender)
{
    TMessage message;
    message.Msg = sender->property(TagProperty).toInt();
    Form1->Dispatch(message);
}

void TTools::SetTextOnly(bool value)
{
    if (value == m_textOnly)
        return;
    DockingToolbar1->setUpdatesEnabled(false);
    if (value) {
        for (const ButtonDef &d : ButtonDefs) {
            QToolButton *b = this->*d.button;
            SavedGlyphs.append(b->icon());
            b->setIcon(QIcon());
            // A text missing from the language files still names its button.
            b->setText(TranslateText(u'%' + QString::number(d.caption)));
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            const QFontMetrics fm(b->font());
            b->setFixedSize(fm.horizontalAdvance(b->text() + u'W'), fm.height());
        }
        DockingToolbar1->layout()->setSpacing(CaptionSpacing);
    } else {
        for (const ButtonDef &d : ButtonDefs) {
            QToolButton *b = this->*d.button;
            b->setIcon(SavedGlyphs.takeFirst());
            b->setText(QString());
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setFixedSize(PictureButtonSize, PictureButtonSize);
        }
        DockingToolbar1->layout()->setSpacing(PictureSpacing);
    }
    DockingToolbar1->setUpdatesEnabled(true);
    // The bar arranges its buttons anew: a floating window takes the new size
    // and keeps its place.
    DockingToolbar1->layout()->activate();
    if (isFloating()) {
        const int left = Left(), bottom = Bottom();
        adjustSize();
        m_left = left;
        m_bottom = bottom;
        PlaceFloating();
    }
    DockingToolbar1OnChange(this);
    m_textOnly = value;
}

void TTools::DockingToolbar1OnChange(QObject *)
{
    // The main window's dock area spans the whole side and follows the
    // window's size, as thick as the buttons need; the bar only has to lie
    // along the side it is docked at.
    if (DockingState() != 1)
        return;
    ArrangeForSide();
}

int TTools::DockingState() const { return isFloating() ? 0 : 1; }

void TTools::SetDockingState(int state)
{
    const bool floating = state == 0;
    if (floating == isFloating())
        return;
    KeepFloatingPlace();
    const int left = m_left, bottom = m_bottom, align = m_align;
    setFloating(floating);
    if (floating) {
        m_left = left;
        m_bottom = bottom;
        PlaceFloating();
    } else if (Owner()->dockWidgetArea(this) != AreaOfSide(align)) {
        // Qt docks it where it was last; the palette keeps the side it was given.
        Owner()->addDockWidget(AreaOfSide(align), this);
    }
}

void TTools::SetToolbarAlign(int align)
{
    if (align < 0 || align > 3 || align == m_align)
        return;
    m_align = align;
    if (!isFloating())
        Owner()->addDockWidget(AreaOfSide(m_align), this);
}

void TTools::DockedAt(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: m_align = 0; break;
    case Qt::RightDockWidgetArea: m_align = 1; break;
    case Qt::TopDockWidgetArea: m_align = 2; break;
    case Qt::BottomDockWidgetArea: m_align = 3; break;
    default: return;
    }
    ArrangeForSide();
}

void TTools::Floated(bool floating)
{
    // A palette the user floats stays where it was put; its window fits the buttons.
    ArrangeForSide();
    if (floating)
        adjustSize();
}

void TTools::ArrangeForSide()
{
    // Docked at the left or right the buttons form a column; along the top or
    // bottom, and floating, a row. The title runs beside a row, as a grip.
    const bool column = !isFloating() && m_align < 2;
    DockingToolbar1->setOrientation(column ? Qt::Vertical : Qt::Horizontal);
    const bool titleBeside = !isFloating() && !column;
    setFeatures(titleBeside ? features() | DockWidgetVerticalTitleBar : features() & ~DockWidgetVerticalTitleBar);
    // The title beside a row runs upward: a row of one-line captions is too
    // low for it, so the bar is at least as high as the title with its button.
    int height = DockingToolbar1->layout()->minimumSize().height();
    if (titleBeside) {
        const int margin = style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, this);
        const auto *grip = findChild<QWidget *>(QStringLiteral("qt_dockwidget_floatbutton"));
        height = std::max(height, fontMetrics().horizontalAdvance(windowTitle()) +
                                      (grip ? grip->sizeHint().height() : 0) + 4 * margin);
    }
    DockingToolbar1->setMinimumHeight(height);
}

int TTools::Left() const { return isFloating() ? x() : m_left; }

int TTools::Bottom() const { return isFloating() ? ScreenSize().height() - y() - height() : m_bottom; }

void TTools::SetLeft(int v)
{
    m_left = v;
    PlaceFloating();
}

void TTools::SetBottom(int v)
{
    m_bottom = v;
    PlaceFloating();
}

void TTools::PlaceFloating()
{
    if (isFloating())
        move(m_left, ScreenSize().height() - m_bottom - height());
}

void TTools::KeepFloatingPlace()
{
    if (!isFloating())
        return;
    m_left = Left();
    m_bottom = Bottom();
}

void TTools::moveEvent(QMoveEvent *event)
{
    QDockWidget::moveEvent(event);
    KeepFloatingPlace();
}

void TTools::resizeEvent(QResizeEvent *event)
{
    QDockWidget::resizeEvent(event);
    KeepFloatingPlace();
}
