#include "test_support.h"

#include "core/language.h"
#include "printing/data_fields_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

namespace {

class DataFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.CopyLanguage();
        LoadLanguage();
    }

    // Every file gets a name of its own: the merge reader keeps a file loaded
    // for as long as the same name is opened.
    QString DataFile(const QByteArray &bytes)
    {
        const QString name = QStringLiteral("data%1.csv").arg(++files);
        dir.Write(name, bytes);
        return dir.Path(name);
    }

    // Runs the dialog on the three values; Body drives it and closes it.
    int Run(TForm15 &dlg, const QString &file, const QString &names, bool header,
            const std::function<void(TForm15 &)> &body)
    {
        dlg.MergeFileName = file;
        dlg.MergeFieldNames = names;
        dlg.MergeHeaderLine = header;
        Modal::ExpectDialog([&](QDialog &) { body(dlg); });
        return Modal::Run(dlg);
    }

    static QStringList Column(const TForm15 &d, int column)
    {
        QStringList texts;
        for (int row = 0; row < d.StringGrid1->rowCount(); ++row)
            texts << d.StringGrid1->item(row, column)->text();
        return texts;
    }
    static void Ok(TForm15 &d) { d.OkButton2->click(); }

    ScratchDir dir;
    ModalScript script;
    int files = 0;
};

TEST_F(DataFieldsTest, ShowsTheFieldsOfTheFirstLine)
{
    const QString field = GetText(3203);
    struct Case
    {
        const char *what;
        QByteArray data;
        QString names;
        bool header;
        QStringList shownNames, values;
        QString storedNames; // after OK
    };
    const Case cases[] = {
        {"names from the first line", "Name,Street,City\nSmith,Main Street,Springfield\n", "A;B", true,
         {"Name", "Street", "City"}, {"Name", "Street", "City"}, ""},
        {"names typed, one missing", "Name,Street,City\n", "A;B", false,
         {"A", "B", field + "3"}, {"Name", "Street", "City"}, "A;B;" + field + "3"},
        {"more names than fields", "x,y\n", "A;B;C;D", false, {"A", "B"}, {"x", "y"}, "A;B"},
        {"an empty name keeps its place", "x,y,z\n", ";B;;D", false,
         {field + "1", "B", field + "3"}, {"x", "y", "z"}, field + "1;B;" + field + "3"},
        {"empty data file", "", "A;B", false, {}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TForm15 dlg;
        EXPECT_EQ(Run(dlg, DataFile(c.data), c.names, c.header,
                      [&](TForm15 &d) {
                          EXPECT_EQ(d.CheckBox1->isChecked(), c.header);
                          EXPECT_EQ(Column(d, 2), c.shownNames);
                          EXPECT_EQ(Column(d, 1), c.values);
                          QStringList numbers;
                          for (int i = 1; i <= c.values.size(); ++i)
                              numbers << QString::number(i);
                          EXPECT_EQ(Column(d, 0), numbers);
                          Ok(d);
                      }),
                  cmdOK);
        EXPECT_EQ(dlg.MergeFieldNames, c.storedNames);
        EXPECT_EQ(dlg.MergeHeaderLine, c.header);
    }
}

TEST_F(DataFieldsTest, TypedNamesKeepTheirFields)
{
    const QString file = DataFile("x,y,z\n");
    struct Case
    {
        QStringList typed; // the name column as left by the user
        QString stored;
    };
    const Case cases[] = {
        {{"", "B", "C"}, ";B;C"}, // not "B;C", which would name the first field B
        {{"A", "", ""}, "A;;"},
        {{"", "", ""}, ";;"},
        {{"Last;First", "B", "C"}, "LastFirst;B;C"}, // a ";" would split the name in two
        {{QString(300, u'n'), "B", "C"}, QString(255, u'n')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        TForm15 dlg;
        Run(dlg, file, "", false, [&](TForm15 &d) {
            for (int row = 0; row < 3; ++row)
                d.StringGrid1->item(row, 2)->setText(c.typed[row]);
            Ok(d);
        });
        EXPECT_EQ(dlg.MergeFieldNames, c.stored);
    }

    // The next dialog shows each name at its field.
    TForm15 next;
    Run(next, file, ";B;C", false, [&](TForm15 &d) {
        EXPECT_EQ(Column(d, 2), (QStringList{GetText(3203) + "1", "B", "C"}));
        d.CancelButton1->click();
    });
}

TEST_F(DataFieldsTest, CheckingTheBoxKeepsTheTypedNames)
{
    TForm15 dlg;
    Run(dlg, DataFile("Name,Street\n"), "A;B", false, [](TForm15 &d) {
        d.StringGrid1->item(0, 2)->setText("Who");
        d.CheckBox1->click();
        EXPECT_EQ(Column(d, 2), (QStringList{"Name", "Street"}));
        EXPECT_EQ(d.MergeFieldNames, "Who;B");
        d.CheckBox1->click();
        EXPECT_EQ(Column(d, 2), (QStringList{"Who", "B"}));
        Ok(d);
    });
    EXPECT_EQ(dlg.MergeFieldNames, "Who;B");
    EXPECT_FALSE(dlg.MergeHeaderLine);
}

TEST_F(DataFieldsTest, OnlyTheNameColumnCanBeEdited)
{
    TForm15 dlg;
    Run(dlg, DataFile("x,y\n"), "", false, [](TForm15 &d) {
        EXPECT_FALSE(d.StringGrid1->item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(d.StringGrid1->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(d.StringGrid1->item(0, 2)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(d.StringGrid1->horizontalHeaderItem(0)->text(), GetText(3203));
        EXPECT_EQ(d.StringGrid1->horizontalHeaderItem(1)->text(), GetText(3204));
        EXPECT_EQ(d.StringGrid1->horizontalHeaderItem(2)->text(), GetText(3205));
        EXPECT_EQ(d.windowTitle(), "Form15");
        d.CancelButton1->click();
    });
}

TEST_F(DataFieldsTest, AFileThatCannotBeReadLeavesTheNames)
{
    // Another file is loaded first: its fields must not show for the missing one.
    TForm15 first;
    Run(first, DataFile("x,y\n"), "", false, [](TForm15 &d) { d.CancelButton1->click(); });

    TForm15 dlg;
    dlg.MergeFileName = dir.Path("missing.csv");
    dlg.MergeFieldNames = "A;B";
    Modal::ExpectDialog([](QDialog &d) {
        auto &f = static_cast<TForm15 &>(d);
        EXPECT_EQ(f.StringGrid1->rowCount(), 0);
        Ok(f);
    });
    Modal::ExpectMessage(cmdOK); // the reader's error, shown while the dialog is set up
    EXPECT_EQ(Modal::Run(dlg), cmdOK);
    EXPECT_EQ(Modal::MessagesShown().size(), 1);
    EXPECT_EQ(dlg.MergeFieldNames, "A;B");
    EXPECT_FALSE(dlg.MergeHeaderLine);
}

TEST_F(DataFieldsTest, ShowsTheFileAsItIsNow)
{
    const QString file = DataFile("Name,City\n");
    TForm15 first;
    Run(first, file, "", true, [](TForm15 &d) {
        EXPECT_EQ(Column(d, 1), (QStringList{"Name", "City"}));
        d.CancelButton1->click();
    });

    // Edited after the last dialog: the next one shows the new first line.
    dir.Write(QFileInfo(file).fileName(), "Who,Where,When\n");
    TForm15 edited;
    Run(edited, file, "", true, [](TForm15 &d) {
        EXPECT_EQ(Column(d, 1), (QStringList{"Who", "Where", "When"}));
        // Gone while the dialog is open: the next fill shows nothing of it.
        QFile::remove(d.MergeFileName);
        Modal::ExpectMessage(cmdOK);
        d.CheckBox1->click();
        EXPECT_EQ(d.StringGrid1->rowCount(), 0);
        Ok(d);
    });
    EXPECT_EQ(Modal::MessagesShown().size(), 1);
    EXPECT_EQ(edited.MergeFieldNames, "");

    TForm15 gone;
    gone.MergeFileName = file;
    Modal::ExpectDialog([](QDialog &d) {
        EXPECT_EQ(static_cast<TForm15 &>(d).StringGrid1->rowCount(), 0);
        d.reject();
    });
    Modal::ExpectMessage(cmdOK); // the reader's error, while the dialog is set up
    Modal::Run(gone);
    EXPECT_EQ(Modal::MessagesShown().size(), 2);
}

TEST_F(DataFieldsTest, AFifoOrDeviceIsRefusedAtOnce)
{
    for (const QString &file : {dir.MakeFifo("fifo.csv"), dir.LinkToZero("zero.csv")}) {
        SCOPED_TRACE(file.toStdString());
        Modal::Reset();
        TForm15 dlg;
        dlg.MergeFileName = file;
        Modal::ExpectDialog([](QDialog &d) {
            auto &f = static_cast<TForm15 &>(d);
            EXPECT_EQ(f.StringGrid1->rowCount(), 0);
            Modal::ExpectMessage(cmdOK); // and again when the box asks for the names
            f.CheckBox1->click();
            Ok(f);
        });
        Modal::ExpectMessage(cmdOK); // the reader's error, while the dialog is set up
        EXPECT_EQ(Modal::Run(dlg), cmdOK);
        EXPECT_EQ(Modal::MessagesShown().size(), 2);
    }
}

} // namespace
