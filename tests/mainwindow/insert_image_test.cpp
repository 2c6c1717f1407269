// Inserting a picture from the Insert menu through the image open dialog,
// and pictures in design files and on the clipboard.
#include "core/settings.h"
#include "imaging/gbm.h"
#include "imaging/image_fixtures.h"
#include "imaging/open_image_dialog.h"
#include "objects/bitmap_object.h"
#include "platform/bitmap.h"
#include "window_support.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

// LeaveImages is a global that outlives a test. The value found at construction is saved and put
// back on destruction, so a test may set it halfway without affecting the next one.
struct ImageWindow : Window
{
    bool leave = LeaveImages;
    ImageWindow() { LeaveImages = false; }
    ~ImageWindow() { LeaveImages = leave; }
};

// Queues the dialog's run: focus the file (none: focus nothing), then press the button.
void ExpectImageDialog(const QString &file, bool ok = true)
{
    // The handler runs later, when the dialog opens, so file and ok are captured by value. A
    // failing ASSERT leaves only the handler, before a button is pressed.
    Modal::ExpectDialog([file, ok](QDialog &dialog) {
        auto *d = qobject_cast<TOpenImageDialog *>(&dialog);
        ASSERT_NE(d, nullptr);
        if (!file.isEmpty()) {
            // One exact match is required, because first() below needs a non-empty list.
            const QList<QListWidgetItem *> found = d->ListBox1->findItems(file, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << file.toStdString();
            d->ListBox1->setCurrentItem(found.first());
        }
        (ok ? d->OkButton : d->CancelButton)->click();
    });
}

TBitmapCtrlObject *Picture(TForm1 &f, int i = 0)
{
    // The index and TypeCode are checked before the cast, so a short layout or an object of
    // another kind gives nullptr and callers can ASSERT on it.
    return f.CurrentLayout().size() > i && f.CurrentLayout()[i]->TypeCode == tcBitmap
               ? static_cast<TBitmapCtrlObject *>(f.CurrentLayout()[i])
               : nullptr;
}

} // namespace

TEST(InsertImage, TheInsertMenuPlacesThePictureChosen)
{
    ImageWindow w;
    w.dir.Write(QStringLiteral("logo.bmp"), MakeBmp({12, 24}, TestPicture()));
    ExpectImageDialog(QStringLiteral("logo.bmp"));
    w.form->MenuEntry(QStringLiteral("MenuItem9"))->trigger();
    TBitmapCtrlObject *o = Picture(*w.form);
    ASSERT_NE(o, nullptr);
    // The dialog is given the bare name, but the object keeps the full path.
    EXPECT_EQ(o->FileName, w.dir.Path(QStringLiteral("logo.bmp")));
    EXPECT_EQ(o->Bitmap->Width(), 3);
    // The inserted picture is also the selected object, which later commands rely on.
    EXPECT_EQ(w.form->LockObject, o);
    EXPECT_TRUE(Modified);
    const QList<QAction *> entries = OpenedEntries(w.form->SubMenu(QStringLiteral("MenuItem7")));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->text(), GetText(10002) + QStringLiteral(" : ") + o->FileName);
    // The object properties command shows no dialog for a picture.
    Modified = false;
    w.form->MenuEntry(QStringLiteral("MenuItem3"))->trigger();
    EXPECT_TRUE(Modified);
}

TEST(InsertImage, CancelOrNoFileChosenPlacesNothing)
{
    ImageWindow w;
    w.dir.Write(QStringLiteral("logo.bmp"), MakeBmp({12, 24}, TestPicture()));
    // The file is focused here too, so it is the Cancel button alone that prevents the insertion.
    ExpectImageDialog(QStringLiteral("logo.bmp"), false);
    w.form->SendCommand(cmdInsertBitmap);
    // The opposite case: OK is pressed without the test having focused a file.
    ExpectImageDialog(QString());
    w.form->SendCommand(cmdInsertBitmap);
    EXPECT_TRUE(w.form->CurrentLayout().isEmpty());
    EXPECT_FALSE(Modified);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
}

TEST(InsertImage, DesignFilesKeepPicturesEmbeddedOrByName)
{
    ImageWindow w;
    const QString logo = w.dir.Path(QStringLiteral("logo.bmp"));
    w.dir.Write(QStringLiteral("logo.bmp"), MakeBmp({16, 8}, TestIndexed(8)));
    ExpectImageDialog(QStringLiteral("logo.bmp"));
    w.form->SendCommand(cmdInsertBitmap);
    const QString embedded = w.dir.Path(QStringLiteral("embedded.lab"));
    w.form->WriteDocument(embedded);
    // The option is read when a document is written. The same layout is therefore saved twice,
    // first with the picture's data inside, then with its name only.
    LeaveImages = true;
    const QString byName = w.dir.Path(QStringLiteral("byname.lab"));
    w.form->WriteDocument(byName);
    // The margin of 1000 bytes is far more than the differing document names could account for.
    EXPECT_GT(QFileInfo(embedded).size(), QFileInfo(byName).size() + 1000);

    // The picture's file gone: the embedded copy still opens, silently.
    QFile::remove(logo);
    w.form->OpenLabelFile(embedded);
    ASSERT_NE(Picture(*w.form), nullptr);
    // The flag comes back from the document, as the picture file no longer exists at this point.
    EXPECT_TRUE(Picture(*w.form)->Embedded);
    EXPECT_EQ(Picture(*w.form)->Bitmap->Width(), 5);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());

    // By name, the object stays, empty, after the library's message; the
    // document is read to its end.
    Modal::ExpectMessage(cmdOK);
    // The answer is queued beforehand because the message appears while the document is being
    // opened.
    w.form->OpenLabelFile(byName);
    ASSERT_NE(Picture(*w.form), nullptr);
    EXPECT_TRUE(Picture(*w.form)->Bitmap->Empty());
    EXPECT_EQ(Modal::MessagesShown(), QStringList{TGBM::LibraryErrorText(GBM_ERR_READ) + QStringLiteral(" : ") + Picture(*w.form)->FileName});
    // A missing picture does not fail the whole read: the window takes the document's name, unlike
    // with a wrong byte count.
    EXPECT_EQ(w.form->FileName, byName);
}

TEST(InsertImage, AWrongByteCountFailsTheRead)
{
    ImageWindow w;
    w.dir.Write(QStringLiteral("logo.bmp"), MakeBmp({40, 24}, TestPicture()));
    ExpectImageDialog(QStringLiteral("logo.bmp"));
    w.form->SendCommand(cmdInsertBitmap);
    const QString name = w.dir.Path(QStringLiteral("doc.lab"));
    w.form->WriteDocument(name);
    QByteArray data = w.dir.Read(QStringLiteral("doc.lab"));
    // The count stands behind the picture's file name line.
    const qsizetype at = data.indexOf("logo.bmp\r\n") + qsizetype(strlen("logo.bmp\r\n"));
    // A negative count, one that must exceed the bytes left since it equals the whole file's size,
    // and the largest possible value.
    for (const int32_t n : {-5, int32_t(data.size()), INT32_MAX}) {
        // Each round patches a fresh copy. The four bytes go in lowest first, so -5, which is
        // 0xFFFFFFFB unsigned, becomes FB FF FF FF.
        QByteArray bad = data;
        for (int i = 0; i < 4; ++i)
            bad[at + i] = char((uint32_t(n) >> (8 * i)) & 0xFF);
        w.dir.Write(QStringLiteral("bad.lab"), bad);
        Modal::ExpectMessage(cmdOK);
        w.form->OpenLabelFile(w.dir.Path(QStringLiteral("bad.lab")));
        EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatText(403, w.dir.Path(QStringLiteral("bad.lab")))}) << n;
        EXPECT_TRUE(w.form->FileName.isEmpty());
        // Each round compares the list with exactly one message, so the previous round's message
        // has to be cleared.
        Modal::Reset();
    }
}

TEST(InsertImage, PicturesGoThroughTheClipboard)
{
    ImageWindow w;
    w.dir.Write(QStringLiteral("logo.bmp"), MakeBmp({40, 24}, TestPicture()));
    ExpectImageDialog(QStringLiteral("logo.bmp"));
    w.form->SendCommand(cmdInsertBitmap);
    // Copy needs no selection step, because inserting left the picture selected.
    w.form->SendCommand(cmdCopy);
    w.form->SendCommand(cmdPaste);
    ASSERT_NE(Picture(*w.form, 1), nullptr);
    // The pasted picture carries its own data, whatever file the first one was loaded from.
    EXPECT_TRUE(Picture(*w.form, 1)->Embedded);
    EXPECT_EQ(Picture(*w.form, 1)->Bitmap->Image(), Picture(*w.form, 0)->Bitmap->Image());
    EXPECT_EQ(OpenedEntries(w.form->SubMenu(QStringLiteral("MenuItem7"))).size(), 2);
}
