#pragma once
// The dialog in which the user chooses the image file of a new picture: a
// drive and a directory, the files there whose extension belongs to one of
// the ticked image types, and a preview of the file in focus, fitted into a
// white panel. The image types are the file extensions the image library
// offers; without the library the only type is "BMP".
//
// Run it modally; after OK, FileName names the file last focused ('' when
// none was).
#include "platform/bitmap.h"

#include "platform/forms.h"

#include <QDialog>
#include <memory>

class DirectoryListBox;
class Panel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TGBM;

class TOpenImageDialog : public TForm
{
    Q_OBJECT
public:
    explicit TOpenImageDialog(QWidget *owner = nullptr);
    ~TOpenImageDialog() override;

    QPushButton *OkButton, *CancelButton;
    QComboBox *DriveComboBox1;
    DirectoryListBox *DirectoryListBox1;
    QLineEdit *Edit1;
    QPushButton *SpeedButton1;
    QListWidget *CheckListBox1; // the image types, one extension an item
    QListWidget *ListBox1;      // the files of the directory
    Panel *Panel1;
    QLabel *Image1; // the preview, drawn stretched to its size
    TBitmap Image1Bitmap;

    std::unique_ptr<TGBM> ImageLibrary; // none when the library cannot be used
    QString FileName;

    // Handlers.
    void OpenImageDialogOnCreate();
    void OpenImageDialogOnSetupShow();
    void OpenImageDialogOnDestroy();
    void SpeedButton1OnClick();
    void CheckListBox1OnExit();
    void DirectoryListBox1OnChange();
    void ListBox1OnItemFocus(int index);

    // The type items of one extension list: the parts between single blanks,
    // empty ones included.
    static QStringList SplitExtensions(const QString &list);

protected:
    void OnSetupShow() override
    {
        OpenImageDialogOnSetupShow();
    }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddType(const QString &extension);
};
