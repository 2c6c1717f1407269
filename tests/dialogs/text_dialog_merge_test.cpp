/*
 * Checks which field names the text dialog offers when the merge data file changes, disappears or
 * is no ordinary file. The helper opens the dialog through the insert command, copies the combo
 * box entries and cancels. Expectations are queued before the command is sent, because the dialog
 * runs inside that call. The merge settings are globals, so the fixture resets them when it goes.
 */
#include "core/settings.h"
#include "dialogs/text_dialog.h"
#include "mainwindow/window_support.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// A document whose merge data file names its fields in its first line.
struct MergeDocument : Window
{
    MergeDocument() { MergeHeaderLine = true; }
    ~MergeDocument()
    {
        MergeFileName.clear();
        MergeHeaderLine = false;
    }
    // The field names the text dialog offers; Messages are the messages expected while it opens.
    QStringList OfferedNames(int messages = 0)
    {
        QStringList names;
        Modal::ExpectDialog([&](QDialog &d) {
            auto &f = static_cast<TForm3 &>(d);
            for (int i = 0; i < f.ComboBox1->count(); ++i)
                names.append(f.ComboBox1->itemText(i));
            f.Button4->click(); // Cancel
        });
        for (int i = 0; i < messages; ++i)
            Modal::ExpectMessage(cmdOK);
        form->SendCommand(cmdInsertText);
        return names;
    }
};

} // namespace

TEST(TextDialogFields, TheListFollowsTheDataFile)
{
    MergeDocument doc;
    doc.dir.Write(QStringLiteral("data.csv"), "Name,City\r\nAda,London\r\n");
    MergeFileName = doc.dir.Path(QStringLiteral("data.csv"));
    EXPECT_EQ(doc.OfferedNames(), (QStringList{"Name", "City"}));

    // The path stays the same, so a list kept from the first opening would still show Name and
    // City here.
    doc.dir.Write(QStringLiteral("data.csv"), "Who,Where,When\r\nAda,London,1843\r\n");
    EXPECT_EQ(doc.OfferedNames(), (QStringList{"Who", "Where", "When"}));

    QFile::remove(MergeFileName);
    EXPECT_EQ(doc.OfferedNames(1), QStringList());
    EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatMessage(1019, MergeFileName)});
}

TEST(TextDialogFields, AFifoOrDeviceIsRefusedAtOnce)
{
    MergeDocument doc;
    // A plain open of a fifo with no writer blocks, so trying to read it would hang the test.
    for (const QString &file : {doc.dir.MakeFifo(QStringLiteral("fifo.csv")), doc.dir.LinkToZero(QStringLiteral("zero.csv"))}) {
        SCOPED_TRACE(file.toStdString());
        // Drops the messages of the previous round; the check below expects exactly one.
        Modal::Reset();
        MergeFileName = file;
        EXPECT_EQ(doc.OfferedNames(1), QStringList());
        EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatMessage(1019, file)});
    }
}
