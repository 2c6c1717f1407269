#pragma once
// The single-line text of a label: one string in one font and colour,
// aligned in its rectangle, upright or turned a quarter turn either way. It
// may name a merge field instead, and takes typed characters while selected.
#include "objects/ctrl_object.h"
#include "objects/text_look.h"

#include <QStringList>

// The field names of the merge print in progress, by position; only while a
// merge print runs.
extern QStringList *FieldNameList;

class TTextCtrlObject : public TCtrlObject, public TTextLook
{
public:
    explicit TTextCtrlObject(RetainedPanel *owner);

    QString Text;
    int16_t TextHeight = 0;
    int16_t Rotation = 0;  // 0 upright, 1 reads downward, 2 reads upward
    int16_t HorzAlign = 0; // 0 left, 1 centre, 2 right
    int16_t VertAlign = 0; // 0 bottom, 1 centre, 2 top
    int32_t CaretPos = 0;
    bool IsField = false;

    void Draw() override;
    bool PaintsOver(TRect &box) const override;
    void LoadFromStream(Stream &s) override;
    bool Edit() override;
    QString Caption() override;
    void SaveToStream(Stream &s) override;
    bool KeyPress(char32_t ch) override;
    bool ScanKey(int32_t &key) override;
    virtual QString DisplayText();
    virtual void SetText(const QString &s);
};
