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
#include <memory>
#include <utility>
#include <vector>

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

namespace {

// A design read whole from its file, not yet the document: a file that fails
// to read leaves the document as it was.
struct LabelDesign
{
    uint8_t fileVersion = 2;
    QString mergeFileName, mergeFieldNames;
    bool mergeHeaderLine = false;
    std::vector<std::unique_ptr<Tlabeldata>> labels;
    // The objects of the labels that the document has not taken go with them.
    ~LabelDesign()
    {
        for (const auto &label : labels)
            if (label)
                qDeleteAll(label->LAYOUT);
    }
};

TCtrlObject *ReadObject(RetainedPanel *owner, Stream &s, int32_t typeCode)
{
    switch (typeCode) {
    case tcText: return TCtrlObject::CreateFromStream<TTextCtrlObject>(owner, s);
    case tcBitmap: return TCtrlObject::CreateFromStream<TBitmapCtrlObject>(owner, s);
    case tcTextArea: return TCtrlObject::CreateFromStream<TTextAreaCtrlObject>(owner, s);
    case tcArcText: return TCtrlObject::CreateFromStream<TArcTextCtrlObject>(owner, s);
    case tcShape: return TCtrlObject::CreateFromStream<TGeometricCtrlObject>(owner, s);
    default: return nullptr;
    }
}

// Raises on anything but a whole design.
void ReadDesign(RetainedPanel *owner, Stream &s, LabelDesign &d)
{
    d.fileVersion = s.ReadByte();
    if (d.fileVersion > 1) {
        d.mergeFileName = s.ReadTextLine();
        d.mergeFieldNames = s.ReadTextLine();
        d.mergeHeaderLine = s.ReadBool();
    }
    while (s.Position() < s.Size()) {
        const int32_t tag = s.ReadInt32();
        if (tag == 0)
            continue;
        if (tag == tcLabel) {
            auto label = std::make_unique<Tlabeldata>();
            const bool filled = d.fileVersion == 1 && s.ReadBool();
            label->FILLCOLOR = uint32_t(s.ReadInt32());
            if (d.fileVersion >= 2) {
                label->FLAGS = uint32_t(s.ReadInt32());
            } else {
                const bool frame = s.ReadBool();
                label->SETFLAG(lfFilled, filled);
                label->SETFLAG(lfPrintFrame, frame);
            }
            label->TITLE = s.ReadTextLine();
            d.labels.push_back(std::move(label));
            continue;
        }
        // Objects ahead of any label record gather in a first label of their
        // own rather than being lost; it keeps the title a new label gets.
        if (d.labels.empty()) {
            d.labels.push_back(std::make_unique<Tlabeldata>());
            d.labels.back()->TITLE = TForm1::NewLabelTitle(1);
        }
        if (TCtrlObject *obj = ReadObject(owner, s, tag))
            d.labels.back()->LAYOUT.append(obj);
    }
    if (d.labels.empty())
        throw EStreamError(QStringLiteral("The file holds no label"));
}

} // namespace

bool TForm1::OpenLabelFile(const QString &name, bool askFirst)
{
    // The file is read whole and closed before anything of the document goes:
    // a message about it finds the document as it was, and so does a file
    // that cannot be read. Only a regular file is read, so a pipe or a device
    // is refused without waiting.
    QByteArray bytes;
    if (!ReadRegularFile(name, bytes)) {
        Modal::MessageBox(FormatMessage(404, name));
        return false;
    }
    LabelDesign design;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        Stream s(buffer);
        ReadDesign(Panel1, s, design);
    } catch (const std::exception &) {
        Modal::MessageBox(FormatMessage(403, name));
        return false;
    }
    if (askFirst && !ConfirmDiscard())
        return false;

    // The tabs are laid out once, for the whole document.
    const TabSetUpdate update(*TabSet1);
    NewDocument(false);
    SetFileName(name);
    FileVersion = design.fileVersion;
    MergeFileName = design.mergeFileName;
    MergeFieldNames = design.mergeFieldNames;
    MergeHeaderLine = design.mergeHeaderLine;
    // The labels read become the document's as they are.
    for (auto &read : design.labels) {
        const QString title = read->TITLE;
        TabSet1->AddTab(title, read.release());
    }
    CurrentLabel = static_cast<Tlabeldata *>(TabSet1->Object(0));
    RebuildObjectMenus();
    // A single label is left as adding its objects one by one leaves it,
    // with the last one selected; of several, the first shows with none.
    if (TabSet1->count() == 1 && !CurrentLayout().isEmpty())
        SETLOCKOBJECT(CurrentLayout().last());
    Panel1->InvalidateAll();
    return true;
}

void TForm1::CreateObjectFromStream(Stream &stream, int32_t typeCode)
{
    ADDOBJECT(ReadObject(Panel1, stream, typeCode));
}
