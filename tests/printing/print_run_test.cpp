/*
 * Prints documents from the main window to a PDF and reads the file back to check which text
 * landed on which position of the sheet; one test calls LabelOrigin directly instead. Print
 * scripts the dialog and the answers to the messages that follow, then starts the run through
 * Button2OnClick. Afterwards the words, the page count and the messages shown are compared, and
 * globals such as Printing and FieldNameList show whether the run has ended properly. Tests change
 * the sheet globals only after constructing PrintRun, whose constructor sets them and whose
 * destructor resets them together with the merge settings.
 */
#include "objects/label_data.h"
#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/tab_set.h"
#include "printing/print_run.h"

TEST(PrintRun, CopiesWrapToANewSheet)
{
    PrintRun run;
    run.Text(QStringLiteral("Copy"));
    // The sheet has 3 x 8 = 24 positions. Copies one and two take 23 and 24, the next position,
    // 25, is past the end, and the other three go to 1, 2 and 3 of a new page.
    run.Print(5, 23);
    EXPECT_EQ(Modal::MessagesShown(), QStringList{run.Written()});
    EXPECT_EQ(PageCount(run.pdf), 2);
    run.ExpectWords({{1, QStringLiteral("Copy"), 23}, {1, QStringLiteral("Copy"), 24}, {2, QStringLiteral("Copy"), 1},
                     {2, QStringLiteral("Copy"), 2}, {2, QStringLiteral("Copy"), 3}});
    // Scale of a 600 dpi queue, the sheet, the count, then each position before its wrap.
    EXPECT_EQ(run.dir.Read(QStringLiteral("label.log")), QByteArray("2362\r\n2362\r\n3\r\n8\r\n5\r\n23\r\n24\r\n25\r\n2\r\n3\r\n"));
    EXPECT_FALSE(Printing);
    // The run changes the globals themselves: the start ends one past the last position used, 3 on
    // the second sheet, and no copies remain.
    EXPECT_EQ(StartPosition, 4);
    EXPECT_EQ(PrintCount, 0);
}

TEST(PrintRun, AFullSheetStartsNoSecondOne)
{
    PrintRun run;
    run.Text(QStringLiteral("x"));
    // 24 labels from position 1 fill the sheet exactly. A new page may begin only when another
    // label follows, or the file would end with an empty one.
    run.Print(24, 1);
    EXPECT_EQ(PageCount(run.pdf), 1);
    EXPECT_EQ(Words(run.pdf).size(), 24);
}

TEST(PrintRun, MergePrintsOneLabelPerRecord)
{
    // With a header line the first row only names the fields and three labels come out; without
    // one that row is a record like the others, so "Name" is printed too.
    const struct { bool header; QStringList texts; } cases[] = {
        {true, {QStringLiteral("Ada"), QStringLiteral("Bob"), QStringLiteral("Cy")}},
        {false, {QStringLiteral("Name"), QStringLiteral("Ada"), QStringLiteral("Bob"), QStringLiteral("Cy")}},
    };
    for (const auto &c : cases) {
        PrintRun run;
        run.dir.Write(QStringLiteral("data.csv"), "Name,City\r\nAda,London\r\nBob,Paris\r\nCy,Rome\r\n");
        MergeFileName = run.dir.Path(QStringLiteral("data.csv"));
        MergeFieldNames = QStringLiteral("Name;City");
        MergeHeaderLine = c.header;
        run.Text(QStringLiteral("<Name>"), true);
        run.Print(1, 2); // the count does not limit a merge print
        // Even four records from position 2 end at position 5, so all of them are expected on page
        // 1.
        QList<std::tuple<int, QString, int>> expected;
        for (int i = 0; i < c.texts.size(); ++i)
            expected.append({1, c.texts[i], 2 + i});
        run.ExpectWords(expected);
        EXPECT_EQ(FieldNameList, nullptr);
        // Records are printed through a label filled with their data; afterwards the window must
        // show the tab's own label again.
        EXPECT_EQ(run.form->CurrentLabel, run.form->TabSet1->Object(0));
    }
}

TEST(PrintRun, TickedLabelsInTurn)
{
    PrintRun run;
    run.Text(QStringLiteral("First"));
    // Each new tab becomes the current one, so the next text goes onto its label.
    run.form->ADDTAB();
    run.Text(QStringLiteral("Second"));
    run.form->ADDTAB();
    run.Text(QStringLiteral("Third"));
    // Five is the total of labels, not the number of rounds: entries 0 and 2 alternate and the run
    // stops in the middle of the third round.
    run.Print(5, 1, {0, 2});
    run.ExpectWords({{1, QStringLiteral("First"), 1}, {1, QStringLiteral("Third"), 2}, {1, QStringLiteral("First"), 3},
                     {1, QStringLiteral("Third"), 4}, {1, QStringLiteral("First"), 5}});
    EXPECT_EQ(run.form->CurrentLabel, run.form->TabSet1->Object(2)); // the selected tab's label again
}

TEST(PrintRun, ALayoutWithoutLabelsIsRefused)
{
    PrintRun run;
    // Set after the constructor, which would otherwise put the 3 columns back.
    HNumber = 0;
    Modal::ExpectMessage(cmdOK);
    // No dialog is expected here, only a message: the layout is refused before the print dialog
    // opens.
    run.form->Button2OnClick();
    EXPECT_EQ(Modal::MessagesShown(), QStringList{GetText(408)});
}

TEST(PrintRun, AnErrorEndsTheRunCleanly)
{
    // The data file fails before the job starts, the output file when it starts.
    for (const bool dataMissing : {true, false}) {
        SCOPED_TRACE(dataMissing);
        PrintRun run;
        run.dir.Write(QStringLiteral("data.csv"), "Ada\r\n");
        // A plain file stands where the output path needs a folder, so creating plain/sheet.pdf
        // fails with ENOTDIR.
        run.dir.Write(QStringLiteral("plain"), "a file, no folder");
        MergeFileName = run.dir.Path(dataMissing ? QStringLiteral("missing.csv") : QStringLiteral("data.csv"));
        if (!dataMissing)
            run.pdf = run.dir.Path(QStringLiteral("plain/sheet.pdf"));
        run.Text(QStringLiteral("<Name>"), true);
        if (dataMissing) {
            // A missing data file ends the run with an exception that passes through Print, so no
            // message is scripted. A failing output file is reported in a message and Print
            // returns normally.
            EXPECT_ANY_THROW(run.Print(1, 1, {}, {}));
        } else {
            // The file and what the system said of it.
            run.Print(1, 1, {}, {cmdOK});
            EXPECT_EQ(Modal::MessagesShown(),
                      QStringList{FormatMessage(415, run.pdf) + u' ' + QString::fromLocal8Bit(std::strerror(ENOTDIR))});
        }
        // Both ways out, by exception and by message, have to reach the same end state.
        EXPECT_FALSE(Printing);
        EXPECT_EQ(FieldNameList, nullptr);
        EXPECT_EQ(PrinterCanvas, nullptr);
        EXPECT_FALSE(Printer().Printing());
        EXPECT_FALSE(QFileInfo::exists(run.pdf)); // an aborted job leaves no file
    }
}

TEST(PrintRun, MergeReadsTheDataFileAsItIsNow)
{
    PrintRun run;
    const QString data = QStringLiteral("data.csv");
    run.dir.Write(data, "Name\r\nAda\r\n");
    MergeFileName = run.dir.Path(data);
    MergeHeaderLine = true;
    run.Text(QStringLiteral("<Name>"), true);
    run.Print(1, 1);
    run.ExpectWords({{1, QStringLiteral("Ada"), 1}});

    // Another name and one record more: data kept from the first run would show as Ada or as a
    // single label.
    run.dir.Write(data, "Name\r\nBob\r\nCy\r\n");
    run.Print(1, 1, {}, {cmdYes, cmdOK}); // replacing the file of the last run
    run.ExpectWords({{1, QStringLiteral("Bob"), 1}, {1, QStringLiteral("Cy"), 2}});

    // Gone: the reader's error, and nothing printed from what was read before.
    QFile::remove(run.dir.Path(data));
    const QByteArray before = run.dir.Read(QStringLiteral("sheet.pdf"));
    // The answers are empty although sheet.pdf exists, because the data file is read before the
    // question about replacing the output.
    EXPECT_THROW(run.Print(1, 1, {}, {}), EStreamError);
    EXPECT_EQ(run.dir.Read(QStringLiteral("sheet.pdf")), before);
    EXPECT_FALSE(Printing);
}

TEST(PrintRun, BlankLinesOfTheDataTakeNoPosition)
{
    PrintRun run;
    // The blank line at the top must not be taken for the header, and a line of spaces counts as
    // blank. That leaves Name as the header and two records, at positions 1 and 2.
    run.dir.Write(QStringLiteral("data.csv"), "\r\nName\r\n\r\nAda\r\n  \r\n\r\nBob\r\n\r\n");
    MergeFileName = run.dir.Path(QStringLiteral("data.csv"));
    MergeHeaderLine = true;
    run.Text(QStringLiteral("<Name>"), true);
    run.Print(1, 1);
    run.ExpectWords({{1, QStringLiteral("Ada"), 1}, {1, QStringLiteral("Bob"), 2}});
}

TEST(PrintRun, AMergePrintWithoutRecordsPrintsNothing)
{
    const struct
    {
        const char *what;
        const char *data; // nullptr: no file named
        bool header;
    } cases[] = {
        {"no data file", nullptr, false},
        {"an empty file", "", false},
        {"blank lines only", "\r\n  \r\n\r\n", false},
        {"the header line only", "Name\r\n\r\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PrintRun run;
        if (c.data) {
            run.dir.Write(QStringLiteral("data.csv"), c.data);
            MergeFileName = run.dir.Path(QStringLiteral("data.csv"));
        }
        MergeFieldNames = QStringLiteral("Name");
        MergeHeaderLine = c.header;
        run.Text(QStringLiteral("<Name>"), true);
        // The default cmdOK answers the message that nothing was found to print; a message naming
        // a written file would show up as a second entry.
        run.Print(1, 1);
        // Without a file name there is nothing to put into the text, so that case has a message of
        // its own.
        EXPECT_EQ(Modal::MessagesShown(), QStringList{c.data ? FormatMessage(411, MergeFileName) : GetText(409)});
        EXPECT_FALSE(QFileInfo::exists(run.pdf));
        EXPECT_EQ(FieldNameList, nullptr);
        EXPECT_FALSE(Printing);
    }
}

TEST(PrintRun, LabelsPastThePaperAreAskedAbout)
{
    // A4 is 210 x 297 mm; the sheet's labels are 60 x 30 mm, 5 mm apart across, 2 mm down,
    // unless a case sets them up otherwise.
    const struct
    {
        const char *what;
        long double left, top;
        uint16_t across, down;
        bool asked;
        // The defaults are the usual sheet, so a case names these four only when it differs from
        // it.
        long double width = 60, height = 30, hspace = 5, vspace = 2;
    } cases[] = {
        {"the sheet as it is", 5, 10, 3, 8, false},
        {"right to the edge", 20, 10, 3, 8, false},             // 20 + 2 x 65 + 60 = 210
        {"half a millimetre past the right", 20.5, 10, 3, 8, true},
        {"one label too many across", 5, 10, 4, 8, true},
        {"down to the edge", 5, 43, 3, 8, false},               // 43 + 7 x 32 + 30 = 297
        {"two labels too many down", 5, 10, 3, 10, true},
        {"a margin before the paper", -1, 10, 3, 8, true},
        {"a margin above the paper", 5, -0.5L, 3, 8, true},
        // The last column is printed at 158 mm, ending half a millimetre past
        // the paper: only the rounding of the offsets, the sheet itself fits.
        {"4 x 52.5 mm across A4", 0, 0, 4, 1, false, 52.5L, 30, 0, 0},
        {"14 x 21.2 mm down A4", 0, 0, 1, 14, false, 60, 21.2L, 0, 0},
        // Rounded down, the last column would end inside the paper.
        {"4 x 52.4 mm from 0.5 mm", 0.5L, 0, 4, 1, true, 52.4L, 30, 0, 0},
        {"4 x 52.5 mm from 0.5 mm", 0.5L, 0, 4, 1, true, 52.5L, 30, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both answers are tried when the question comes up; a case without the question leaves
        // the loop after one pass, since the answer would go unused.
        for (int answer : {cmdNo, cmdYes}) {
            PrintRun run;
            // The case's measures replace those the constructor has just set.
            LeftMargen = c.left;
            TopMargen = c.top;
            HNumber = c.across;
            VNumber = c.down;
            Lwidth = c.width;
            LHeight = c.height;
            HorizonSpace = c.hspace;
            VerticalSpace = c.vspace;
            run.Text(QStringLiteral("x"));
            // The whole sheet is measured, not just the labels printed: only positions 1 and 2 are
            // used, yet a fourth column ending at 5 + 3 x 65 + 60 = 260 mm is asked about.
            const bool printed = !c.asked || answer == cmdYes;
            // Answers are used up in the order the messages appear: the question about the paper
            // first, then the file written.
            QList<int> answers;
            if (c.asked)
                answers.append(answer);
            if (printed)
                answers.append(cmdOK);
            run.Print(2, 1, {}, answers);
            QStringList shown;
            if (c.asked)
                shown.append(GetText(412));
            if (printed)
                shown.append(run.Written());
            EXPECT_EQ(Modal::MessagesShown(), shown);
            EXPECT_EQ(QFileInfo::exists(run.pdf), printed);
            if (!c.asked)
                break;
        }
    }
}

TEST(PrintRun, AnExistingPdfIsReplacedOnlyWhenTheUserSaysSo)
{
    PrintRun run;
    run.Text(QStringLiteral("New"));
    run.dir.Write(QStringLiteral("sheet.pdf"), "older");
    const QString question = FormatMessage(413, run.pdf);

    // Refusing must end the run without a second message and leave the old bytes in place.
    run.Print(1, 1, {}, {cmdNo});
    EXPECT_EQ(Modal::MessagesShown(), QStringList{question});
    EXPECT_EQ(run.dir.Read(QStringLiteral("sheet.pdf")), QByteArray("older"));

    // Forgets the first run's messages, so that the next comparison sees only those of the second.
    Modal::Reset();
    run.Print(1, 1, {}, {cmdYes, cmdOK});
    EXPECT_EQ(Modal::MessagesShown(), (QStringList{question, run.Written()}));
    run.ExpectWords({{1, QStringLiteral("New"), 1}});
}

TEST(PrintRun, SheetPositionsRoundAsTheyShould)
{
    // A 300 dpi printer on A4 with clip limits of 5 mm at the left and bottom.
    TFormCaps form;
    form.Height = 297;
    form.LeftClip = 5;
    form.BottomClip = 5;
    TSheetLayout sheet;
    sheet.LeftMargen = 10;
    sheet.TopMargen = 15;
    sheet.LHeight = 30;
    sheet.HNumber = 4;
    sheet.VNumber = 1;
    // The scales are dots per 100 mm, 1181 for 300 dpi. X is (10 - 5) x 11.81 = 59.05, so 59; Y
    // counts from the bottom: (297 - 15 - 30 - 5) x 11.81 = 2917.07, so 2917.
    const TLabelOrigin first = LabelOrigin(sheet, form, 1, 1181, 1181);
    EXPECT_EQ(first.X, 59);
    EXPECT_EQ(first.Y, 2917);
    // Column offsets are whole millimetres, halves to even: 0, 52, 105, 158.
    sheet.LeftMargen = 0;
    form.LeftClip = 0;
    sheet.Lwidth = 52.5;
    sheet.HorizonSpace = 0;
    // A horizontal scale of 100 makes one dot a millimetre, so X is the rounded offset itself:
    // 52.5 gives 52 and 157.5 gives 158, both to the even neighbour.
    const int expected[] = {0, 52, 105, 158};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LabelOrigin(sheet, form, uint16_t(i + 1), 100, 1181).X, expected[i]) << i;
}

TEST(PrintRun, APdfNotWrittenWholeKeepsTheOlderFileAndSaysWhy)
{
    // Nothing fits, or the file is cut off before its end.
    for (const bool cut : {false, true}) {
        PrintRun run;
        run.Text(QStringLiteral("Copy"));
        FullDisk disk(run.dir.Path(QStringLiteral("disk")));
        run.pdf = disk.Path(QStringLiteral("sheet.pdf"));
        disk.Write(QStringLiteral("sheet.pdf"), "older");
        QString cause;
        {
            // Optional because only one case limits the file size. The inner block ends the limit
            // before the checks below.
            std::optional<LimitFileSize> limit;
            if (cut) {
                limit.emplace(3000);
                cause = QString::fromLocal8Bit(std::strerror(EFBIG));
            } else {
                disk.Fill();
                cause = disk.Cause();
            }
            // The user agrees to the replacement first, so the failure comes while the new file is
            // being written; the second answer closes the message that gives its cause.
            run.Print(24, 1, {}, {cmdYes, cmdOK});
            disk.Free();
        }
        EXPECT_EQ(Modal::MessagesShown(), (QStringList{FormatMessage(413, run.pdf), FormatMessage(415, run.pdf) + u' ' + cause}))
            << cut;
        EXPECT_EQ(disk.Read(QStringLiteral("sheet.pdf")), QByteArray("older")) << cut;
        // The older file must be the only one in the folder: no partly written file may stay
        // beside it.
        EXPECT_EQ(disk.Files(), QStringList{"sheet.pdf"}) << cut;
        EXPECT_FALSE(Printing);
    }
}

// A data file gone by the time of printing is named in the user's language.
TEST(PrintRun, AMissingDataFileIsToldInTheLanguage)
{
    PrintRun run;
    OtherLanguage language(run.dir);
    MergeFileName = run.dir.Path(QStringLiteral("gone.csv"));
    MergeFieldNames = QStringLiteral("Name");
    run.Text(QStringLiteral("<Name>"), true);
    // Scripted here instead of through Print, because the call has to run inside RunGuarded, which
    // turns the exception into the message answered below.
    Modal::ExpectDialog([](QDialog &d) { static_cast<TForm14 &>(d).BitBtn1->click(); });
    Modal::ExpectMessage(cmdOK);
    RunGuarded([&] { run.form->Button2OnClick(); });
    EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatMessage(3106, MergeFileName)});
    EXPECT_TRUE(Modal::MessagesShown().value(0).startsWith(OtherLanguage::Mark));
    EXPECT_FALSE(QFileInfo::exists(run.pdf));
}

// A message that names a file shows all of its path, however long: the PDF
// asked about and written, and a data file that is gone.
TEST(PrintRun, MessagesNameTheWholePathOfTheirFile)
{
    {
        PrintRun run;
        run.Text(QStringLiteral("New"));
        // Two nested folders, since common file systems limit a single name to 255 bytes; together
        // they take the path past that length.
        const QString folder = QString(150, u'f') + u'/' + QString(150, u'g');
        ASSERT_TRUE(QDir().mkpath(run.dir.Path(folder)));
        run.pdf = run.dir.Path(folder + QStringLiteral("/sheet.pdf"));
        // Makes sure the path is really longer than 255 characters, or the test would prove
        // nothing.
        ASSERT_GT(run.pdf.size(), 255);
        run.dir.Write(folder + QStringLiteral("/sheet.pdf"), "older");
        run.Print(1, 1, {}, {cmdYes, cmdOK});
        const QStringList shown = Modal::MessagesShown();
        ASSERT_EQ(shown.size(), 2);
        for (const QString &message : shown)
            EXPECT_TRUE(message.contains(u'"' + run.pdf + u'"')) << message.toStdString();
    }
    {
        PrintRun run;
        // 250 letters and ".csv" make 254 characters, just within the usual limit for one name,
        // and the folder in front takes the path beyond 255.
        MergeFileName = run.dir.Path(QString(250, u'g') + QStringLiteral(".csv"));
        MergeFieldNames = QStringLiteral("Name");
        run.Text(QStringLiteral("<Name>"), true);
        Modal::ExpectDialog([](QDialog &d) { static_cast<TForm14 &>(d).BitBtn1->click(); });
        Modal::ExpectMessage(cmdOK);
        RunGuarded([&] { run.form->Button2OnClick(); });
        ASSERT_EQ(Modal::MessagesShown().size(), 1);
        EXPECT_TRUE(Modal::MessagesShown()[0].endsWith(MergeFileName)) << Modal::MessagesShown()[0].toStdString();
    }
}
