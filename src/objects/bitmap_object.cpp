#include "objects/bitmap_object.h"

#include "core/language.h"
#include "core/settings.h"
#include "imaging/gbm.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/modal.h"
#include "platform/stream.h"
#include "platform/text_codec.h"

#include <QBuffer>

TBitmapCtrlObject::TBitmapCtrlObject(RetainedPanel *owner) : TCtrlObject(owner)
{
    TypeCode = tcBitmap;
    RecordVersion = 1;
}

TBitmapCtrlObject::~TBitmapCtrlObject() = default;

TBitmapCtrlObject *TBitmapCtrlObject::CreateFromFile(const QString &fileName, RetainedPanel *owner)
{
    // This class keeps the base Edit, which returns true, so no dialog runs and the result is not
    // null.
    TBitmapCtrlObject *obj = CreateInteractive<TBitmapCtrlObject>(owner);
    // Deletes the object should loading throw.
    std::unique_ptr<TBitmapCtrlObject> guard(obj);
    obj->LoadImageFile(fileName);
    obj->FileName = ShortString(fileName);
    return guard.release();
}

void TBitmapCtrlObject::LoadImageFile(const QString &fileName)
{
    Bitmap = std::make_unique<TBitmap>();
    std::unique_ptr<TGBM> gbm;
    try {
        gbm = std::make_unique<TGBM>();
    } catch (const Exception &) {
        // No image library: BMP files only, and nothing to say about it.
    }
    if (gbm) {
        try {
            gbm->LoadBitmap(fileName, *Bitmap);
        } catch (const Exception &e) {
            Modal::MessageBox(e.Message());
        }
        return;
    }
    try {
        Bitmap->LoadFromFile(fileName);
    } catch (const Exception &e) {
        Modal::MessageBox(BmpOnlyFailure(e, fileName));
    }
}

void TBitmapCtrlObject::Draw()
{
    if (!Bitmap || Bitmap->Empty())
        return;
    GetCanvas().StretchBitmap(GetRect(), Bitmap->Image());
}

bool TBitmapCtrlObject::PaintsOver(TRect &box) const
{
    // A picture is copied over what is there; one without transparency
    // leaves nothing of it.
    return PaintsBoxOver(Bitmap && !Bitmap->Empty() && !Bitmap->Image().hasAlphaChannel(), box);
}

QString TBitmapCtrlObject::Caption()
{
    return ShortString(GetText(10002) + QStringLiteral(" : ") + FileName);
}

void TBitmapCtrlObject::LoadFromStream(Stream &s)
{
    TCtrlObject::LoadFromStream(s);
    FileName = s.ReadTextLine();
    const int32_t n = s.ReadInt32();
    // The count comes from the file: it must lie within what the file holds
    // before anything is read or allocated for it. No bytes at all, whatever
    // the sign, means the picture lives in its file.
    if (n > s.Remaining())
        throw EStreamError(QStringLiteral("The image of %1 holds a wrong byte count (%2)").arg(FileName).arg(n));
    if (n > 0) {
        Bitmap = std::make_unique<TBitmap>();
        Bitmap->LoadFromBytes(s.ReadBytes(n));
        Embedded = true;
    } else {
        LoadImageFile(FileName);
    }
}

void TBitmapCtrlObject::SaveToStream(Stream &s)
{
    TCtrlObject::SaveToStream(s);
    s.WriteTextLine(FileName);
    if (!LeaveImages || Embedded) {
        const QByteArray bytes = Bitmap ? Bitmap->SaveToBytes() : QByteArray();
        s.WriteInt32(int32_t(bytes.size()));
        s.WriteBytes(bytes);
    } else {
        // A count of 0 sends LoadFromStream back to the file named above.
        s.WriteInt32(0);
    }
}
