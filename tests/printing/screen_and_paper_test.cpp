// The design surface against the printed label: a text takes the same share
// of the label on the screen, at any window size, as on paper, and a text
// area breaks its lines at the same words.
#include "objects/arc_text_object.h"
#include "objects/text_area_object.h"
#include "platform/paper_metrics.h"
#include "printing/print_run.h"

#include <climits>

namespace {

constexpr int PaperDpi = 300; // the printed label read back at this resolution

// Where ink lies in a box, as fractions of the box from its top and its left edge.
struct Ink
{
    double Top = 1, Bottom = 0, Left = 1, Right = 0;
};

// The runs of rows that hold ink in a box of an image (Qt pixels), top
// first: the lines of a text. A run far lower than the tallest (the dot of
// an "i" over its line) belongs to the run below it.
QList<Ink> InkLines(const QImage &img, const QRect &box)
{
    struct Run
    {
        int top, bottom, left, right;
    };
    QList<Run> runs;
    bool open = false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int left = INT_MAX, right = -1;
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = x;
            }
        if (right < 0) {
            open = false;
            continue;
        }
        if (open) {
            Run &r = runs.last();
            r.bottom = y;
            r.left = std::min(r.left, left);
            r.right = std::max(r.right, right);
        } else {
            runs.append({y, y, left, right});
        }
        open = true;
    }
    int tallest = 0;
    for (const Run &r : runs)
        tallest = std::max(tallest, r.bottom - r.top + 1);
    for (qsizetype i = 0; i + 1 < runs.size();) {
        if ((runs[i].bottom - runs[i].top + 1) * 10 >= tallest * 4) {
            ++i;
            continue;
        }
        Run &next = runs[i + 1];
        next.top = runs[i].top;
        next.left = std::min(next.left, runs[i].left);
        next.right = std::max(next.right, runs[i].right);
        runs.removeAt(i);
    }
    QList<Ink> lines;
    for (const Run &r : runs)
        lines.append({double(r.top - box.top()) / box.height(), double(r.bottom + 1 - box.top()) / box.height(),
                      double(r.left - box.left()) / box.width(), double(r.right + 1 - box.left()) / box.width()});
    return lines;
}

// All the ink of a box.
Ink InkOf(const QImage &img, const QRect &box)
{
    Ink all;
    for (const Ink &line : InkLines(img, box)) {
        all.Top = std::min(all.Top, line.Top);
        all.Bottom = std::max(all.Bottom, line.Bottom);
        all.Left = std::min(all.Left, line.Left);
        all.Right = std::max(all.Right, line.Right);
    }
    return all;
}

// The share of a box's pixels that are ink.
double InkShare(const QImage &img, const QRect &box)
{
    qsizetype ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ink += qGray(img.pixel(x, y)) < 128;
    return double(ink) / (qsizetype(box.width()) * box.height());
}

// Ink on the screen against ink on paper: within Across of the box's width
// and Down of its height.
void ExpectSameInk(const Ink &screen, const Ink &paper, double across, double down, const std::string &what)
{
    EXPECT_NEAR(screen.Left, paper.Left, across) << what << ": left";
    EXPECT_NEAR(screen.Right, paper.Right, across) << what << ": right";
    EXPECT_NEAR(screen.Top, paper.Top, down) << what << ": top";
    EXPECT_NEAR(screen.Bottom, paper.Bottom, down) << what << ": bottom";
}

// The lines of a text area on the screen against those on paper: as many,
// each as long and at the same height.
void ExpectSameLines(const QList<Ink> &shown, const QList<Ink> &printed, const std::string &at)
{
    ASSERT_EQ(shown.size(), printed.size()) << at;
    for (qsizetype i = 0; i < shown.size(); ++i)
        ExpectSameInk(shown[i], printed[i], 0.015, 0.02, at + " line " + std::to_string(i + 1));
}

// A label of 63.5 x 38.1 mm, alone on an A4 sheet of the PDF queue, 10 mm
// from the paper's top and left edges.
struct ScreenAndPaper : PrintRun
{
    // Two window sizes: the label fitted at about 6 and about 18.6 pixels per millimetre.
    const QList<QSize> sizes{{400, 300}, {1200, 900}};

    ScreenAndPaper()
        : PrintRun({.TopMargen = 10, .LeftMargen = 10, .LHeight = 38.1L, .Lwidth = 63.5L, .HNumber = 1, .VNumber = 1})
    {
        form->resize(1400, 1100);
    }
    template <typename T>
    T *Add(int x, int y, int w, int h, const QString &face, int points)
    {
        return Place<T>(*form, x, y, w, h, [&](T &o) {
            o.FontDescr->Assign(face, points, 0);
            o.TextColor = 0x000000;
        });
    }
    // The label printed once to the PDF file and read back as pixels.
    QImage Paper()
    {
        form->SETLOCKOBJECT(nullptr);
        Print(1, 1);
        return RenderBox(pdf, 1, QRectF(LeftMargen, TopMargen, Lwidth, LHeight), PaperDpi, dir.Path(QStringLiteral("label")));
    }
    // An object's box in the printed label's pixels.
    static QRect OnPaper(const TCtrlObject &o)
    {
        const auto px = [](long double mm) { return qRound(double(mm) / 25.4 * PaperDpi); };
        return QRect(QPoint(px(o.X / 100.0L), px(LHeight - (o.Y + o.H) / 100.0L)),
                     QPoint(px((o.X + o.W) / 100.0L), px(LHeight - o.Y / 100.0L)));
    }
    // The design surface painted at a size, nothing selected.
    QImage Screen(const QSize &size)
    {
        form->SETLOCKOBJECT(nullptr);
        Surface::Resize(*form, size);
        EXPECT_EQ(form->Panel1->ClientWidth(), size.width());
        return Surface::Paint(*form);
    }
    // An object's box in the surface's pixels, as the last paint placed it.
    static QRect OnScreen(const TCtrlObject &o, const QImage &img)
    {
        const TRect r = o.GetRect();
        return QRect(Surface::Pixel(img, r.Left, r.Top), Surface::Pixel(img, r.Right, r.Bottom));
    }
};

} // namespace

TEST(ScreenAndPaper, TextsTakeTheirPrintedShareAndBreakAtTheSameWords)
{
    ScreenAndPaper run;
    // A paragraph of 7 points in a text area nearly as wide as the label, set
    // from its top; its words have no dotted letters, so that each line is
    // one run of ink rows.
    auto *area = run.Add<TTextAreaCtrlObject>(300, 1400, 5700, 2300, QStringLiteral("DejaVu Sans"), 7);
    area->Text = QStringLiteral("The old oak tree stands near the brook, where small boats pass each day. Four brown "
                                "hens walk along the fence and look for seeds. At dusk the farmer comes home, shuts "
                                "the barn door and counts the sheep once more before supper.");
    area->VertAlign = 2;
    // A line of 14 points that nearly fills its box.
    auto *text = run.Add<TTextCtrlObject>(300, 300, 5700, 800, QStringLiteral("DejaVu Sans"), 14);
    text->Text = QStringLiteral("Mountain Honey 500 g");

    const QImage paper = run.Paper();
    const QList<Ink> printed = InkLines(paper, ScreenAndPaper::OnPaper(*area));
    ASSERT_GE(printed.size(), 4);
    const Ink printedText = InkOf(paper, ScreenAndPaper::OnPaper(*text));
    ASSERT_GT(printedText.Right - printedText.Left, 0.8);

    for (const QSize &size : run.sizes) {
        const QImage screen = run.Screen(size);
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        ExpectSameLines(InkLines(screen, ScreenAndPaper::OnScreen(*area, screen)), printed, at);
        ExpectSameInk(InkOf(screen, ScreenAndPaper::OnScreen(*text, screen)), printedText, 0.015, 0.03, at + " text");
    }
}

TEST(ScreenAndPaper, ArcLettersTakeTheirPrintedShare)
{
    ScreenAndPaper run;
    auto *arc = run.Add<TArcTextCtrlObject>(1675, 400, 3000, 3000, QStringLiteral("DejaVu Sans"), 14);
    arc->Text = QStringLiteral("FRESH FROM THE FARM");
    arc->StartAngle = 250;
    arc->EndAngle = 110;
    // The letters reach out of the object's box: a tenth of it more on every side.
    const auto around = [](const QRect &box) {
        return box.adjusted(-box.width() / 10, -box.height() / 10, box.width() / 10, box.height() / 10);
    };

    const QImage paper = run.Paper();
    const QRect onPaper = around(ScreenAndPaper::OnPaper(*arc));
    const Ink printed = InkOf(paper, onPaper);
    const double printedInk = InkShare(paper, onPaper);
    ASSERT_GT(printed.Bottom - printed.Top, 0.3);
    for (const QSize &size : run.sizes) {
        const QImage screen = run.Screen(size);
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        const QRect onScreen = around(ScreenAndPaper::OnScreen(*arc, screen));
        ExpectSameInk(InkOf(screen, onScreen), printed, 0.015, 0.015, at);
        // The letters as large: as far apart, or as close.
        const double ink = InkShare(screen, onScreen);
        EXPECT_NEAR(ink / printedInk, 1, 0.15) << at;
    }
}

TEST(ScreenAndPaper, ALineThatJustFitsOnPaperFitsOnTheScreen)
{
    ScreenAndPaper run;
    // A text area exactly as wide as its first line on paper.
    const QString first = QStringLiteral("The old oak tree stands near the brook, where");
    QFont font(QStringLiteral("DejaVu Sans"), 7);
    font.setPixelSize(PaperFontDots(font));
    const int dots = qRound(QFontMetricsF(font).horizontalAdvance(first));
    int w = int(dots * 10000.0 / PaperScale());
    while (ToDevice(w, PaperScale()) < dots)
        ++w;
    auto *area = run.Add<TTextAreaCtrlObject>(300, 1400, w, 2300, QStringLiteral("DejaVu Sans"), 7);
    area->Text = first + QStringLiteral(" small boats pass each day.");
    area->VertAlign = 2;

    const QImage paper = run.Paper();
    const QList<Ink> printed = InkLines(paper, ScreenAndPaper::OnPaper(*area));
    ASSERT_EQ(printed.size(), 2);
    ASSERT_GT(printed[0].Right, 0.98);
    // Widths on the screen, rounded to its pixels, would let the line fit
    // at some window sizes and not at others.
    for (int width = 400; width <= 1200; width += 50) {
        const QSize size(width, width * 3 / 4);
        const QImage screen = run.Screen(size);
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        ExpectSameLines(InkLines(screen, ScreenAndPaper::OnScreen(*area, screen)), printed, at);
    }
}

TEST(ScreenAndPaper, AnAreaChangedAfterItWasDrawnBreaksItsLinesAgain)
{
    // The lines a repaint draws again are those of the area as it is now:
    // its text, width and font each change where they break.
    ScreenAndPaper run;
    auto *area = run.Add<TTextAreaCtrlObject>(300, 1400, 5700, 2300, QStringLiteral("DejaVu Sans"), 7);
    area->Text = QStringLiteral("The old oak tree stands");
    area->VertAlign = 2;
    const QSize size(900, 700);
    const auto lines = [&] {
        const QImage screen = run.Screen(size);
        return InkLines(screen, ScreenAndPaper::OnScreen(*area, screen)).size();
    };
    ASSERT_EQ(lines(), 1);
    ASSERT_EQ(lines(), 1);
    const QString paragraph = QStringLiteral("The old oak tree stands near the brook, where small boats pass each day. "
                                             "Four brown hens walk along the fence and look for seeds.");
    area->Text = paragraph;
    const qsizetype wide = lines();
    EXPECT_GE(wide, 2);
    area->W = 2800;
    const qsizetype narrow = lines();
    EXPECT_GT(narrow, wide);
    area->FontDescr->Assign(QStringLiteral("DejaVu Sans"), 5, 0);
    EXPECT_LT(lines(), narrow);
}
