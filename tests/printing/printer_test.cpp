/*
 * Runs print jobs into a PDF file and judges them by the finished file: its page count, the words
 * and their places, rendered pixels and embedded pictures. A job goes from BeginDoc through
 * drawing on the canvas and NewPage to EndDoc or Abort, and the canvas can be had only in between.
 * Drawing takes device dots with the origin at the bottom left, so the checks state millimetres
 * and convert them. Other tests cover the choice of queue, the saved settings and the properties
 * dialog, where the answer to a modal dialog has to be queued before the call that opens it.
 */
#include "core/language.h"
#include "mainwindow/main_window.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/pdf_job_dialog.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "test_support.h"
#include "printing/pdf_support.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Takes millimetres in the order left, bottom, right, top. Y grows upwards, so b is the smaller of
// the two heights. At 600 dots per inch one millimetre is about 23.6 dots.
TRect MmBox(double l, double b, double r, double t)
{
    return {Dots(l), Dots(b), Dots(r), Dots(t)};
}

// With no system queues and no default, the printer starts on the PDF queue, so these tests need
// not select it. The order of the members matters: pdf is built from dir, and dir is destroyed
// last, after the printer that writes into it.
class PdfQueue : public ::testing::Test
{
protected:
    ScratchDir dir;
    TPrinter printer{{}, {}};
    QString pdf = dir.Path("out.pdf");

    void SetUp() override { printer.SetPdfFileName(pdf); }
};

} // namespace

TEST(PrinterQueues, SystemQueuesThenThePdfQueueWhichIsAlwaysThere)
{
    struct Case
    {
        QStringList system;
        QString def;
        QString current;
    } cases[] = {
        {{}, {}, TPrinter::PdfQueueName()},
        {{"Office", "Labels"}, "Labels", "Labels"},
        {{"Office", "Labels"}, {}, "Office"},        // no default: the first queue
        {{"Office", "Labels"}, "Gone", "Office"},    // a default that is not listed
    };
    for (const Case &c : cases) {
        // The default counts only if it is in the list. Otherwise the first entry wins, and with
        // an empty system list that first entry is the PDF queue.
        TPrinter p(c.system, c.def);
        EXPECT_EQ(p.Printers(), c.system + QStringList{TPrinter::PdfQueueName()});
        EXPECT_EQ(p.PrinterName(), c.current);
        EXPECT_EQ(p.IsPdfQueue(), c.current == TPrinter::PdfQueueName());
    }

    TPrinter p({"Office"}, "Office");
    // An unknown name is reported by the return value and leaves the choice alone, whereas a bad
    // index raises. Office is 0 and the PDF queue 1, so 2 is the first index past the end.
    EXPECT_FALSE(p.SetPrinterByName("Nowhere"));
    EXPECT_EQ(p.PrinterName(), "Office");
    EXPECT_THROW(p.SetPrinterIndex(2), EPrinter);
    EXPECT_THROW(p.SetPrinterIndex(-1), EPrinter);
    EXPECT_TRUE(p.SetPrinterByName(TPrinter::PdfQueueName()));
    EXPECT_TRUE(p.IsPdfQueue());
}

TEST(PrinterQueues, AQueueThatHasGoneRefusesToStart)
{
    // The constructor believes the list it is given, so a queue the system does not know can be
    // current. The failure comes at BeginDoc and must leave no half-open job behind.
    TPrinter p({"Ghost"}, "Ghost");
    EXPECT_THROW(p.BeginDoc(), EPrinter);
    EXPECT_FALSE(p.Printing());
    EXPECT_THROW(p.Canvas(), EPrinter);
}

TEST(PrinterQueues, CurrentQueueAndPdfPaperPersistInTheirOwnSection)
{
    ScratchDir dir;
    const QString ini = dir.Path("Tagora.INI");
    // Two sections of other owners stand in the file beforehand. The comparison below is byte for
    // byte, so the printer has to append its own section and leave their order and blank lines as
    // they are.
    dir.Write("Tagora.INI", "[PageSettings]\nDataVersion=1\nHNumber=3\n\n[Sysconfig]\nGridSize=5\n\n");
    {
        TIniFile profile(ini);
        TPrinter p({"Office", "Labels"}, "Office");
        p.SetProfile(&profile);
        EXPECT_EQ(p.PrinterName(), "Office"); // nothing saved yet
        p.SetPrinterByName("Labels");
        p.SetPdfPaper(QPageSize::Letter);
        // The printer lets go of the profile while that is still alive. The file is read only
        // after the block, when both objects are gone.
        p.SetProfile(nullptr);
    }
    EXPECT_EQ(dir.Read("Tagora.INI"), QByteArray("[PageSettings]\nDataVersion=1\nHNumber=3\n\n"
                                                 "[Sysconfig]\nGridSize=5\n\n"
                                                 "[Printer]\nName=Labels\nPdfPaper=Letter\n\n"));

    TIniFile profile(ini);
    TPrinter next({"Office", "Labels"}, "Office");
    // Attaching a profile applies what it holds: the saved Labels replaces Office, the default
    // given to the constructor.
    next.SetProfile(&profile);
    EXPECT_EQ(next.PrinterName(), "Labels");
    EXPECT_EQ(next.PdfPaper(), QPageSize::Letter);

    // A queue that has gone since keeps the system's default.
    TPrinter elsewhere({"Office"}, "Office");
    elsewhere.SetProfile(&profile);
    EXPECT_EQ(elsewhere.PrinterName(), "Office");
}

// Sizes are in millimetres. Letter is 8.5 by 11 inches, which gives 8.5 * 25.4 = 215.9 and 11 *
// 25.4 = 279.4.
TEST_F(PdfQueue, FormCapsAndResolutionComeFromThePaper)
{
    struct Case
    {
        QPageSize::PageSizeId paper;
        double width, height;
    } cases[] = {{QPageSize::A4, 210, 297}, {QPageSize::Letter, 215.9, 279.4}, {QPageSize::A5, 148, 210}};
    for (const Case &c : cases) {
        printer.SetPdfPaper(c.paper);
        const TFormCaps caps = printer.FormCaps();
        EXPECT_NEAR(caps.Width, c.width, 0.01);
        EXPECT_NEAR(caps.Height, c.height, 0.01);
        // The whole sheet is printable.
        EXPECT_EQ(caps.LeftClip, 0);
        EXPECT_EQ(caps.BottomClip, 0);
        EXPECT_NEAR(caps.RightClip, c.width, 0.01);
        EXPECT_NEAR(caps.TopClip, c.height, 0.01);
    }
    // The resolution is counted in dots per metre: 600 / 0.0254 = 23622.05, cut to a whole number.
    EXPECT_EQ(printer.HorizontalResolution(), 23622); // 600 dots per inch
    EXPECT_EQ(printer.VerticalResolution(), 23622);
}

TEST_F(PdfQueue, TwoSheetsKeepTextsAsTextsAtTheirPlaces)
{
    // The canvas size comes from the page in points. With 600 dots per inch, 842 / 72 * 600 =
    // 7016.7 rounds to 7017 dots of height, and 595 / 72 * 600 = 4958.3 to 4958 of width.
    printer.BeginDoc();
    Canvas &c = printer.Canvas();
    const int height = c.DeviceHeight();
    // The PDF page is A4 in whole points: 595 x 842.
    EXPECT_EQ(height, qRound(842 / 72.0 * Dpi));
    EXPECT_EQ(c.DeviceWidth(), qRound(595 / 72.0 * Dpi));
    c.SetFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    c.TextOut(Dots(50), Dots(100), QStringLiteral("Alpha"));
    c.TextOut(Dots(20), Dots(250), QStringLiteral("Gamma"));
    printer.NewPage();
    c.SetFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    c.TextOut(Dots(120.5), Dots(30), QStringLiteral("Beta"));
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());

    ASSERT_EQ(PageCount(pdf), 2);
    EXPECT_NE(Tool("pdfinfo", {pdf}).indexOf("A4"), -1);
    const QList<Word> words = Words(pdf);
    ASSERT_EQ(words.size(), 3);
    struct Expected
    {
        int page;
        const char *text;
        double left, bottom;
    } expected[] = {{1, "Alpha", 50, 100}, {1, "Gamma", 20, 250}, {2, "Beta", 120.5, 30}};
    for (const Expected &e : expected) {
        // Words are looked up by their text, so the order in which they come out of the PDF does
        // not matter.
        const auto w = std::find_if(words.begin(), words.end(),
                                    [&](const Word &w) { return w.text == QLatin1String(e.text); });
        // Has to be fatal, because the lines below dereference the iterator.
        ASSERT_NE(w, words.end()) << e.text;
        EXPECT_EQ(w->page, e.page) << e.text;
        // The 0.3 mm of tolerance are about 7 dots at 600 dots per inch.
        EXPECT_NEAR(w->left, e.left, 0.3) << e.text;
        // The bottom of the character cell: the baseline lies one descender above.
        EXPECT_NEAR(w->bottom, e.bottom, 0.3) << e.text;
    }
}

// Invert mix has to give the opposite of what lies beneath: blue 0x0000FF turns into 0xFFFF00, red
// 0xFF0000 into 0x00FFFF and white paper into black. Colours read as red, green, blue from the
// high byte down.
TEST_F(PdfQueue, InvertedFrameIsBlackOnPaperAndTheInverseOverAFill)
{
    printer.BeginDoc();
    Canvas &c = printer.Canvas();
    // Fetched while the job is open, since Canvas() raises once it has ended. The pixel lookups
    // after EndDoc still need the page height.
    const int height = c.DeviceHeight();
    const int pen = Dots(1);
    // A blue label, and a red box partly over it.
    c.SetBrushColor(0x0000FF);
    c.FillRect(MmBox(100, 100, 150, 130));
    c.SetBrushColor(0xFF0000);
    // The boxes overlap from 140 to 150 mm across and 120 to 130 mm up. The lower left corner of
    // onRed, at 145 and 125, lies in that overlap, where red was drawn last and decides the
    // inverse.
    c.FillRect(MmBox(140, 120, 170, 140));
    c.SetPenWidth(pen);
    c.SetMix(Mix::Invert);
    const TRect onBlue = MmBox(105, 105, 135, 125), onRed = MmBox(145, 125, 165, 135),
                onPaper = MmBox(20, 20, 60, 40);
    c.Outline(onBlue);
    c.Outline(onRed);
    c.Outline(onPaper);
    // A box filled in invert mix shows black on the paper; a frame over it
    // shows white.
    c.FillRect(MmBox(20, 60, 60, 80));
    c.SetMix(Mix::Overpaint);
    c.SetPenColor(0x00FF00);
    c.Outline(MmBox(20, 100, 60, 120)); // overpaint keeps its colour
    // This frame lies inside the box that was filled in invert mix. It turns white only if that
    // earlier fill is remembered as black.
    c.SetMix(Mix::Invert);
    c.Outline(MmBox(25, 65, 55, 75));
    // The same frame is yellow on the first sheet, where it crosses the blue box. Black on the
    // second shows that the fills remembered for inverting are dropped with the page.
    printer.NewPage();
    c.Outline(onBlue); // a new sheet is white paper again
    printer.EndDoc();

    const QImage one = Render(pdf, 1, dir.Path("one"));
    const QImage two = Render(pdf, 2, dir.Path("two"));
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    // The middle of each frame's left side, and a point just inside it.
    auto side = [&](const QImage &img, const TRect &r) {
        return PixelAt(img, height, r.Left + pen / 2, (r.Bottom + r.Top) / 2);
    };
    // Three pen widths are 3 mm in from the left edge, well clear of the 1 mm line.
    auto inside = [&](const QImage &img, const TRect &r) {
        return PixelAt(img, height, r.Left + 3 * pen, (r.Bottom + r.Top) / 2);
    };
    EXPECT_EQ(side(one, onBlue), 0xFFFF00u);
    EXPECT_EQ(inside(one, onBlue), 0x0000FFu);
    EXPECT_EQ(side(one, onRed), 0x00FFFFu); // the topmost box counts
    EXPECT_EQ(inside(one, onRed), 0xFF0000u);
    EXPECT_EQ(side(one, onPaper), 0x000000u);
    EXPECT_EQ(inside(one, onPaper), 0xFFFFFFu);
    EXPECT_EQ(side(one, MmBox(20, 100, 60, 120)), 0x00FF00u);
    EXPECT_EQ(inside(one, MmBox(25, 65, 55, 75)), 0x000000u);
    EXPECT_EQ(side(one, MmBox(25, 65, 55, 75)), 0xFFFFFFu);
    EXPECT_EQ(side(two, onBlue), 0x000000u);
    EXPECT_EQ(inside(two, onBlue), 0xFFFFFFu);
}

TEST_F(PdfQueue, TextsKeepToTheirClipAndStaySelectable)
{
    // A text inside its box, one that runs out of it, and one turned a
    // quarter turn out of it: only the parts inside the boxes show.
    printer.BeginDoc();
    Canvas &c = printer.Canvas();
    const int height = c.DeviceHeight();
    c.SetFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    c.SetClip(MmBox(20, 20, 80, 30));
    c.TextOut(Dots(22), Dots(22), QStringLiteral("Inside"));
    // The box ends at 40 mm, and sixteen wide letters starting at 22 mm run far past it.
    c.SetClip(MmBox(20, 50, 40, 60));
    c.TextOut(Dots(22), Dots(52), QStringLiteral("WWWWWWWWWWWWWWWW"));
    c.SetClip(MmBox(100, 100, 110, 110));
    // The direction (0, 1) points straight up, so this text leaves its box through the top at 110
    // mm and not through the right side.
    c.SetCharDirection(0, 1);
    c.SetCharMode(2);
    c.TextOut(Dots(108), Dots(102), QStringLiteral("MMMMMMMMMMMMMMMM"));
    c.ClearClip();
    printer.EndDoc();

    // Clipping may cut only what is painted. All three strings must come back whole, and sorting
    // them makes the order of extraction irrelevant.
    QStringList texts;
    for (const Word &w : Words(pdf))
        texts << w.text;
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Inside", "MMMMMMMMMMMMMMMM", "WWWWWWWWWWWWWWWW"}));
    const QImage img = Render(pdf, 1, dir.Path("clip"));
    ASSERT_FALSE(img.isNull());
    // Counts the samples that are not white on a grid of 0.2 mm, both borders included.
    // Coordinates are millimetres, in the same order as for MmBox.
    auto dark = [&](double l, double b, double r, double t) {
        int n = 0;
        for (int y = Dots(b); y <= Dots(t); y += Dots(0.2))
            for (int x = Dots(l); x <= Dots(r); x += Dots(0.2))
                n += PixelAt(img, height, x, y) != 0xFFFFFFu;
        return n;
    };
    EXPECT_GT(dark(22, 22, 40, 28), 0);
    // The areas stop short of the clip edge at 40 mm, at 39.8 inside and 40.5 outside, so a
    // blurred edge pixel cannot decide the result.
    EXPECT_GT(dark(22, 52, 39.8, 58), 0);
    EXPECT_EQ(dark(40.5, 50, 90, 60), 0);
    EXPECT_GT(dark(102, 102, 109.8, 109.8), 0);
    EXPECT_EQ(dark(100, 110.5, 115, 160), 0);
}

TEST_F(PdfQueue, AClippedFillCountsOnlyWhereItWasDrawn)
{
    printer.BeginDoc();
    Canvas &c = printer.Canvas();
    const int height = c.DeviceHeight(), pen = Dots(1);
    // Cuts the blue box, which runs from 80 to 150 mm, at 100 mm. The paper to the right of that
    // stays bare although the rectangle passed to FillRect covers it.
    c.SetClip(MmBox(0, 0, 100, 297));
    c.SetBrushColor(0x0000FF);
    c.FillRect(MmBox(80, 100, 150, 130)); // blue only left of 100 mm
    // Without this the second frame, from 110 mm on, would be clipped away as well.
    c.ClearClip();
    c.SetPenWidth(pen);
    c.SetMix(Mix::Invert);
    c.Outline(MmBox(85, 105, 95, 125));
    c.Outline(MmBox(110, 105, 140, 125));
    printer.EndDoc();
    const QImage img = Render(pdf, 1, dir.Path("clip"));
    // The first frame stands on drawn blue and turns yellow. The second stands where the clip kept
    // the blue out, so it must be black as on plain paper, and its inside white.
    EXPECT_EQ(PixelAt(img, height, Dots(85) + pen / 2, Dots(115)), 0xFFFF00u);
    EXPECT_EQ(PixelAt(img, height, Dots(110) + pen / 2, Dots(115)), 0x000000u);
    EXPECT_EQ(PixelAt(img, height, Dots(120), Dots(115)), 0xFFFFFFu);
}

TEST_F(PdfQueue, PicturesKeepTheirExactPixels)
{
    // Four colours in a pattern of sharp edges, as an indexed and as a colour picture.
    QImage indexed(8, 6, QImage::Format_Indexed8);
    // The table has to be set before the pixels, since setPixel on an indexed image takes an index
    // into it. At x = 3, y = 1 the index is (3 + 2) % 4 = 1, which is blue.
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(0, 0, 0)});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            indexed.setPixel(x, y, uint((x + 2 * y) % 4));
    QImage colours(8, 6, QImage::Format_RGB32);
    // Red runs from 7 to 224 and green from 255 down to 55, so both fit a byte. Blue needs the
    // modulo: 7 * 5 * 37 = 1295 gives 15.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            colours.setPixel(x, y, qRgb(31 * x + 7, 255 - 40 * y, (x * y * 37) % 256));
    const QImage pictures[] = {indexed, colours};
    // Both rounds write the same PDF and the same scratch names, so the second job replaces the
    // file of the first.
    for (const QImage &picture : pictures) {
        SCOPED_TRACE(picture.format());
        printer.BeginDoc();
        Canvas &c = printer.Canvas();
        const int height = c.DeviceHeight();
        c.StretchBitmap(MmBox(20, 20, 60, 50), picture); // 5 mm a pixel
        printer.EndDoc();

        const QImage page = Render(pdf, 1, dir.Path("picture"));
        ASSERT_FALSE(page.isNull());
        // Samples the middle of each 5 mm square. Image rows count downwards while the page counts
        // upwards, so pixel (0, 0) is looked for at 22.5 mm across and 47.5 mm up. The mask drops
        // the alpha byte.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(PixelAt(page, height, Dots(20 + 5 * (x + 0.5)), Dots(50 - 5 * (y + 0.5))),
                          picture.pixel(x, y) & 0xFFFFFF)
                    << x << "," << y;

        // The picture in the file is the picture itself.
        Tool("pdfimages", {"-png", pdf, dir.Path("stream")});
        // pdfimages numbers its output from 000, so this is the first picture in the file.
        const QImage stored(dir.Path("stream-000.png"));
        // Smoothing or scaling before the picture is stored would show here as another size or as
        // other colours. Both sides are brought to one pixel format first, because QImage compares
        // the format too.
        ASSERT_EQ(stored.size(), picture.size());
        EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(PdfQueue, AJobReplacesTheFileOnlyWhenItEnds)
{
    // A file from an earlier job stands at the target. It must survive an aborted job and stay
    // readable in full while the next one is still running.
    dir.Write("out.pdf", "older");
    printer.BeginDoc();
    printer.Canvas().TextOut(100, 100, QStringLiteral("Dropped"));
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(dir.Read("out.pdf"), QByteArray("older"));
    // Hidden files are listed as well, so a leftover temporary file would be found under a dotted
    // name too.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});

    printer.BeginDoc();
    printer.Canvas().TextOut(100, 100, QStringLiteral("Kept"));
    EXPECT_EQ(dir.Read("out.pdf"), QByteArray("older"));
    printer.EndDoc();
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});
    // A finished PDF has to be readable for other users, which a file created as a private
    // temporary would not be. The check relies on a umask that leaves that bit set.
    EXPECT_TRUE(QFileInfo(pdf).permission(QFileDevice::ReadOther));
}

TEST_F(PdfQueue, CallsOutOfTurnRaise)
{
    EXPECT_THROW(printer.NewPage(), EPrinter);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    EXPECT_THROW(printer.Canvas(), EPrinter);
    EXPECT_NO_THROW(printer.Abort()); // nothing to drop
    printer.BeginDoc();
    // The refused calls must not disturb the open job: the EndDoc after them still succeeds, and
    // only the second one raises.
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_THROW(printer.JobProperties(nullptr), EPrinter);
    printer.EndDoc();
    EXPECT_THROW(printer.EndDoc(), EPrinter);
}

TEST_F(PdfQueue, AFileThatCannotBeWrittenStopsTheJobBeforeItStarts)
{
    // A plain file stands where the path needs a folder, so the folder can neither be found nor
    // made.
    dir.Write("plain", "a file, not a folder");
    printer.SetPdfFileName(dir.Path("plain/out.pdf"));
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_FALSE(printer.Printing());
    EXPECT_THROW(printer.Canvas(), EPrinter);
}

TEST_F(PdfQueue, MissingFolderIsMade)
{
    printer.SetPdfFileName(dir.Path("new/folder/out.pdf"));
    // Nothing is drawn between the two calls, yet the file holds one page, because BeginDoc
    // already opens the first sheet.
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(PageCount(dir.Path("new/folder/out.pdf")), 1);
}

TEST(PdfJobProperties, DefaultFileIsNamedAfterTheDocumentInTheDocumentsFolder)
{
    TPrinter p({}, {});
    const QDir docs(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(p.PdfFileName(), docs.filePath("Untitled.pdf"));
    // Only the last suffix is replaced, so the dot in "sale.v2" survives. The document's own
    // folder plays no part.
    p.SetDocumentName(QStringLiteral("/somewhere/Spring sale.v2.lab"));
    EXPECT_EQ(p.PdfFileName(), docs.filePath("Spring sale.v2.pdf"));
    p.SetPdfFileName(QStringLiteral("/tmp/chosen.pdf"));
    // Naming the same document again is no change and keeps the chosen file. A different name
    // drops the choice and returns to the default.
    p.SetDocumentName(QStringLiteral("/somewhere/Spring sale.v2.lab"));
    EXPECT_EQ(p.PdfFileName(), "/tmp/chosen.pdf");
    // Another document does not print into the file chosen for this one.
    p.SetDocumentName(QStringLiteral("/somewhere/Other.lab"));
    EXPECT_EQ(p.PdfFileName(), docs.filePath("Other.pdf"));
}

TEST(PdfJobProperties, DialogSetsPaperAndFile)
{
    ModalScript script;
    ScratchDir dir;
    TPrinter p({"Office"}, {});
    // Office would be current otherwise, and the paper and file settings belong to the PDF queue.
    p.SetPrinterByName(TPrinter::PdfQueueName());
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    // Cancel keeps everything.
    Modal::ExpectDialog([](QDialog &d) { Control<QPushButton>(&d, "CancelButton")->click(); });
    EXPECT_FALSE(p.JobProperties(nullptr));
    EXPECT_EQ(p.PdfPaper(), QPageSize::A4);

    const QString chosen = dir.Path("picked.pdf");
    // The handler runs later, inside JobProperties, while the dialog is open. What it captures by
    // reference must live until then.
    Modal::ExpectDialog([&](QDialog &d) {
        auto *paper = Control<QComboBox>(&d, "PaperBox");
        auto *file = Control<QLineEdit>(&d, "FileEdit");
        auto *ok = Control<QPushButton>(&d, "OKButton");
        EXPECT_EQ(paper->currentText(), QPageSize::name(QPageSize::A4));
        EXPECT_EQ(file->text(), QDir(docs).filePath("Untitled.pdf"));
        // Picks the entry by the page size id kept as its data, whatever the order or wording of
        // the list.
        paper->setCurrentIndex(paper->findData(int(QPageSize::Letter)));
        file->clear();
        EXPECT_FALSE(ok->isEnabled()); // no file, no OK
        Modal::ExpectFile(QString()); // browsing and cancelling keeps the text
        Control<QPushButton>(&d, "BrowseButton")->click();
        EXPECT_TRUE(file->text().isEmpty());
        Modal::ExpectFile(chosen);
        Control<QPushButton>(&d, "BrowseButton")->click();
        EXPECT_EQ(file->text(), chosen);
        ok->click();
    });
    EXPECT_TRUE(p.JobProperties(nullptr));
    EXPECT_EQ(p.PdfPaper(), QPageSize::Letter);
    EXPECT_EQ(p.PdfFileName(), chosen);
    EXPECT_NEAR(p.FormCaps().Height, 279.4, 0.01);

    // A bare name goes into the documents folder and gets the suffix.
    Modal::ExpectDialog([](QDialog &d) {
        Control<QLineEdit>(&d, "FileEdit")->setText(QStringLiteral("sheet"));
        Control<QPushButton>(&d, "OKButton")->click();
    });
    EXPECT_TRUE(p.JobProperties(nullptr));
    EXPECT_EQ(p.PdfFileName(), QDir(docs).filePath("sheet.pdf"));
}

TEST(PrinterQueues, TheProgramKeepsTheChoiceInItsProfile)
{
    ScratchDir dir;
    ModalScript script;
    dir.CopyLanguage();
    LanguageFile = DefaultLanguageFile;
    // Must be set before the window is built, or the window would work on another profile. It is
    // static and outlives the test, hence the clear at the end.
    TForm1::ProfileOverride = dir.Path("Tagora.INI");
    dir.Write("Tagora.INI", "[Printer]\nName=" + TPrinter::PdfQueueName().toUtf8() + "\nPdfPaper=Letter\n\n");
    {
        TForm1 form;
        form.show();
        EXPECT_TRUE(Printer().IsPdfQueue());
        EXPECT_EQ(Printer().PdfPaper(), QPageSize::Letter);
        // Made on the program-wide printer while the window's profile is attached. The file is
        // checked only after the window has closed and been destroyed.
        Printer().SetPdfPaper(QPageSize::A5);
        form.close();
    }
    // The window's own settings did not write over the printer's.
    TIniFile profile(dir.Path("Tagora.INI"));
    EXPECT_EQ(profile.ReadString("Printer", "PdfPaper", ""), "A5");
    // The section was not in the file written above, so its presence proves that the window did
    // save its own settings into the same file.
    EXPECT_TRUE(profile.Sections().contains("Sysconfig"));
    // The profile is gone with the window: later choices are not written.
    Printer().SetPdfPaper(QPageSize::A4);
    EXPECT_EQ(TIniFile(dir.Path("Tagora.INI")).ReadString("Printer", "PdfPaper", ""), "A5");
    TForm1::ProfileOverride.clear();
}
