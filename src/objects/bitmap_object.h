#pragma once
// The picture of a label: an image read from a file, stretched to the
// object's rectangle. A design file stores the image's bytes, or only its
// file name when images are left in their files (LeaveImages); an image that
// came from stored bytes is always stored again.
#include "objects/ctrl_object.h"

#include <memory>

class TBitmap;

class TBitmapCtrlObject : public TCtrlObject
{
public:
    explicit TBitmapCtrlObject(RetainedPanel *owner);
    ~TBitmapCtrlObject() override;

    std::unique_ptr<TBitmap> Bitmap;
    QString FileName;
    bool Embedded = false;

    void Draw() override;
    bool PaintsOver(TRect &box) const override;
    void LoadFromStream(Stream &s) override;
    QString Caption() override;
    void SaveToStream(Stream &s) override;

    // A new object showing the image of FileName; made even when the image
    // cannot be read (it then shows nothing).
    static TBitmapCtrlObject *CreateFromFile(const QString &fileName, RetainedPanel *owner);
    // Reads the image through the image library when it can be loaded, else
    // as a BMP file; failures are shown and leave an empty bitmap.
    void LoadImageFile(const QString &fileName);
};
