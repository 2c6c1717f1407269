// Label design files: the header with the merge settings, then a label
// record for each label followed by the records of its objects.
#include "core/helpers.h"
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/backup.h"
#include "mainwindow/main_window.h"
#include "objects/arc_text_object.h"
#include "objects/bitmap_object.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/shape_object.h"
#include "objects/text_area_object.h"
#include "objects/text_object.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/part_file.h"
#include "platform/retained_panel.h"
#include "platform/stream.h"
#include "platform/tab_set.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

void TForm1::WriteDocument(const QString &name)
{
    FileVersion = 2;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Stream s(buffer);
    s.WriteByte(2);
    s.WriteTextLine(MergeFileName);
    s.WriteTextLine(MergeFieldNames);
    s.WriteBool(MergeHeaderLine);
    for (Tlabeldata *label : Labels()) {
        s.WriteInt32(tcLabel);
        s.WriteInt32(int32_t(label->FILLCOLOR));
        s.WriteInt32(int32_t(label->FLAGS));
        s.WriteTextLine(label->TITLE);
        for (TCtrlObject *obj : label->LAYOUT)
            obj->SaveToStream(s);
    }
    // A failed save keeps the file that was there.
    if (QString cause; !WriteWholeFile(name, buffer.data(), cause))
        throw EStreamError(QStringLiteral("Cannot write file %1: %2").arg(name, cause));
}

void TForm1::MenuItem24OnClick()
{
    WriteDocument(FileName);
    Modified = false;
    // Saved, the document needs its backups no more.
    RemoveDocumentBackups(FileName);
}

void TForm1::MenuItem25OnClick()
{
    const QString name = Modal::SaveFileName(this, GetText(420), GetText(422) + QStringLiteral("|*.lab"),
                                             QStringLiteral("lab"), FileName);
    if (!name.isEmpty()) {
        const bool declined = QFileInfo::exists(name) &&
                              Modal::MessageBox(GetText(405), Modal::mbYesNo, Modal::mkQuestion) != cmdYes;
        if (!declined) {
            SetFileName(name);
            MenuItem24OnClick();
        }
    }
    Panel1->InvalidateAll();
}

void TForm1::MenuItem27OnClick()
{
    if (!ConfirmDiscard())
        return;
    const QString name = Modal::OpenFileName(this, GetText(421), GetText(422) + QStringLiteral("|*.LAB"),
                                             QStringLiteral("CD"));
    if (name.isEmpty())
        return;
    // A file of the backup directory opens as a recovered copy without a
    // name: saved there, it would be removed with the old backups.
    if (OpenLabelFile(name) && InBackupDir(name)) {
        SetFileName(QString());
        SetModified();
    }
}

bool TForm1::OpenLabelFile(const QString &name)
{
    bool complete = false;
    const TabSetUpdate update(*TabSet1);
    NewDocument(false);
    SetFileName(name);
    QFile file;
    // Reading needs no more than read access, so a read-only design opens;
    // a pipe or a device is no design file and is refused without waiting.
    if (!OpenRegularFile(file, name)) {
        Modal::MessageBox(GetText(404));
    } else {
        try {
            Stream s(file, file.size());
            FileVersion = s.ReadByte();
            if (FileVersion > 1) {
                MergeFileName = s.ReadTextLine();
                MergeFieldNames = s.ReadTextLine();
                MergeHeaderLine = s.ReadBool();
            } else {
                MergeFileName.clear();
                MergeFieldNames.clear();
                MergeHeaderLine = false;
            }
            while (s.Position() < s.Size()) {
                const int32_t tag = s.ReadInt32();
                if (tag == 0)
                    continue;
                if (tag == tcLabel) {
                    ADDTAB();
                    Tlabeldata *label = static_cast<Tlabeldata *>(TabSet1->Object(TabSet1->count() - 1));
                    const bool filled = FileVersion == 1 && s.ReadBool();
                    label->FILLCOLOR = uint32_t(s.ReadInt32());
                    if (FileVersion >= 2) {
                        label->FLAGS = uint32_t(s.ReadInt32());
                    } else {
                        const bool frame = s.ReadBool();
                        label->SETFLAG(lfFilled, filled);
                        label->SETFLAG(lfPrintFrame, frame);
                    }
                    label->TITLE = s.ReadTextLine();
                    TabSet1->setTabText(TabSet1->count() - 1, label->TITLE);
                    Panel1->InvalidateAll();
                    continue;
                }
                // Objects ahead of any label record gather in a first label of
                // their own rather than being lost.
                if (TabSet1->count() == 0)
                    ADDTAB();
                CreateObjectFromStream(s, tag);
            }
            if (TabSet1->count() == 0)
                throw EStreamError(QStringLiteral("The file holds no label"));
            TabSet1->SetTabIndex(0);
            CurrentLabel = static_cast<Tlabeldata *>(TabSet1->Object(0));
            Panel1->InvalidateAll();
            complete = true;
        } catch (const std::exception &) {
            Modal::MessageBox(GetText(403));
            // What was read stays, but without the name: a later save must not
            // overwrite the damaged original with the part that was read.
            SetFileName(QString());
        }
    }
    if (TabSet1->count() == 0)
        ADDTAB();
    Panel1->InvalidateAll();
    return complete;
}

void TForm1::CreateObjectFromStream(Stream &stream, int32_t typeCode)
{
    TCtrlObject *obj = nullptr;
    switch (typeCode) {
    case tcText: obj = TCtrlObject::CreateFromStream<TTextCtrlObject>(Panel1, stream); break;
    case tcBitmap: obj = TCtrlObject::CreateFromStream<TBitmapCtrlObject>(Panel1, stream); break;
    case tcTextArea: obj = TCtrlObject::CreateFromStream<TTextAreaCtrlObject>(Panel1, stream); break;
    case tcArcText: obj = TCtrlObject::CreateFromStream<TArcTextCtrlObject>(Panel1, stream); break;
    case tcShape: obj = TCtrlObject::CreateFromStream<TGeometricCtrlObject>(Panel1, stream); break;
    default: return;
    }
    ADDOBJECT(obj);
}
