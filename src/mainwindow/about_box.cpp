/*
 * Builds a fixed-size window from a table of controls, fetches them back by name, and colours the
 * panel and its two text labels black on white. The menu handler makes a new box for each click
 * and runs it modally; showing it completes the version text.
 */
#include "mainwindow/about_box.h"

#include "mainwindow/main_window.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/modal.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include "mainwindow/about_picture.xpm"

TAboutBox1 *AboutBox1 = nullptr;

namespace {

// The numbers fit the 392 by 332 window: the panel ends at 44 + 288 = 332, and picture and button
// centre on 196 (64 + 132, 158 + 38).
const ControlDef Controls[] = {
    {Ctl::Panel, "Panel1", nullptr, "", 0, 44, 392, 288},
    {Ctl::Label, "Image3", "Panel1", "", 64, 190, 264, 65},
    {Ctl::Label, "Version", "Panel1", "Version ", 8, 130, 376, 26},
    {Ctl::Label, "Copyright", "Panel1", "From OS/2 to Linux: a label designer rebuilt on Qt 6.",
     8, 70, 376, 44},
    {Ctl::Button, "OkButton", nullptr, "&Ok", 158, 8, 76, 30, nullptr, cfDefault, cmdOK},
};

// A control drawn on white, whatever the style's colours.
void OnWhite(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(p);
    // A child widget does not paint its palette's Window colour by itself without this.
    w->setAutoFillBackground(true);
}

} // namespace

TAboutBox1::TAboutBox1(QWidget *owner) : TForm(owner)
{
    AboutBox1 = this;
    setObjectName(QStringLiteral("AboutBox1"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(392, 332);
    BuildControls(this, Controls);
    Panel1 = Control<Panel>(this, "Panel1");
    Image3 = Control<QLabel>(this, "Image3");
    Version = Control<QLabel>(this, "Version");
    Copyright = Control<QLabel>(this, "Copyright");
    OkButton = Control<QPushButton>(this, "OkButton");

    OnWhite(Panel1);
    Image3->setPixmap(QPixmap(AboutPicture));
    Image3->setAlignment(Qt::AlignCenter);
    for (QLabel *l : {Version, Copyright}) {
        OnWhite(l);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }
    OkButton->setToolTip(QStringLiteral("Click here to accept"));
}

TAboutBox1::~TAboutBox1()
{
    // A box made later may have taken the pointer over, so only its current holder clears it.
    if (AboutBox1 == this)
        AboutBox1 = nullptr;
}


// Appends to the label's text, so a second call on the same box would repeat the number.
void TAboutBox1::AboutBox1OnShow()
{
    // The version, and code page 850's 0xE1 as the beta mark.
    Version->setText(Version->text() + QStringLiteral("2.00") + QChar(0x00DF));
}

void TForm1::MenuItem13OnClick()
{
    TAboutBox1 box(this);
    Modal::Run(box);
}
