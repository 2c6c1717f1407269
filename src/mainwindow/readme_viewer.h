#pragma once
// The read-me viewer: the read-me file of the chosen language, or the
// program's own "READ.ME", with a button that switches between the two when
// the language has a file of its own.
#include "platform/forms.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class Panel;

class TForm8 : public TForm
{
    Q_OBJECT
public:
    explicit TForm8(QWidget *owner = nullptr);
    ~TForm8() override;

    Panel *Panel1;
    QPushButton *Button1; // the language toggle
    QPushButton *BitBtn1;
    QPlainTextEdit *Memo1;
    QLabel *Label1; // shown instead of the text when the file is missing

    void Form8OnSetupShow();
    void ShowTextFile(bool Default);
    void Button1OnClick();
    void Form8OnResize();

protected:
    void OnSetupShow() override
    {
        Form8OnSetupShow();
    }
    void resizeEvent(QResizeEvent *e) override;
};

// The read-me that comes with the program, in every language.
inline const QString DefaultReadMeFile = QStringLiteral("READ.ME");

// The lines of a text file found without regard to case; false when there is
// no such file or it cannot be read.
bool LoadTextFile(const QString &name, QStringList &lines);

extern TForm8 *Form8;
