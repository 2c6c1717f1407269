#pragma once
// The program's own font picker: installed faces, a size box, five style
// boxes and an example. The chosen font lives in the controls only: the face
// text, the size text and the check boxes.
#include "platform/forms.h"

#include <QDialog>
#include <QFont>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class Panel;

class TFontDialog : public TForm
{
    Q_OBJECT
public:
    explicit TFontDialog(QWidget *owner = nullptr);

    // Shows Font; none shows the screen's default font. Font is only read.
    void SetSelectedFont(const std::optional<QFont> &font);
    // The font of the controls; none when no installed font matches them.
    std::optional<QFont> GetSelectedFont() const;

    // Font strings: the point size, ".", the face name, style suffixes
    // ("10.DejaVu Sans.Italic.Bold").
    static QString AddStyleSuffixes(const QString &face, int bits);
    void SetFontString(QString s);
    QString GetFontString() const;
    QString GetFaceWithStyles() const;
    int32_t GetPointSize() const;
    int GetStyleBits() const;
    void UpdateExample();
    void FillSizeList(std::optional<QFont> &font);

    // Handlers.
    void FontDialogOnCreate();
    void Dialog1OnSetupShow();
    void EvComboSelect();
    void EvComboSizeSelect();
    void FItalicCheckOnClick();
    void BitBtn1OnClick();

    QComboBox *FNameCombo;
    QComboBox *FSizeCombo;
    QCheckBox *FItalicCheck;
    QCheckBox *FBoldCheck;
    QCheckBox *FOutlineCheck;
    QCheckBox *FStrikeOutCheck;
    QCheckBox *FUnderscoreCheck;
    Panel *FExampleText;

protected:
    void OnSetupShow() override
    {
        Dialog1OnSetupShow();
    }

private:
    QString FaceText() const;
    void SetFaceText(const QString &text);
    QString SizeText() const;
    void SetSizeText(const QString &text);
};
