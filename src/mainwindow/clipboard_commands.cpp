// The commands that arrive by number: the internal clipboard, which holds one
// object record and is never shared with other programs, and the inserts.
#include "core/helpers.h"
#include "core/language.h"
#include "imaging/open_image_dialog.h"
#include "mainwindow/main_window.h"
#include "objects/arc_text_object.h"
#include "objects/bitmap_object.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/shape_object.h"
#include "objects/text_area_object.h"
#include "objects/text_object.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/retained_panel.h"
#include "platform/stream.h"

namespace {

// The clipboard holds exactly the record of one object.
void CopyRecord(QBuffer &clipboard, TCtrlObject &obj)
{
    clipboard.buffer().clear();
    clipboard.seek(0);
    Stream s(clipboard);
    obj.SaveToStream(s);
}

// An insert command: an object of kind T placed by the user, unless the
// label has no size yet.
template <typename T>
void InsertNew(TForm1 &form, TMessage &message)
{
    message.Handled = 1;
    if (!form.RefusedWithoutSize())
        form.ADDOBJECT(TCtrlObject::CreateInteractive<T>(form.Panel1));
}

} // namespace

bool TForm1::RefusedWithoutSize()
{
    if (LabelHasSize())
        return false;
    Modal::MessageBox(GetText(406) + u'\n' + GetText(407));
    return true;
}

void TForm1::CopyCommand(TMessage &message)
{
    if (!LockObject)
        return;
    CopyRecord(*Clipboard, *LockObject);
    message.Handled = 1;
}

void TForm1::CutCommand(TMessage &message)
{
    if (!LockObject)
        return;
    CopyRecord(*Clipboard, *LockObject);
    DeleteSelectedObject();
    message.Handled = 1;
}

void TForm1::PasteCommand(TMessage &message)
{
    message.Handled = 1;
    if (Clipboard->size() == 0 || RefusedWithoutSize())
        return;
    Stream s(*Clipboard);
    s.Seek(0);
    const int32_t typeCode = s.ReadInt32();
    CreateObjectFromStream(s, typeCode);
    SetModified();
    Panel1->InvalidateAll();
}

void TForm1::InsertTextCommand(TMessage &message) { InsertNew<TTextCtrlObject>(*this, message); }

void TForm1::InsertBitmapCommand(TMessage &message)
{
    message.Handled = 1;
    if (RefusedWithoutSize())
        return;
    TOpenImageDialog dialog(this);
    // OK without a file in focus chose nothing: no empty picture is placed.
    if (Modal::Run(dialog) == cmdOK && !dialog.FileName.isEmpty())
        ADDOBJECT(TBitmapCtrlObject::CreateFromFile(dialog.FileName, Panel1));
}

void TForm1::InsertTextAreaCommand(TMessage &message) { InsertNew<TTextAreaCtrlObject>(*this, message); }

void TForm1::InsertShapeCommand(TMessage &message) { InsertNew<TGeometricCtrlObject>(*this, message); }

void TForm1::InsertArcTextCommand(TMessage &message) { InsertNew<TArcTextCtrlObject>(*this, message); }

void TForm1::PrintCommand(TMessage &message)
{
    Button2OnClick();
    message.Handled = 1;
}

void TForm1::HelpClick() { ShowHelp(1); }
