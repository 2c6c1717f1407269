/*
 * Saves and reopens label designs, feeds the reader old, cut, altered and unusual files, and
 * checks what saving, the file dialogs and closing do when something goes wrong. The tests work on
 * a fresh Window, mostly filled by BuildDocument, and compare Describe snapshots or raw file bytes
 * from before and after. The merge settings and Modified are globals beside the form, so a test
 * sets them before the command under test and often clears them at its end. Answers for message
 * boxes and file dialogs are queued through Modal before the command that raises them, and
 * MessagesShown is read afterwards.
 */
#include "core/settings.h"
#include "mainwindow/object_menu_item.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "platform/retained_panel.h"
#include "platform/tab_set.h"
#include "window_support.h"
#include "../objects/objects_support.h"

#include <QAction>
#include <QFileDialog>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>

namespace {

// A document of two labels with texts, flags, colours and titles.
void BuildDocument(TForm1 &f)
{
    // These three are globals, not fields of the form, so they outlast the Window unless something
    // clears them.
    MergeFileName = QStringLiteral("data.csv");
    MergeFieldNames = QStringLiteral("Name;City");
    MergeHeaderLine = true;
    Tlabeldata *first = f.CurrentLabel;
    first->TITLE = QStringLiteral("Front");
    // The tab caption and TITLE are stored separately. Both are set because Describe prints both,
    // and opening a file gives the caption the title's text.
    f.TabSet1->setTabText(0, first->TITLE);
    first->FLAGS = lfFilled | lfPrintFrame;
    first->FILLCOLOR = 0xFF0000;
    AddText(f, QStringLiteral("one"), 100);
    // Describe does not print IsField, so a flag lost on reading shows up only in the round trip's
    // comparison of bytes.
    AddText(f, QStringLiteral("two"), 200)->IsField = true;
    // What follows counts on ADDTAB making the new label current: the background flag and the
    // third text belong to label two, which keeps its default title.
    f.ADDTAB();
    f.CurrentLabel->FLAGS = lfBackground;
    AddText(f, QStringLiteral("three"), 300);
}

// Flattens the document into text lines so that two states compare with one EXPECT_EQ. A label
// gives its caption, title, flags and colour in decimal, so 0xFF0000 appears as 16711680; its
// objects follow as indented lines in layout order, so a changed order counts as a difference.
QStringList Describe(TForm1 &f)
{
    QStringList d;
    for (int i = 0; i < f.TabSet1->count(); ++i) {
        auto *l = static_cast<Tlabeldata *>(f.TabSet1->Object(i));
        d << QStringLiteral("%1 %2 %3 %4").arg(f.TabSet1->tabText(i), l->TITLE).arg(l->FLAGS).arg(l->FILLCOLOR);
        // The cast in this loop is unchecked, so Describe may be used only on documents whose
        // objects are all texts, as BuildDocument makes them.
        for (TCtrlObject *o : l->LAYOUT)
            d << QStringLiteral("  %1 %2").arg(static_cast<TTextCtrlObject *>(o)->Text).arg(o->X);
    }
    return d;
}

} // namespace

// The document is saved, reopened and saved again without edits. The second file must equal the
// first byte for byte, which also covers stored values that Describe leaves out.
TEST(DesignFile, RoundTripGivesTheSameDocumentAndBytes)
{
    Window w;
    BuildDocument(*w.form);
    const QStringList before = Describe(*w.form);
    const QString name = w.dir.Path(QStringLiteral("doc.lab"));
    // With a name already set, MenuItem24OnClick saves there without a dialog, so no answer is
    // queued in this test.
    w.form->SetFileName(name);
    Modified = true;
    w.form->MenuItem24OnClick();
    EXPECT_FALSE(Modified);
    const QByteArray saved = w.dir.Read(QStringLiteral("doc.lab"));

    // Emptied so that finding data.csv again below proves it came from the file and is not what
    // BuildDocument left behind.
    MergeFileName.clear();
    w.form->OpenLabelFile(name);
    EXPECT_EQ(Describe(*w.form), before);
    // The second label was current at the save, yet opening starts at the first.
    EXPECT_EQ(w.form->TabSet1->TabIndex(), 0);
    EXPECT_EQ(w.form->CurrentLabel, w.form->TabSet1->Object(0));
    EXPECT_EQ(MergeFileName, QStringLiteral("data.csv"));
    EXPECT_EQ(MergeFieldNames, QStringLiteral("Name;City"));
    EXPECT_TRUE(MergeHeaderLine);
    EXPECT_FALSE(Modified);
    EXPECT_EQ(w.form->FileName, name);

    w.form->MenuItem24OnClick();
    EXPECT_EQ(w.dir.Read(QStringLiteral("doc.lab")), saved);
    // The first byte of a file is its format version.
    EXPECT_EQ(saved.left(1), QByteArray("\x02"));
    MergeFileName.clear();
    MergeFieldNames.clear();
    MergeHeaderLine = false;
}

// The files are put together by hand: a version byte, then records that start with a 32-bit tag.
// Tag 3 is a label, and the version decides which fields follow it. No end marker is needed; the
// file simply stops after a record.
TEST(DesignFile, OlderVersionsAndOddTags)
{
    Window w;
    // Version 1: no merge settings; label: filled byte, colour, frame byte, title. Tag 0 is
    // skipped; tag 9 is skipped as four bytes.
    const QByteArray v1 = Bytes().u8(1).i32(0).i32(3).u8(1).i32(0xFF0000).u8(1).line("Old").i32(9).data;
    w.dir.Write(QStringLiteral("v1.lab"), v1);
    w.form->OpenLabelFile(w.dir.Path(QStringLiteral("v1.lab")));
    ASSERT_EQ(w.form->TabSet1->count(), 1);
    // The filled byte and the frame byte, both 1 in the file, become two bits of the single FLAGS
    // value.
    EXPECT_EQ(w.form->CurrentLabel->FLAGS, lfFilled | lfPrintFrame);
    EXPECT_EQ(w.form->CurrentLabel->FILLCOLOR, 0xFF0000u);
    EXPECT_EQ(w.form->TabSet1->tabText(0), QStringLiteral("Old"));
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
    EXPECT_TRUE(MergeFileName.isEmpty());

    // Version 0: colour, frame byte, title; no filled byte, so not filled.
    const QByteArray v0 = Bytes().u8(0).i32(3).i32(0x00FF00).u8(1).line("Older").data;
    w.dir.Write(QStringLiteral("v0.lab"), v0);
    w.form->OpenLabelFile(w.dir.Path(QStringLiteral("v0.lab")));
    EXPECT_EQ(w.form->CurrentLabel->FLAGS, lfPrintFrame);
    // The colour is kept even though the label is not filled.
    EXPECT_EQ(w.form->CurrentLabel->FILLCOLOR, 0x00FF00u);

    // Saving writes version 2 whatever was read.
    w.form->MenuItem24OnClick();
    EXPECT_EQ(w.dir.Read(QStringLiteral("v0.lab")).left(1), QByteArray("\x02"));
}

// Each broken file is opened twice, through the menu and by a direct call, and must change
// nothing. Message 404 is expected for a name that is missing or is no ordinary file, 403 for a
// file whose contents stop early or make no sense.
TEST(DesignFile, FailuresLeaveTheDocumentAsItWas)
{
    enum Kind { Missing, Data, Fifo, Zero };
    // A file that ends inside a text line: the title "L2" cut to "L", and the
    // header cut inside the merge file name. Five bytes of a version 2 header
    // whose merge file name never ends; a picture's bytes whose header gives
    // a merge file name, then fails.
    const QByteArray header = Bytes().u8(2).line("").line("").u8(0).data;
    const QByteArray picture = Bytes().u8(0xFF).line("\xD8\xFF\xE0JFIF").line("HH").u8(1).i32(3).i32(7).data;
    // A complete header alone is a failing case too, since a design needs at least one label.
    // After it, a version 2 label record is tag 3, two 32-bit values and the title: cut.lab stops
    // after the first value, title.lab after one letter of the title.
    const struct { const char *name; Kind kind; QByteArray data; int text; } cases[] = {
        {"missing.lab", Missing, {}, 404},
        {"pipe.lab", Fifo, {}, 404},
        {"zero.lab", Zero, {}, 404},
        {"empty.lab", Data, QByteArray(), 403},
        {"header.lab", Data, header, 403},
        {"cut.lab", Data, header + Bytes().i32(3).i32(5).data, 403},
        {"title.lab", Data, header + Bytes().i32(3).i32(5).i32(0).data + "L", 403},
        {"merge.lab", Data, Bytes().u8(2).data + "data.c", 403},
        {"five.lab", Data, QByteArray("\x02\x05" "abc"), 403},
        {"x.lab", Data, picture, 403},
    };
    for (const auto &c : cases) {
        // A shown window with a sized label and a document of its own.
        Window w;
        BuildDocument(*w.form);
        const QString own = w.dir.Path(QStringLiteral("own.lab"));
        w.form->SetFileName(own);
        Modified = true;
        const QStringList before = Describe(*w.form);
        const QString name = w.dir.Path(QLatin1String(c.name));
        if (c.kind == Data)
            w.dir.Write(QLatin1String(c.name), c.data);
        else if (c.kind == Fifo)
            w.dir.MakeFifo(QLatin1String(c.name));
        else if (c.kind == Zero)
            w.dir.LinkToZero(QLatin1String(c.name));
        // Run while the error message is still open as well as after the command, so a document
        // that was dropped and then restored would also be caught.
        auto unchanged = [&] {
            EXPECT_EQ(Describe(*w.form), before) << c.name;
            EXPECT_NE(w.form->CurrentLabel, nullptr) << c.name;
            EXPECT_EQ(w.form->FileName, own) << c.name;
            EXPECT_EQ(MergeFileName, QStringLiteral("data.csv")) << c.name;
            EXPECT_EQ(MergeFieldNames, QStringLiteral("Name;City")) << c.name;
            EXPECT_TRUE(MergeHeaderLine) << c.name;
            EXPECT_TRUE(Modified) << c.name;
        };

        // File > Open: the surface repaints while the message is up, and
        // finds the document whole.
        Modal::ExpectMessage(cmdYes); // discard the changes
        Modal::ExpectFile(name);
        // The callback runs inside the open message box. Drawing at that moment uses the current
        // labels, so they have to stay alive until the new file has been read successfully.
        Modal::ExpectMessage(cmdOK, [&] {
            QCoreApplication::processEvents();
            w.form->Panel1->repaint();
            unchanged();
        });
        w.form->MenuItem27OnClick();
        // The order counts: first the question whether to discard the changes, then the failure
        // with the full path.
        EXPECT_EQ(Modal::MessagesShown(), (QStringList{GetText(402), FormatText(c.text, name)})) << c.name;
        unchanged();

        // Called from the start-up or the restore, the same.
        Modal::Reset();
        Modal::ExpectMessage(cmdOK, [&] {
            QCoreApplication::processEvents();
            w.form->Panel1->repaint();
        });
        // Modified is still true here, but a direct call does not ask about changes. That is why
        // one answer is queued instead of two, and the failure is also reported by the return
        // value.
        EXPECT_FALSE(w.form->OpenLabelFile(name));
        EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatText(c.text, name)}) << c.name;
        unchanged();
        MergeFileName.clear();
        MergeFieldNames.clear();
        MergeHeaderLine = false;
    }
}

TEST(DesignFile, LongPathsAreKeptWhole)
{
    // A path of 263 characters and more: opened, saved and saved as under
    // that name and no other.
    Window w;
    BuildDocument(*w.form);
    // File systems commonly limit a single name to 255 bytes, so the length is spread over a long
    // folder and a file name.
    QDir(w.dir.Path()).mkpath(QString(200, u'd'));
    const QString folder = w.dir.Path(QString(200, u'd')) + u'/';
    // Pads the name to an exact total. If folder takes 220 characters with its slash, 263 - 220 -
    // 4 leaves 39 letters n, and .lab completes the 263. The folder has to stay below 259
    // characters for any letter to be left.
    const QString name = folder + QString(263 - folder.size() - 4, u'n') + QStringLiteral(".lab");
    ASSERT_EQ(name.size(), 263);
    w.form->WriteDocument(name);

    // WriteDocument does not clear Modified, so opening asks about the changes first.
    Modal::ExpectMessage(cmdYes);
    Modal::ExpectFile(name);
    w.form->MenuItem27OnClick();
    EXPECT_EQ(Modal::MessagesShown(), QStringList{GetText(402)});
    EXPECT_EQ(w.form->FileName, name);
    // The extra label makes the next save differ from the first file; counting three tabs after
    // reopening proves that the save reached this path.
    w.form->ADDTAB();
    w.form->MenuItem24OnClick();
    // A shortened name would have produced a second file here, so the folder must list exactly the
    // one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(name).fileName()});
    w.form->OpenLabelFile(name);
    EXPECT_EQ(w.form->TabSet1->count(), 3);

    // The whole path is now over 400 characters, while its last part, at 204, still fits the usual
    // limit for one name.
    const QString other = folder + QString(200, u'o') + QStringLiteral(".lab");
    Modal::ExpectFile(other);
    w.form->MenuItem25OnClick();
    EXPECT_EQ(w.form->FileName, other);
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    MergeFileName.clear();
    MergeFieldNames.clear();
    MergeHeaderLine = false;
}

TEST(DesignFile, EveryCharacterComesBack)
{
    // 130 characters outside the 16-bit range are 260 UTF-16 units; 300 are
    // cut to 255 whole characters.
    const QString smiley = QStringLiteral("\U0001F600");
    // The title has 7 + 130 = 137 characters but 7 + 260 = 267 UTF-16 units. It must come back
    // whole, so a limit of 255 may not be counted in units.
    const QString title = QStringLiteral("R\u00E9sum\u00E9 ") + smiley.repeated(130);
    const QString mergeFile = QStringLiteral("/tmp/\u00C4rger ") + smiley.repeated(300);
    Window w;
    w.form->CurrentLabel->TITLE = title;
    AddText(*w.form, smiley.repeated(130), 100);
    MergeFileName = mergeFile;
    MergeFieldNames = QStringLiteral("N\u00E4me;") + smiley;
    const QString name = w.dir.Path(QStringLiteral("chars.lab"));
    w.form->WriteDocument(name);
    // None of the texts holds a question mark, which is what a lossy conversion to an 8-bit
    // character set commonly puts in place of a character it cannot express.
    EXPECT_FALSE(w.dir.Read(QStringLiteral("chars.lab")).contains('?'));
    w.form->OpenLabelFile(name);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
    EXPECT_EQ(w.form->CurrentLabel->TITLE, title);
    EXPECT_EQ(w.form->TabSet1->tabText(0), title);
    ASSERT_EQ(w.form->CurrentLabel->LAYOUT.size(), 1);
    EXPECT_EQ(static_cast<TTextCtrlObject *>(w.form->CurrentLabel->LAYOUT[0])->Text, smiley.repeated(130));
    // The text before the smileys has 11 characters, so 255 - 11 = 244 of the 300 remain, and no
    // surrogate pair is split.
    EXPECT_EQ(MergeFileName, QStringLiteral("/tmp/\u00C4rger ") + smiley.repeated(244));
    EXPECT_EQ(MergeFieldNames, QStringLiteral("N\u00E4me;") + smiley);
    MergeFileName.clear();
    MergeFieldNames.clear();

    // The document's own name is kept whole: cut, it would name another file.
    w.form->SetFileName(smiley.repeated(300));
    EXPECT_EQ(w.form->FileName, smiley.repeated(300));
}

TEST(DesignFile, ReadOnlyFilesOpenAndObjectsBeforeALabelAreKept)
{
    Window w;
    BuildDocument(*w.form);
    const QString name = w.dir.Path(QStringLiteral("ro.lab"));
    w.form->WriteDocument(name);
    // Opening may ask for read access only; asking for write access as well would fail here for an
    // ordinary user.
    QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadUser);
    w.form->OpenLabelFile(name);
    EXPECT_EQ(w.form->TabSet1->count(), 2);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());

    // An object record ahead of the first label record goes into a label of its own.
    QByteArray data = w.dir.Read(QStringLiteral("ro.lab"));
    // Tags are stored with the low byte first. The explicit lengths are needed because these
    // literals contain zero bytes, at which QByteArray would otherwise stop.
    const qsizetype firstLabel = data.indexOf(QByteArray("\x03\0\0\0", 4));
    const qsizetype firstObject = data.indexOf(QByteArray("\x01\0\0\0\x02\0\0\0", 8));
    // Moves the first label record to the very end: header, objects one and two, the second label
    // with its object, then the first label, now empty. The two early objects get a label of their
    // own, which makes three.
    QByteArray moved = data.left(firstLabel) + data.mid(firstObject) + data.mid(firstLabel, firstObject - firstLabel);
    w.dir.Write(QStringLiteral("early.lab"), moved);
    w.form->OpenLabelFile(w.dir.Path(QStringLiteral("early.lab")));
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
    EXPECT_EQ(w.form->TabSet1->count(), 3);
}

TEST(DesignFile, FailedSaveKeepsTheOldFile)
{
    Window w;
    BuildDocument(*w.form);
    const QString name = w.dir.Path(QStringLiteral("doc.lab"));
    w.form->WriteDocument(name);
    const QByteArray before = w.dir.Read(QStringLiteral("doc.lab"));
    for (int i = 0; i < 40; ++i)
        w.form->ADDTAB(); // the next save is larger than the file allowed below
    w.form->SetFileName(name);
    Modified = true;
    {
        // A full disk: no file may grow beyond the old file's size.
        const LimitFileSize limit(before.size());
        // Called directly, the handler lets the failure out as an exception. Triggered through its
        // menu entry, as in the next test, the same command ends in a message.
        EXPECT_ANY_THROW(w.form->MenuItem24OnClick());
    }
    EXPECT_TRUE(Modified);
    EXPECT_EQ(w.dir.Read(QStringLiteral("doc.lab")), before);
    // The filter matches any name that contains doc.lab, so a temporary file named after it and
    // left behind would raise the count to 2.
    EXPECT_EQ(QDir(w.dir.Path()).entryList(QDir::Files).filter(QStringLiteral("doc.lab")).size(), 1);
}

TEST(DesignFile, SaveOnAFullDiskSaysTheDisksCause)
{
    Window w;
    BuildDocument(*w.form);
    FullDisk disk(w.dir.Path(QStringLiteral("disk")));
    const QString name = disk.Path(QStringLiteral("doc.lab"));
    w.form->WriteDocument(name);
    const QByteArray before = disk.Read(QStringLiteral("doc.lab"));
    ASSERT_FALSE(before.isEmpty());
    for (int i = 0; i < 4; ++i)
        w.form->ADDTAB();
    w.form->SetFileName(name);
    Modified = true;
    // Filled only after the first save, so that a good file exists which the failing save could
    // damage.
    disk.Fill();
    Modal::ExpectMessage(cmdOK);
    w.form->MenuEntry(QStringLiteral("MenuItem24"))->trigger();
    disk.Free();
    ASSERT_EQ(Modal::MessagesShown().size(), 1);
    EXPECT_EQ(Modal::MessagesShown().first(), QStringLiteral("Cannot write file %1: %2").arg(name, disk.Cause()));
    EXPECT_TRUE(Modified);
    EXPECT_EQ(disk.Read(QStringLiteral("doc.lab")), before);
    // Neither a partial nor a temporary file may stay on the disk.
    EXPECT_EQ(disk.Files(), QStringList{"doc.lab"});
}

TEST(DesignFile, SaveAsAsksBeforeReplacing)
{
    Window w;
    BuildDocument(*w.form);
    w.dir.Write(QStringLiteral("there.lab"), "old");
    Modal::ExpectFile(w.dir.Path(QStringLiteral("there.lab")));
    Modal::ExpectMessage(cmdNo);
    w.form->MenuItem25OnClick();
    EXPECT_EQ(w.dir.Read(QStringLiteral("there.lab")), QByteArray("old"));
    // A refused replacement must not make the document take over the chosen name either.
    EXPECT_TRUE(w.form->FileName.isEmpty());

    Modal::ExpectFile(w.dir.Path(QStringLiteral("there.lab")));
    Modal::ExpectMessage(cmdYes);
    w.form->MenuItem25OnClick();
    EXPECT_EQ(Modal::MessagesShown().last(), GetText(405));
    EXPECT_NE(w.dir.Read(QStringLiteral("there.lab")), QByteArray("old"));
    EXPECT_EQ(w.form->FileName, w.dir.Path(QStringLiteral("there.lab")));
}

// The document has no name, so answering yes to the save question leads on to the file dialog.
// Cancelling that dialog counts as not saved and must stop the close. The second attempt uses the
// same window and is asked again only because Modified stayed set.
TEST(DesignFile, CloseQueryKeepsTheWindowWhenTheSaveDidNotHappen)
{
    Window w;
    BuildDocument(*w.form);
    Modified = true;
    Modal::ExpectMessage(cmdYes);
    Modal::ExpectFile(QString()); // save as cancelled
    w.form->close();
    EXPECT_FALSE(w.form->Closed());

    Modal::ExpectMessage(cmdYes);
    Modal::ExpectFile(w.dir.Path(QStringLiteral("saved.lab")));
    w.form->close();
    EXPECT_TRUE(w.form->Closed());
    EXPECT_FALSE(w.dir.Read(QStringLiteral("saved.lab")).isEmpty());
}

TEST(DesignFile, AnyBytesGiveADocumentOrAMessage)
{
    Window w;
    BuildDocument(*w.form);
    const QString name = w.dir.Path(QStringLiteral("good.lab"));
    w.form->WriteDocument(name);
    const QByteArray good = w.dir.Read(QStringLiteral("good.lab"));
    const QString probe = w.dir.Path(QStringLiteral("probe.lab"));
    // An ASSERT in here leaves only the lambda, so the loops below go on with the next probe. The
    // window is shared as well: each probe replaces whatever the one before left open.
    auto tryOpen = [&](const QByteArray &data) {
        w.dir.Write(QStringLiteral("probe.lab"), data);
        Modal::ExpectMessage(cmdOK); // a message may or may not come
        w.form->OpenLabelFile(probe);
        ASSERT_GE(w.form->TabSet1->count(), 1);
        ASSERT_NE(w.form->CurrentLabel, nullptr);
        // Drops the queued answer when the file opened without a message, so that it cannot serve
        // a later probe.
        Modal::Reset();
    };
    // Cuts the file at every possible length, from empty to one byte short.
    for (qsizetype len = 0; len < good.size(); ++len)
        tryOpen(good.left(len));
    // A fixed seed gives the same files on every run, so a failure can be repeated.
    QRandomGenerator rng(20261227);
    for (int i = 0; i < 3000; ++i) {
        QByteArray data = good;
        // bounded(8) yields 0 to 7, so one to eight bytes are overwritten. Positions may repeat,
        // and a new value may equal the old one.
        const int changes = 1 + int(rng.bounded(8));
        for (int k = 0; k < changes; ++k)
            data[rng.bounded(int(data.size()))] = char(rng.bounded(256));
        tryOpen(data);
    }
}

// Open and Save as name their dialogs and the kind of file in the language.
TEST(DesignFile, FileDialogsSpeakTheLanguage)
{
    Window w;
    OtherLanguage language(w.dir);
    Unscripted real;
    const struct
    {
        const char *what;
        void (TForm1::*command)();
        int title;
        const char *pattern;
    } cases[] = {
        {"open", &TForm1::MenuItem27OnClick, 421, "*.LAB"},
        {"save as", &TForm1::MenuItem25OnClick, 420, "*.lab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The checks sit in a callback that would simply not run if no dialog came up; this flag
        // turns that case into a failure.
        bool shown = false;
        // Must be set up before the command, which does not return until the modal dialog is
        // closed by reject.
        AtNextModal<QFileDialog>([&](QFileDialog &d) {
            shown = true;
            EXPECT_EQ(d.windowTitle(), GetText(c.title));
            EXPECT_TRUE(d.windowTitle().startsWith(OtherLanguage::Mark));
            const QString filter = d.nameFilters().value(0);
            EXPECT_TRUE(filter.startsWith(GetText(422) + QStringLiteral(" ("))) << filter.toStdString();
            // contains is case-sensitive here, so the upper-case pattern of open and the
            // lower-case one of save as are told apart.
            EXPECT_TRUE(filter.contains(QLatin1String(c.pattern))) << filter.toStdString();
            d.reject();
        });
        (w.form.get()->*c.command)();
        EXPECT_TRUE(shown);
    }
}

// Opened, a design of one label is left as adding its objects one by one
// leaves it, with the last one selected; one of several labels shows the
// first with nothing selected. Either way the Objects menu lists the label
// shown.
TEST(DesignFile, OpeningSelectsTheLastObjectOfASingleLabelOnly)
{
    for (const bool several : {false, true}) {
        Window w;
        AddText(*w.form, QStringLiteral("one"), 100);
        AddText(*w.form, QStringLiteral("two"), 200);
        if (several) {
            w.form->ADDTAB();
            AddText(*w.form, QStringLiteral("three"), 300);
        }
        const QString name = w.dir.Path(QStringLiteral("doc.lab"));
        w.form->WriteDocument(name);
        // Empties the window first, so that the selection and menu entries found later come from
        // opening the file.
        w.form->NewDocument(true);
        ASSERT_TRUE(w.form->OpenLabelFile(name));

        TForm1 &f = *w.form;
        ASSERT_EQ(f.CurrentLabel, f.TabSet1->Object(0)) << several;
        const QList<TCtrlObject *> &objects = f.CurrentLabel->LAYOUT;
        ASSERT_EQ(objects.size(), 2);
        EXPECT_EQ(f.LockObject, several ? nullptr : objects[1]) << several;
        QList<bool> selected;
        // Walks through all labels, not just the one shown, so a selection left in the hidden
        // second label would be noticed.
        for (Tlabeldata *label : f.Labels())
            for (const TCtrlObject *o : label->LAYOUT)
                selected << o->Selected;
        EXPECT_EQ(selected, (several ? QList<bool>{false, false, false} : QList<bool>{false, true}));
        EXPECT_EQ(f.MenuEntry(QStringLiteral("MenuItem3"))->isEnabled(), !several);
        const QList<QAction *> listed = OpenedEntries(f.SubMenu(QStringLiteral("MenuItem8")));
        ASSERT_EQ(listed.size(), 2) << several;
        // Compares pointers, so an entry for an object of the earlier document would fail even if
        // its text were the same.
        EXPECT_EQ(static_cast<tObjectmenuitem *>(listed[0])->CtrlObject, objects[0]);
        EXPECT_EQ(static_cast<tObjectmenuitem *>(listed[1])->CtrlObject, objects[1]);
    }
}
