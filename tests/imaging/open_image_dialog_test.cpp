// The image open dialog, run offscreen through the modal service: the type
// list with and without the library, the files listed by ticked type, the
// preview fitted into its panel, and the file name it returns.
#include "core/language.h"
#include "image_fixtures.h"
#include "imaging/gbm.h"
#include "imaging/open_image_dialog.h"
#include "platform/directory_list.h"
#include "platform/forms.h"
#include "test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <QListWidget>
#include <QPushButton>
#include <sys/stat.h>

namespace {

// A scratch folder with the language file, as the program's data folder.
struct DialogRun
{
    ScratchDir dir;
    ModalScript script;
    // The file has to be in place before LoadLanguage runs, and the texts loaded before a test
    // builds its dialog, since captions and error texts are compared with GetText.
    DialogRun()
    {
        dir.CopyLanguage();
        LanguageFile = DefaultLanguageFile;
        LoadLanguage();
    }
};

// Points the library override at a path that does not exist for as long as the object lives. It
// must be constructed before the dialog, whose ImageLibrary is already settled when its
// constructor returns. The destructor clears the override, so later dialogs find the library
// again.
struct NoLibrary
{
    NoLibrary() { TGBM::ModuleOverride = QStringLiteral("/nonexistent/gbm.so"); }
    ~NoLibrary() { TGBM::ModuleOverride.clear(); }
};

QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The result follows the order of the list, not the order in which the items were ticked.
QStringList Ticked(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            items << list->item(i)->text();
    return items;
}

// Matches the whole text with its case, so "JPG" leaves "JPEG" alone. A text that is not in the
// list changes nothing and reports nothing.
void Tick(QListWidget *list, const QString &text, bool on)
{
    for (QListWidgetItem *item : list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Runs the dialog; Handler drives it while it is shown.
int RunDialog(TOpenImageDialog &d, std::function<void(TOpenImageDialog &)> handler)
{
    // Registered before Run, because the handler is called while Run shows the dialog. The
    // reference to d stays valid, as Run returns within this function.
    Modal::ExpectDialog([&d, handler](QDialog &) { handler(d); });
    return Modal::Run(d);
}

} // namespace

TEST(OpenImageDialog, TypesComeFromTheLibraryWithBmpTicked)
{
    DialogRun run;
    TOpenImageDialog d;
    ASSERT_NE(d.ImageLibrary, nullptr);
    const QStringList types = Items(d.CheckListBox1);
    for (const char *e : {"BMP", "DIB", "PNG", "GIF", "JPG", "JPEG"})
        EXPECT_TRUE(types.contains(QLatin1String(e))) << e;
    EXPECT_EQ(types.first(), QStringLiteral("BMP")); // in the library's order
    EXPECT_EQ(Ticked(d.CheckListBox1), QStringList{QStringLiteral("BMP")});
    EXPECT_EQ(d.CheckListBox1->currentRow(), 0);
    // The dialog is not shown yet, so isVisible() would be false for every child. isVisibleTo asks
    // whether the list would show along with the dialog.
    EXPECT_FALSE(d.CheckListBox1->isVisibleTo(&d));
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("BMP"));
    EXPECT_TRUE(d.Edit1->isReadOnly());

    RunDialog(d, [](TOpenImageDialog &d) {
        EXPECT_EQ(d.windowTitle(), GetText(101000));
        EXPECT_EQ(d.OkButton->text(), GetText(100000));
        EXPECT_EQ(d.CancelButton->text(), GetText(100001));
        // The tests below rely on this starting folder: they write files into run.dir and expect
        // them listed without browsing there first.
        EXPECT_EQ(d.DirectoryListBox1->Directory(), QDir::currentPath());
    });
}

TEST(OpenImageDialog, WithoutTheLibraryTheOnlyTypeIsBmp)
{
    DialogRun run;
    NoLibrary none;
    TOpenImageDialog d;
    EXPECT_EQ(d.ImageLibrary, nullptr);
    EXPECT_EQ(Items(d.CheckListBox1), QStringList{QStringLiteral("BMP")});
    EXPECT_EQ(Ticked(d.CheckListBox1), QStringList{QStringLiteral("BMP")});
    // A missing library is no error to the user: the dialog falls back to BMP without a message.
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
}

TEST(OpenImageDialog, ExtensionListsSplitAtEveryBlank)
{
    // A list with n blanks gives n + 1 parts. Two blanks in a row leave an empty part between
    // them, a blank at the end leaves one after it, and the empty list gives one empty part, not
    // none.
    const struct { const char *list; QStringList items; } cases[] = {
        {"BMP", {"BMP"}},
        {"TIF TIFF", {"TIF", "TIFF"}},
        {"A  B", {"A", "", "B"}},
        {"A B ", {"A", "B", ""}},
        {"", {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TOpenImageDialog::SplitExtensions(QLatin1String(c.list)), c.items) << c.list;
}

TEST(OpenImageDialog, FilesAreListedByTheTickedTypes)
{
    DialogRun run;
    // Listing goes by name alone, so the content need not be a picture. The names try either case
    // of the extension, a hidden file, no extension, an empty one ("g."), and a type that is not
    // the last extension ("e.bmp.txt").
    for (const char *name : {"a.bmp", "B.BMP", "c.png", "d.Png", ".hidden.bmp", "noext", "e.bmp.txt", "f.gif", "g."})
        run.dir.Write(QLatin1String(name), "x");
    // The folder and the pipe below have matching names but are not regular files, so neither may
    // appear in the list.
    QDir().mkdir(run.dir.Path(QStringLiteral("folder.bmp")));
    QDir().mkdir(run.dir.Path(QStringLiteral("sub")));
    ASSERT_EQ(mkfifo(QFile::encodeName(run.dir.Path(QStringLiteral("pipe.bmp"))).constData(), 0600), 0);
    TOpenImageDialog d;
    RunDialog(d, [&](TOpenImageDialog &d) {
        // The order ignores case: by character code "B.BMP" would come before "a.bmp".
        EXPECT_EQ(Items(d.ListBox1), (QStringList{"a.bmp", "B.BMP"}));

        // The drop-down button opens the type list; pressing it again applies it.
        d.SpeedButton1->click();
        EXPECT_TRUE(d.CheckListBox1->isVisible());
        Tick(d.CheckListBox1, QStringLiteral("PNG"), true);
        Tick(d.CheckListBox1, QStringLiteral("GIF"), true);
        d.SpeedButton1->click();
        EXPECT_FALSE(d.CheckListBox1->isVisible());
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("BMP;GIF;PNG")); // in list order
        EXPECT_EQ(Items(d.ListBox1), (QStringList{"a.bmp", "B.BMP", "c.png", "d.Png", "f.gif"}));

        // No type ticked: the text says BMP, but no file is listed.
        d.SpeedButton1->click();
        // Ticked returns a copy of the texts, so unticking items does not disturb the loop.
        for (const QString &t : Ticked(d.CheckListBox1))
            Tick(d.CheckListBox1, t, false);
        d.SpeedButton1->click();
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("BMP"));
        EXPECT_TRUE(Items(d.ListBox1).isEmpty());
    });
}

TEST(OpenImageDialog, LeavingTheTypeListAppliesIt)
{
    DialogRun run;
    ASSERT_TRUE(TestPicture().save(run.dir.Path(QStringLiteral("c.png")), "PNG"));
    TOpenImageDialog d;
    RunDialog(d, [&](TOpenImageDialog &d) {
        // A widget has the keyboard focus only in the active window. Without this the type list
        // would not get it, and could not lose it below.
        QApplication::setActiveWindow(&d);
        d.SpeedButton1->click();
        // A failed ASSERT returns from the handler only, not from the test.
        ASSERT_TRUE(d.CheckListBox1->hasFocus());
        Tick(d.CheckListBox1, QStringLiteral("PNG"), true);
        // Moving the focus away is the only thing that applies the ticks here; the button is not
        // pressed a second time.
        d.ListBox1->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(d.CheckListBox1->isVisible());
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("BMP;PNG"));
        EXPECT_EQ(Items(d.ListBox1), QStringList{QStringLiteral("c.png")});
        // The file list, taking the focus, focuses its first file.
        EXPECT_EQ(d.FileName, run.dir.Path(QStringLiteral("c.png")));
    });
}

TEST(OpenImageDialog, ThePreviewIsFittedAndCentredInThePanel)
{
    DialogRun run;
    QImage wide(1000, 100, QImage::Format_RGB32);
    wide.fill(qRgb(0, 0, 255));
    run.dir.Write(QStringLiteral("wide.bmp"), MakeBmp({40, 24}, wide));
    run.dir.Write(QStringLiteral("small.bmp"), MakeBmp({12, 24}, TestPicture()));
    TOpenImageDialog d;
    // Gives the left edge, the gap below the picture, the width and the height. QRect::bottom() is
    // the last row inside the rectangle, top + height - 1, hence the extra 1.
    auto place = [&] {
        const QRect g = d.Image1->geometry();
        return QList<int>{g.left(), d.Panel1->height() - g.bottom() - 1, g.width(), g.height()};
    };
    const int result = RunDialog(d, [&](TOpenImageDialog &d) {
        EXPECT_EQ((QList<int>{d.Panel1->width(), d.Panel1->height()}), (QList<int>{268, 184}));
        EXPECT_EQ(place(), (QList<int>{123, 64, 50, 50})); // before any file
        d.ListBox1->setCurrentRow(Items(d.ListBox1).indexOf(QStringLiteral("wide.bmp")));
        // 1000 x 100 at a width of 263 is 26.3 high, cut to 26. The panel's remaining 184 - 26 =
        // 158 rows are halved, 79 above and 79 below.
        EXPECT_EQ(place(), (QList<int>{3, 79, 263, 26}));
        EXPECT_EQ(d.FileName, run.dir.Path(QStringLiteral("wide.bmp")));
        // Small pictures are enlarged: 3 x 2 in 263 x 179 is limited by its width.
        d.ListBox1->setCurrentRow(Items(d.ListBox1).indexOf(QStringLiteral("small.bmp")));
        // 263 * 2 / 3 gives a height of 175, which fits into 179, while the full height would need
        // a width of 268. Of the 9 rows left, 4 are above and 5 below.
        EXPECT_EQ(place(), (QList<int>{3, 5, 263, 175}));
        // The mask drops the alpha byte. Red also shows that the blue picture before it was
        // replaced.
        EXPECT_EQ(d.Image1->pixmap().toImage().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
        d.OkButton->click();
    });
    EXPECT_EQ(result, cmdOK);
    EXPECT_EQ(d.FileName, run.dir.Path(QStringLiteral("small.bmp")));
}

// Browsing onto a file that cannot be read clears the picture and says why
// in the preview, naming the file, without a message box: a broken file
// does not look good, and the arrow keys are not stopped at every step.
TEST(OpenImageDialog, UnreadableFilesSayWhyInThePreview)
{
    DialogRun run;
    run.dir.Write(QStringLiteral("good.bmp"), MakeBmp({40, 24}, TestPicture()));
    run.dir.Write(QStringLiteral("junk.bmp"), "BM not really");
    const QString junk = run.dir.Path(QStringLiteral("junk.bmp"));
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library);
        // Declared before the dialog, so it is destroyed after it, and at the end of each round
        // the override is cleared.
        std::optional<NoLibrary> none;
        if (!library)
            none.emplace();
        Modal::Reset();
        TOpenImageDialog d;
        RunDialog(d, [&](TOpenImageDialog &d) {
            d.ListBox1->setCurrentRow(0); // good.bmp
            // Makes sure there was a picture, so that the null pixmap below means it was cleared,
            // not that nothing was ever loaded.
            ASSERT_FALSE(d.Image1->pixmap().isNull());
            d.ListBox1->setCurrentRow(1); // junk.bmp
            EXPECT_TRUE(Modal::MessagesShown().isEmpty());
            EXPECT_TRUE(d.Image1Bitmap.Empty());
            EXPECT_TRUE(d.Image1->pixmap().isNull());
            // The reason comes from the library when it is loaded, otherwise from the language
            // file.
            const QString why = library ? TGBM::LibraryErrorText(GBM_ERR_BAD_MAGIC) : GetText(10001);
            EXPECT_EQ(d.Image1->text(), why + u" : "_qs + junk);
            EXPECT_TRUE(d.Image1->isVisibleTo(d.Panel1));
            // The name follows the focused row even when the file cannot be read, so a set
            // FileName does not mean a readable picture.
            EXPECT_EQ(d.FileName, junk);
            // Back on a good file, its picture and no text.
            d.ListBox1->setCurrentRow(0);
            EXPECT_TRUE(d.Image1->text().isEmpty());
            EXPECT_FALSE(d.Image1->pixmap().isNull());
        });
    }
}

TEST(OpenImageDialog, APictureOverThePixelLimitIsTooLargeInThePreview)
{
    DialogRun run;
    // 8193 x 8192 is 67117056 pixels, one column more than the 67108864 of 8192 x 8192.
    run.dir.Write(QStringLiteral("over.bmp"), BmpSaying(8193, 8192));
    const QString over = run.dir.Path(QStringLiteral("over.bmp"));
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library);
        std::optional<NoLibrary> none;
        if (!library)
            none.emplace();
        TOpenImageDialog d;
        RunDialog(d, [&](TOpenImageDialog &d) {
            d.ListBox1->setCurrentRow(0);
            const QString why = library ? TGBM::LibraryErrorText(GBM_ERR_BAD_SIZE) : GetText(10004);
            EXPECT_EQ(d.Image1->text(), why + u" : "_qs + over);
            EXPECT_TRUE(d.Image1Bitmap.Empty());
        });
    }
}

TEST(OpenImageDialog, TheFileNameIsTheLastFocusedOne)
{
    DialogRun run;
    run.dir.Write(QStringLiteral("a.bmp"), MakeBmp({40, 24}, TestPicture()));
    QDir().mkdir(run.dir.Path(QStringLiteral("sub")));
    {
        TOpenImageDialog d;
        EXPECT_EQ(RunDialog(d, [](TOpenImageDialog &d) { d.OkButton->click(); }), cmdOK);
        // cmdOK alone does not mean that a file was chosen: a.bmp was listed, but its row never
        // became current.
        EXPECT_TRUE(d.FileName.isEmpty()); // OK before any file was focused
    }
    TOpenImageDialog d;
    const int result = RunDialog(d, [&](TOpenImageDialog &d) {
        d.ListBox1->setCurrentRow(0);
        // Into the folder "sub" through the directory list: the name stays.
        QListWidgetItem *sub = d.DirectoryListBox1->findItems(QStringLiteral("sub"), Qt::MatchEndsWith).value(0);
        ASSERT_NE(sub, nullptr);
        // Emits the list's own signal in place of a double click or the Enter key.
        emit d.DirectoryListBox1->itemActivated(sub);
        EXPECT_EQ(d.DirectoryListBox1->Directory(), run.dir.Path(QStringLiteral("sub")));
        EXPECT_TRUE(Items(d.ListBox1).isEmpty());
        d.CancelButton->click();
    });
    EXPECT_EQ(result, cmdCancel);
    // Neither changing the folder nor cancelling clears the name, so only the result tells a
    // cancelled dialog from an accepted one.
    EXPECT_EQ(d.FileName, run.dir.Path(QStringLiteral("a.bmp")));
}
