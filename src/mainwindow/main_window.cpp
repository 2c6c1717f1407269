#include "mainwindow/main_window.h"

#include "core/helpers.h"
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/tool_palette.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "platform/on_screen.h"
#include "platform/printer.h"
#include "platform/profile.h"

#include "platform/retained_panel.h"
#include "platform/tab_set.h"
#include "platform/text_codec.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

TForm1 *Form1 = nullptr;

namespace {

// The stored window: caption and place in screen pixels from the bottom left.
const QString StoredCaption = QStringLiteral("Tagora ");
constexpr int StoredLeft = 451, StoredBottom = 295, StoredWidth = 501, StoredHeight = 475;

} // namespace

TForm1::TForm1()
{
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    m_caption = StoredCaption;
    setWindowTitle(m_caption);
    resize(StoredWidth, StoredHeight);
    SetLeft(StoredLeft);
    SetBottom(StoredBottom);
    BuildMenus();
    BuildSurface();
    connect(&Timer1, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1OnTimer(); }); });
    Form1OnCreate();
}

TForm1::~TForm1()
{
    // The labels own their objects; the window owns the labels.
    if (TabSet1)
        for (int i = TabSet1->count() - 1; i >= 0; --i) {
            auto *label = static_cast<Tlabeldata *>(TabSet1->Object(i));
            qDeleteAll(label->LAYOUT);
            delete label;
        }
    if (IniFile)
        Printer().SetProfile(nullptr);
    SetTerminateHandler({});
    if (Form1 == this)
        Form1 = nullptr;
}

// The window's place is that of its inside, like its size: the frame that a
// window manager puts around it is there only once it is on the screen, so a
// place read back from the frame would creep by the frame at every run.
int TForm1::Left() const { return geometry().x(); }
int TForm1::Bottom() const { return ScreenSize().height() - geometry().y() - height(); }

void TForm1::SetLeft(int v) { setGeometry(v, geometry().y(), width(), height()); }
void TForm1::SetBottom(int v) { setGeometry(geometry().x(), ScreenSize().height() - v - height(), width(), height()); }

QSize TForm1::MostClientSize() const
{
    const QScreen *s = QGuiApplication::primaryScreen();
    const QSize area = s ? s->availableGeometry().size() : QSize(1024, 768);
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return area.shrunkBy(frame);
}

void TForm1::KeepFrameOnScreen()
{
    // The frame is known now: with it the window fits the screen's free area.
    const QSize most = MostClientSize();
    if (width() > most.width())
        SetWidth(most.width());
    if (height() > most.height())
        SetHeight(most.height());
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Only at the right and the top: a place read from the profile may lie
    // past the left and the bottom of the screen, and stays there.
    const QRect kept = KeptOnScreen(geometry(), frame, ScreenSize(), Qt::RightEdge | Qt::TopEdge);
    if (kept != geometry())
        setGeometry(kept);
}

void TForm1::SetWidth(int v)
{
    const int bottom = Bottom();
    resize(v, height());
    SetBottom(bottom);
}

void TForm1::SetHeight(int v)
{
    const int bottom = Bottom();
    resize(width(), v);
    SetBottom(bottom);
}

void TForm1::Form1OnCreate()
{
    // Angles are degrees throughout: the program's trigonometry takes degrees.
    IniFile = std::make_unique<TIniFile>(ProfileName());
    ReadSettings();
    Printer().SetProfile(IniFile.get());
    // A missing default language file closes the window while it is being made.
    SetTerminateHandler([this] { CloseNow(); });
    LoadLanguage();
    if (m_closed)
        return;
    Clipboard = std::make_unique<QBuffer>();
    Clipboard->open(QIODevice::ReadWrite);
    MENUITEM64ONCLICK();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous() || m_shown)
        return;
    RunGuarded([this] {
        if (!m_setupDone) {
            m_setupDone = true;
            Form1OnSetupShow();
        }
    });
    m_shown = true;
    RunGuarded([this] { Form1OnShow(); });
}

void TForm1::Form1OnSetupShow()
{
    TranslateForm(this);
    ShowShortcutColumns();
    ADDTAB();
}

void TForm1::BuildSurface()
{
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setAutoFillBackground(true);
    QPalette white = Panel4->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel4->setPalette(white);
    // The surface covers the white frame above the tabs, one pixel between them.
    auto *layout = new QVBoxLayout(Panel4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    Panel1 = new RetainedPanel(Panel4);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFocusPolicy(Qt::StrongFocus);
    Panel1->OnPaint = [this] { RunGuarded([this] { Panel1OnPaint(); }); };
    Panel1->setMouseTracking(true);
    Panel1->installEventFilter(this);
    layout->addWidget(Panel1, 1);
    TabSet1 = new TabSet(Panel4);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->OnChange = [this](int newTab, bool &allow) { TabSet1OnChange(newTab, allow); };
    layout->addWidget(TabSet1);
    setCentralWidget(Panel4);
}

void TForm1::Form1OnShow()
{
    // The steps behind a bad value still run, so that the window is complete.
    try {
        ReadWindowPos();
    } catch (const std::exception &e) {
        ShowException(e);
    }
    KeepFrameOnScreen();
    // The frame comes with the first exposure: the window is then kept on
    // the screen with it.
    if (windowHandle())
        windowHandle()->installEventFilter(this);

    // The version, and code page 850's 0xE1 as the beta mark.
    m_caption += QStringLiteral("2.00") + QChar(0x00DF);
    setWindowTitle(m_caption);

    // A name that the system's encoding cannot give back would be read, and
    // saved, as another file: it is refused rather than changed.
    const QString name = GetCommandLineFile(TApplication::ProgramArguments());
    if (!name.isEmpty() && !TApplication::ArgumentsKeptWhole())
        Modal::MessageBox(FormatMessage(416, name));
    else if (!name.isEmpty())
        OpenLabelFile(name);

    // A bad palette value still leaves the palette, in place for its side.
    Tools = new TTools(this);
    try {
        ReadToolBar();
    } catch (const std::exception &e) {
        ShowException(e);
    }
    Tools->DockingToolbar1OnChange(this);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    RunGuarded([this] { Form1OnResize(); });
}

void TForm1::Form1OnResize()
{
    if (Tools)
        Tools->DockingToolbar1OnChange(this);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    bool canClose = true;
    RunGuarded([&] { Form1OnCloseQuery(canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    RunGuarded([this] { Form1OnClose(); });
    m_closed = true;
    event->accept();
}

void TForm1::CloseNow()
{
    bool canClose = true;
    Form1OnCloseQuery(canClose);
    if (!canClose)
        return;
    RunGuarded([this] { Form1OnClose(); });
    m_closed = true;
    if (isVisible())
        hide();
}

void TForm1::Form1OnCloseQuery(bool &canClose)
{
    if (!Modified) {
        canClose = true;
        return;
    }
    const int answer = Modal::MessageBox(GetText(401), Modal::mbYesNoCancel, Modal::mkQuestion);
    if (answer == cmdCancel) {
        canClose = false;
    } else if (answer == cmdYes) {
        try {
            if (FileName.trimmed().isEmpty())
                MenuItem25OnClick();
            else
                MenuItem24OnClick();
        } catch (const std::exception &e) {
            ShowException(e);
        }
        // A save that did not happen (cancelled or failed) keeps the window open.
        canClose = !Modified;
    }
}

void TForm1::Form1OnClose()
{
    Timer1.Stop();
    // A profile that cannot be written (a full disk) is said by the caller;
    // the window still lets go of what it holds.
    struct Release
    {
        TForm1 &form;
        ~Release()
        {
            Printer().SetProfile(nullptr);
            form.IniFile.reset();
            form.Clipboard.reset();
            delete Tools;
        }
    } release{*this};
    WriteSettings();
}

QString GetCommandLineFile(const QStringList &arguments)
{
    // The whole tail is one file name, as the system handed it over.
    QString s = arguments.mid(1).join(u' ');
    if (s.startsWith(u' '))
        s.remove(0, 1);
    if (s.startsWith(u'"'))
        s.remove(0, 1);
    if (s.endsWith(u'"'))
        s.chop(1);
    return s;
}
