/*
 * Checks the tool palette as the user meets it: its commands, its picture and caption modes, its
 * docking place and what the [ToolBar] section of the profile keeps of it. The palette is reached
 * through the global Tools, which is set while a main window is up and is null again once that
 * window has closed. Tests of the profile prepare the scratch folder first, then create the form,
 * close it and read the file back. Layout is measured after Settle has let pending events run.
 */
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/tool_palette.h"
#include "platform/retained_panel.h"
#include "platform/tab_set.h"
#include "window_support.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace {

// Lets the main window lay itself out after a change, as the event loop would.
void Settle() { QCoreApplication::processEvents(); }

// Rendered at the button's own icon size and turned into an image, because images can be compared
// pixel by pixel while icons cannot.
QImage Picture(const QToolButton *b) { return b->icon().pixmap(b->iconSize()).toImage(); }

// The lines of the [ToolBar] section of a profile, as written.
QByteArray ToolBarSection(const QByteArray &ini)
{
    QByteArray out;
    bool inside = false;
    for (const QByteArray &line : ini.split('\n')) {
        // A header line switches copying on or off, so the section ends at the next header. The
        // match is exact. Empty lines are dropped and each kept line gets its own line end, which
        // makes the result independent of how the file ends.
        if (line.startsWith('['))
            inside = line == "[ToolBar]";
        else if (inside && !line.isEmpty())
            out += line + '\n';
    }
    return out;
}

// The profile counts PosY upward from the bottom of the screen, while Qt counts downward from the
// top. On a screen 1000 high, a bar 60 high at y = 740 has its bottom at 1000 - 740 - 60 = 200.
int ScreenHeight() { return QGuiApplication::primaryScreen()->geometry().height(); }

} // namespace

TEST(ToolPalette, ButtonsSendTheirCommandsToTheMainWindow)
{
    Window w;
    Settle();
    ASSERT_NE(Tools, nullptr);
    EXPECT_EQ(Tools->parentWidget(), w.form.get());
    EXPECT_EQ(Tools->windowTitle(), GetText(9000));

    // Left to right; the shape button comes before the print button.
    const struct { const char *name; int command; int hint; } bar[] = {
        {"SpeedButton1", cmdInsertBitmap, 9001},   {"SpeedButton2", cmdInsertText, 9002},
        {"SpeedButton3", cmdInsertTextArea, 9003}, {"SpeedButton4", cmdInsertArcText, 9004},
        {"SpeedButton6", cmdInsertShape, 9006},    {"SpeedButton5", cmdPrint, 9005},
    };
    const QList<QToolButton *> buttons = Tools->Buttons();
    // Fatal on a mismatch, because the loop below indexes the list with 0 to 5.
    ASSERT_EQ(buttons.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(buttons[i]->objectName(), QLatin1String(bar[i].name));
        EXPECT_EQ(buttons[i]->property("Tag").toInt(), bar[i].command) << bar[i].name;
        EXPECT_EQ(buttons[i]->toolTip(), GetText(bar[i].hint)) << bar[i].name;
        // The list order alone would not prove the order on screen, so the positions must rise as
        // well.
        if (i > 0)
            EXPECT_GT(buttons[i]->x(), buttons[i - 1]->x());
    }

    // The text button opens the text dialog, as the Insert menu does.
    QString shown;
    // The handler runs while the click below is being processed; rejecting the dialog there is
    // what lets click() return, and it must leave the layout empty.
    Modal::ExpectDialog([&](QDialog &d) {
        shown = d.windowTitle();
        d.reject();
    });
    Tools->SpeedButton2->click();
    EXPECT_EQ(shown, GetText(7000));
    EXPECT_TRUE(w.form->CurrentLayout().isEmpty());

    // The print button reaches the print command: a sheet without labels is refused.
    Modal::ExpectMessage(cmdOK);
    Tools->SpeedButton5->click();
    EXPECT_EQ(Modal::MessagesShown(), QStringList{GetText(408)});
}

TEST(ToolPalette, TextOnlySwitchesBetweenPicturesAndCaptions)
{
    Window w;
    Settle();
    const QList<QToolButton *> buttons = Tools->Buttons();
    QList<QImage> pictures;
    for (QToolButton *b : buttons) {
        // As made: 51 x 50, side by side from the bar's margin.
        EXPECT_EQ(b->size(), QSize(51, 50)) << b->objectName().toStdString();
        // The number of pictures gathered so far serves as the button's index, so the append has
        // to stay at the end of the loop. The third button is expected at 5 + 51 * 2 = 107.
        EXPECT_EQ(b->x(), 5 + 51 * int(pictures.size()));
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(Picture(b), PalettePicture(b->property("Tag").toInt()).toImage());
        pictures << Picture(b);
    }
    EXPECT_EQ(buttons[0]->iconSize(), QSize(32, 32));
    EXPECT_EQ(buttons[5]->iconSize(), QSize(42, 38));

    // The mode it is in already: nothing moves.
    const QRect before = Tools->geometry();
    // A repeated mode must not lay the buttons out again: a real switch back to pictures gives
    // them a width of 50, as the end of this test shows, and the 51 expected below would be lost.
    Tools->SetTextOnly(false);
    Settle();
    EXPECT_EQ(Tools->geometry(), before);
    EXPECT_EQ(buttons[1]->geometry(), QRect(56, 5, 51, 50));

    Tools->SetTextOnly(true);
    Settle();
    EXPECT_TRUE(Tools->TextOnly());
    const int captions[] = {9101, 9102, 9103, 9104, 9106, 9105};
    // Captions differ in width, so the expected position is summed up button by button, with 3
    // pixels between neighbours.
    int x = 5;
    for (int i = 0; i < 6; ++i) {
        QToolButton *b = buttons[i];
        const QFontMetrics fm(b->font());
        EXPECT_TRUE(b->icon().isNull());
        EXPECT_EQ(b->text(), GetText(captions[i]));
        // The width is that of the caption with one extra W as padding, and the height is one line
        // of the button's font.
        EXPECT_EQ(b->size(), QSize(fm.horizontalAdvance(GetText(captions[i]) + u'W'), fm.height()));
        EXPECT_EQ(b->x(), x);
        x += b->width() + 3;
    }
    // The docked bar fits its smaller buttons.
    EXPECT_LT(Tools->height(), before.height());
    EXPECT_EQ(Tools->height(), Tools->sizeHint().height());

    Tools->SetTextOnly(false);
    Settle();
    EXPECT_FALSE(Tools->TextOnly());
    for (int i = 0; i < 6; ++i) {
        QToolButton *b = buttons[i];
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(Picture(b), pictures[i]) << "picture of " << b->objectName().toStdString();
        // The step stays 51 but the width is now 50, so the second button covers x = 56 to 105 and
        // the third starts at 107.
        EXPECT_EQ(b->geometry(), QRect(5 + 51 * i, 5, 50, 50)); // 1 pixel apart now
    }
    EXPECT_EQ(Tools->height(), before.height());
}

TEST(ToolPalette, MissingCaptionTextIsShownAsUnknownAndSizedTheSame)
{
    // Uses ProgramRun instead of Window, because the language file has to be changed before the
    // form is created.
    ProgramRun run;
    QByteArray lng = run.dir.Read(DefaultLanguageFile);
    // Renaming the key takes text 9104, the caption of SpeedButton4, out of the file while the
    // other entries stay as they are.
    lng.replace("9104=", "9999=");
    run.dir.Write(DefaultLanguageFile, lng);
    TForm1 form;
    form.show();
    Tools->SetTextOnly(true);
    const QString unknown = QStringLiteral("** Unknown text ** (9104)");
    EXPECT_EQ(Tools->SpeedButton4->text(), unknown);
    EXPECT_EQ(Tools->SpeedButton4->width(), QFontMetrics(Tools->SpeedButton4->font()).horizontalAdvance(unknown + u'W'));
    form.close();
    // The form object still exists here, so it is the closing and not the destructor that has to
    // clear Tools.
    EXPECT_EQ(Tools, nullptr); // freed at close, with its saved pictures
    EXPECT_TRUE(ToolBarSection(run.dir.Read(QStringLiteral("Tagora.INI"))).contains("TextOnly=1\n"));
}

TEST(ToolPalette, PlaceAndModeComeBackFromTheProfile)
{
    // DockPlace is 0 for left, 1 for right, 2 for top and 3 for bottom, and keys left out of the
    // profile take the values in the first row. The text in written is the whole section expected
    // after closing, so it also shows corrected values: TextOnly=256 is 0x100, whose low byte is
    // 0, and comes back as 0.
    const struct {
        const char *profile;
        bool floating;
        Qt::DockWidgetArea area;
        Qt::Orientation orientation;
        bool textOnly;
        const char *written;
    } cases[] = {
        {"", false, Qt::TopDockWidgetArea, Qt::Horizontal, false,
         "PosX=100\nPosY=100\nDock=1\nDockPlace=2\nTextOnly=0\n"},
        {"PosX=7\nPosY=-3\nDock=1\nDockPlace=0\n", false, Qt::LeftDockWidgetArea, Qt::Vertical, false,
         "PosX=7\nPosY=-3\nDock=1\nDockPlace=0\nTextOnly=0\n"},
        {"DockPlace=1\nTextOnly=1\n", false, Qt::RightDockWidgetArea, Qt::Vertical, true,
         "PosX=100\nPosY=100\nDock=1\nDockPlace=1\nTextOnly=1\n"},
        {"DockPlace=3\n", false, Qt::BottomDockWidgetArea, Qt::Horizontal, false,
         "PosX=100\nPosY=100\nDock=1\nDockPlace=3\nTextOnly=0\n"},
        {"PosX=150\nPosY=200\nDock=0\nDockPlace=1\nTextOnly=1\n", true, Qt::NoDockWidgetArea, Qt::Horizontal, true,
         "PosX=150\nPosY=200\nDock=0\nDockPlace=1\nTextOnly=1\n"},
        // Only the low byte of TextOnly counts; a side that is none keeps the top.
        {"TextOnly=256\nDockPlace=7\n", false, Qt::TopDockWidgetArea, Qt::Horizontal, false,
         "PosX=100\nPosY=100\nDock=1\nDockPlace=2\nTextOnly=0\n"},
    };
    for (const auto &c : cases) {
        ProgramRun run;
        // Has to be written before the form exists, since the palette takes its place and mode
        // from the profile as the window comes up.
        run.dir.Write(QStringLiteral("Tagora.INI"), QByteArray("[ToolBar]\n") + c.profile);
        {
            TForm1 form;
            form.show();
            Settle();
            ASSERT_NE(Tools, nullptr);
            EXPECT_EQ(Tools->isFloating(), c.floating) << c.profile;
            // A floating bar belongs to no dock area; its remembered side is checked through
            // DockPlace in the written section instead.
            if (!c.floating)
                EXPECT_EQ(form.dockWidgetArea(Tools), c.area) << c.profile;
            EXPECT_EQ(Tools->DockingToolbar1->orientation(), c.orientation) << c.profile;
            EXPECT_EQ(Tools->TextOnly(), c.textOnly) << c.profile;
            if (c.floating) {
                Settle();
                // The numbers are those of the one floating row, PosX=150 and PosY=200.
                EXPECT_EQ(Tools->x(), 150);
                EXPECT_EQ(ScreenHeight() - Tools->y() - Tools->height(), 200);
            }
            form.close();
        }
        EXPECT_EQ(ToolBarSection(run.dir.Read(QStringLiteral("Tagora.INI"))), QByteArray(c.written))
            << c.profile;
    }
}

TEST(ToolPalette, PlaceChangedWhileRunningIsWrittenBack)
{
    ProgramRun run;
    {
        TForm1 form;
        form.show();
        // Floated at its kept place, moved, then docked at the left: the
        // floating place stays for the next run.
        Tools->SetDockingState(0);
        EXPECT_EQ(Tools->x(), 100);
        EXPECT_EQ(ScreenHeight() - Tools->y() - Tools->height(), 100);
        // Solves the bottom-up formula for y, so that the bar's lower edge ends 180 above the
        // bottom of the screen.
        Tools->move(240, ScreenHeight() - 180 - Tools->height());
        EXPECT_EQ(Tools->Left(), 240);
        EXPECT_EQ(Tools->Bottom(), 180);
        // The side is chosen while the bar still floats, and docking then uses it. The position of
        // 240 and 180 has to survive both calls, as the written section shows.
        Tools->SetToolbarAlign(0);
        Tools->SetDockingState(1);
        EXPECT_EQ(form.dockWidgetArea(Tools), Qt::LeftDockWidgetArea);
        EXPECT_EQ(Tools->DockingToolbar1->orientation(), Qt::Vertical);
        form.close();
    }
    EXPECT_EQ(ToolBarSection(run.dir.Read(QStringLiteral("Tagora.INI"))),
              QByteArray("PosX=240\nPosY=180\nDock=1\nDockPlace=0\nTextOnly=0\n"));
}

TEST(ToolPalette, BadProfileValueStillLeavesAPalette)
{
    ProgramRun run;
    run.dir.Write(QStringLiteral("Tagora.INI"), "[ToolBar]\nPosX=abc\nDockPlace=0\n");
    // Queued before the form is created, because the complaint about the value comes up while the
    // window is being made and shown.
    Modal::ExpectMessage(cmdOK);
    {
        TForm1 form;
        form.show();
        EXPECT_EQ(Modal::MessagesShown(), QStringList{QStringLiteral("'abc' is not a legal integer value")});
        ASSERT_NE(Tools, nullptr);
        EXPECT_FALSE(Tools->isFloating());
        EXPECT_EQ(form.dockWidgetArea(Tools), Qt::TopDockWidgetArea); // the keys behind it were not read
        form.close();
    }
    // The values in use are written back, so the unreadable PosX is replaced by 100, and DockPlace
    // becomes 2 although the file held 0.
    EXPECT_EQ(ToolBarSection(run.dir.Read(QStringLiteral("Tagora.INI"))),
              QByteArray("PosX=100\nPosY=100\nDock=1\nDockPlace=2\nTextOnly=0\n"));
}

TEST(ToolPalette, SurfaceTabsAndDockedBarFollowTheWindowSize)
{
    Window w;
    TForm1 &f = *w.form;
    const QSize sizes[] = {{501, 475}, {640, 300}, {380, 560}};
    // The sides are numbered as in DockPlace: 0 and 1 are the upright sides, 2 and 3 the top and
    // bottom.
    for (int side = 0; side < 4; ++side) {
        Tools->SetToolbarAlign(side);
        for (const QSize &size : sizes) {
            f.resize(size);
            Settle();
            const QString where = QStringLiteral("side %1, %2x%3").arg(side).arg(size.width()).arg(size.height());
            // The surface covers the frame above the tabs, one pixel between them.
            const QWidget *frame = f.Panel4;
            // With a frame 400 high and tabs 20 high, the surface takes rows 0 to 378, row 379
            // stays free and the tabs take rows 380 to 399.
            EXPECT_EQ(f.Panel1->geometry(),
                      QRect(0, 0, frame->width(), frame->height() - f.TabSet1->height() - 1))
                << where.toStdString();
            EXPECT_EQ(f.TabSet1->geometry(), QRect(0, frame->height() - f.TabSet1->height(), frame->width(),
                                                   f.TabSet1->height()))
                << where.toStdString();
            // The docked bar spans its whole side.
            const QRect bar = Tools->geometry();
            // At the left or right the bar shares the frame's rows; at the top or bottom it runs
            // the full width of the window. QRect's right() is the last column inside, hence the
            // width less 1.
            if (side < 2) {
                EXPECT_EQ(bar.top(), frame->geometry().top()) << where.toStdString();
                EXPECT_EQ(bar.bottom(), frame->geometry().bottom()) << where.toStdString();
            } else {
                EXPECT_EQ(bar.left(), 0) << where.toStdString();
                EXPECT_EQ(bar.right(), f.width() - 1) << where.toStdString();
            }
        }
    }

    // A floating bar is left where it is.
    Tools->SetDockingState(0);
    Settle();
    const QRect floating = Tools->geometry();
    f.resize(700, 500);
    Settle();
    EXPECT_EQ(Tools->geometry(), floating);
}

// Along the top or bottom the title runs upward beside the row of buttons:
// the bar is high enough for all of it, also when the buttons are captions
// of one line.
TEST(ToolPalette, TitleBesideARowShowsWhole)
{
    for (const bool textOnly : {false, true})
        for (const int side : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "text only " << textOnly << ", side " << side);
            Window w;
            Tools->SetToolbarAlign(side);
            Tools->SetTextOnly(textOnly);
            Settle();
            const QImage img = Tools->grab().toImage();
            // This is the name Qt itself gives the float button of a dock widget's title bar. The
            // button is looked up so that its own dark pixels can be left out of the scan.
            const QWidget *grip = Tools->findChild<QWidget *>(QStringLiteral("qt_dockwidget_floatbutton"));
            ASSERT_NE(grip, nullptr);
            // The title's ink: the rows of the title strip, left of the first
            // button, below the float button.
            const int strip = Tools->Buttons().first()->mapTo(Tools, QPoint(0, 0)).x();
            // Starting values for an empty range: if no dark pixel is found, bottom - top + 1 is
            // minus the image height and the check below fails.
            int top = img.height(), bottom = -1;
            for (int y = grip->geometry().bottom() + 1; y < img.height(); ++y)
                for (int x = 0; x < strip; ++x)
                    if (qGray(img.pixel(x, y)) < 100) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            // The title runs upward, so its advance along the line is compared with a number of
            // rows.
            const int title = QFontMetrics(Tools->font()).horizontalAdvance(Tools->windowTitle());
            // Three quarters is enough, since the ink of a text is shorter than its advance and
            // pale edge pixels are not counted. A title 80 long needs at least 60 rows.
            EXPECT_GE(bottom - top + 1, title * 3 / 4) << "ink rows " << top << ".." << bottom << " of " << img.height();
        }
}
