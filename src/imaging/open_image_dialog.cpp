/*
 * Lets the user pick an image file by drive, directory and extension, with a live preview. The
 * constructor builds the controls, connects them and fills the type list from the image library;
 * showing the dialog then sets the starting directory. Changing the directory or closing the type
 * list rebuilds the file list through the ticks in CheckListBox1. Focusing a file stores its full
 * path in FileName and draws it, through ImageLibrary when there is one and through the bitmap's
 * own reader otherwise. The handlers share the controls, so these must exist before any signal is
 * connected.
 */
#include "imaging/open_image_dialog.h"

#include "core/language.h"
#include "imaging/gbm.h"
#include "platform/application.h"
#include "platform/directory_list.h"
#include "platform/exceptions.h"
#include "platform/forms.h"
#include "platform/modal.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <cmath>

namespace {

// The controls above the directory list, and those after it, in tab order.
const ControlDef ControlsBefore[] = {
    {Ctl::Button, "OkButton", nullptr, "%100000", 2, -1, 100, 30, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "CancelButton", nullptr, "%100001", 375, 0, 100, 30, nullptr, cfNone, cmdCancel},
    {Ctl::ComboBox, "DriveComboBox1", nullptr, "", 0, 270, 201, 28},
};
const ControlDef ControlsAfter[] = {
    {Ctl::Edit, "Edit1", nullptr, "BMP", 0, 300, 186, 28},
    {Ctl::Button, "SpeedButton1", nullptr, "", 185, 300, 16, 26},
    {Ctl::ListBox, "CheckListBox1", nullptr, "", 0, 200, 201, 100, nullptr, cfHidden},
    {Ctl::ListBox, "ListBox1", nullptr, "", 205, 225, 271, 100},
    {Ctl::Panel, "Panel1", nullptr, "", 207, 36, 268, 184},
    {Ctl::Label, "Image1", "Panel1", "", 123, 64, 50, 50},
};

// The drop-down button's glyph: a blue arrow pointing down.
QIcon ArrowGlyph()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(0, 0, 255));
    p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(17, 6), QPointF(10, 15)}));
    return QIcon(pm);
}

// The root directory already ends in a slash: "/" stays "/", while "/home" becomes "/home/", so a
// file name can be appended to either.
QString WithSlash(const QString &dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

} // namespace

// The directory list is built between the two control tables because creation order gives the tab
// order. The pointers are fetched once both tables are built, and the type list is filled last.
TOpenImageDialog::TOpenImageDialog(QWidget *owner) : TForm(owner)
{
    setObjectName(QStringLiteral("OpenImageDialog"));
    setWindowTitle(QStringLiteral("%101000"));
    setFixedSize(479, 331);
    BuildControls(this, ControlsBefore);
    DirectoryListBox1 = new DirectoryListBox(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    PlaceBottomLeft(DirectoryListBox1, 0, 35, 201, 230);
    BuildControls(this, ControlsAfter);
    OkButton = Control<QPushButton>(this, "OkButton");
    CancelButton = Control<QPushButton>(this, "CancelButton");
    DriveComboBox1 = Control<QComboBox>(this, "DriveComboBox1");
    Edit1 = Control<QLineEdit>(this, "Edit1");
    SpeedButton1 = Control<QPushButton>(this, "SpeedButton1");
    CheckListBox1 = Control<QListWidget>(this, "CheckListBox1");
    ListBox1 = Control<QListWidget>(this, "ListBox1");
    Panel1 = Control<Panel>(this, "Panel1");
    Image1 = Control<QLabel>(this, "Image1");

    Edit1->setReadOnly(true);
    // A speed button takes no focus, so that pressing it while the type
    // list is open does not first close the list by leaving it.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setIcon(ArrowGlyph());
    SpeedButton1->setIconSize(QSize(12, 12));
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->setAutoFillBackground(true);
    Image1->setScaledContents(true);
    Image1->setWordWrap(true);
    Image1->setAlignment(Qt::AlignCenter);
    for (const QFileInfo &drive : QDir::drives())
        DriveComboBox1->addItem(drive.absoluteFilePath());
    DriveComboBox1->addItem(QDir::homePath());

    // The activated signal comes from a choice by the user, not from changes made in code, so
    // filling the box does not move the directory.
    connect(DriveComboBox1, &QComboBox::activated, this,
            Guarded([this](int i) { DirectoryListBox1->SetDirectory(DriveComboBox1->itemText(i)); }));
    connect(DirectoryListBox1, &DirectoryListBox::changed, this, Guarded([this] { DirectoryListBox1OnChange(); }));
    BindClick(SpeedButton1, [this] { SpeedButton1OnClick(); });
    CheckListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::currentRowChanged, this, Guarded([this](int i) { ListBox1OnItemFocus(i); }));
    OpenImageDialogOnCreate();
}

// Defined here, where TGBM is a complete type, as the unique_ptr needs that to delete it; the
// header has just a forward declaration.
TOpenImageDialog::~TOpenImageDialog() { OpenImageDialogOnDestroy(); }


// The event is passed on after it has been looked at, so the list still does its own focus
// handling. The visibility test ignores a focus loss that arrives once the list is hidden.
bool TOpenImageDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the type list for another control closes and applies it; a
    // popup or another window taking the focus for a while does not.
    if (watched == CheckListBox1 && event->type() == QEvent::FocusOut && CheckListBox1->isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            RunGuarded([this] { CheckListBox1OnExit(); });
    }
    return QDialog::eventFilter(watched, event);
}

// "TIF  JPG", with two blanks, gives "TIF", "" and "JPG"; an empty list gives one empty item.
QStringList TOpenImageDialog::SplitExtensions(const QString &list) { return list.split(u' '); }

void TOpenImageDialog::AddType(const QString &extension)
{
    auto *item = new QListWidgetItem(extension, CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so the state is set even
    // though it is unticked.
    item->setCheckState(Qt::Unchecked);
}

void TOpenImageDialog::OpenImageDialogOnCreate()
{
    try {
        ImageLibrary = std::make_unique<TGBM>();
        const int32_t n = ImageLibrary->QueryNFileTypes();
        for (int32_t i = 0; i < n; ++i) {
            QString shortName, longName, extensions;
            int32_t flags = 0;
            ImageLibrary->QueryFileType(i, shortName, longName, extensions, flags);
            for (const QString &ext : SplitExtensions(extensions))
                AddType(ext);
        }
    } catch (const std::exception &) {
        // Without the library, or with one that fails its queries, BMP files
        // are read by the bitmap itself.
        ImageLibrary.reset();
        // Types added before a failure stay in the list, so BMP can occur twice. The initial tick
        // and the file filter both go by the first match, which keeps them in agreement.
        AddType(QStringLiteral("BMP"));
    }
    CheckListBox1->setCurrentRow(0);
    // Only BMP starts ticked, matching the text Edit1 is built with. The library need not offer
    // that type, hence the test before first().
    const QList<QListWidgetItem *> bmp = CheckListBox1->findItems(QStringLiteral("BMP"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!bmp.isEmpty())
        bmp.first()->setCheckState(Qt::Checked);
}

void TOpenImageDialog::OpenImageDialogOnSetupShow()
{
    TranslateForm(this);
    DirectoryListBox1->SetDirectory(QDir::currentPath());
}

void TOpenImageDialog::OpenImageDialogOnDestroy() { ImageLibrary.reset(); }

void TOpenImageDialog::SpeedButton1OnClick()
{
    if (CheckListBox1->isVisible()) {
        CheckListBox1OnExit();
        return;
    }
    // The list overlaps the lower part of the directory list, so it is raised above it. It must
    // also take the focus, since losing the focus is what closes it later.
    CheckListBox1->show();
    CheckListBox1->raise();
    CheckListBox1->setFocus();
}

void TOpenImageDialog::CheckListBox1OnExit()
{
    CheckListBox1->hide();
    QStringList ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked << CheckListBox1->item(i)->text();
    // With BMP and TIF ticked the box reads "BMP;TIF".
    Edit1->setText(ticked.isEmpty() ? QStringLiteral("BMP") : ticked.join(u';'));
    // The directory is unchanged, so nothing else would refill the file list for the new ticks.
    DirectoryListBox1OnChange();
}

void TOpenImageDialog::DirectoryListBox1OnChange()
{
    // Clearing leaves no current row; the focus handler then finds no item and returns, so
    // FileName and the preview stay as they were.
    ListBox1->clear();
    const QDir dir(WithSlash(DirectoryListBox1->Directory()));
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // Only plain files: a pipe or a device named like a picture would
        // block the preview's read.
        if (name.startsWith(u'.') || entry.isDir() || !entry.isFile())
            continue;
        // The last dot counts: "a.tar.gz" has the extension GZ. A name without a dot is left out.
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0)
            continue;
        // Upper case lets "photo.bmp" match the type BMP.
        const QString ext = name.mid(dot + 1).toUpper();
        // The first type of that extension decides.
        for (int i = 0; i < CheckListBox1->count(); ++i)
            if (CheckListBox1->item(i)->text() == ext) {
                if (CheckListBox1->item(i)->checkState() == Qt::Checked)
                    ListBox1->addItem(name);
                // Stopping at the first match also keeps a name from being listed twice when a
                // type is repeated.
                break;
            }
    }
}

void TOpenImageDialog::ListBox1OnItemFocus(int index)
{
    // A row of -1, meaning no current row, yields a null item.
    const QListWidgetItem *item = ListBox1->item(index);
    if (!item)
        return;
    // Set before the file is read, so a file whose preview fails can still be chosen with OK.
    FileName = WithSlash(DirectoryListBox1->Directory()) + item->text();
    // While the user browses, a file that cannot be read says so in the
    // preview, without a message box; the message comes when it is chosen.
    const int pw = Panel1->width(), ph = Panel1->height();
    try {
        if (ImageLibrary)
            ImageLibrary->ReadBitmap(FileName, Image1Bitmap);
        else
            Image1Bitmap.LoadFromFile(FileName);
    } catch (const std::exception &e) {
        // The exception's own message is shown only when the library is in use and the error is
        // the platform's Exception; other failures get the text BmpOnlyFailure makes from the
        // error and the file name.
        const auto *ex = dynamic_cast<const Exception *>(&e);
        // Drops the previous picture, so that neither the bitmap nor the label keeps showing
        // another file than FileName.
        Image1Bitmap = TBitmap();
        Image1->setPixmap(QPixmap());
        Image1->setText(ImageLibrary && ex ? ex->Message() : BmpOnlyFailure(e, FileName));
        PlaceBottomLeft(Image1, 5, 5, pw - 10, ph - 10);
        return;
    }
    Image1->setText(QString());
    Image1->setPixmap(QPixmap::fromImage(Image1Bitmap.Image()));
    const int bw = Image1Bitmap.Width(), bh = Image1Bitmap.Height();
    // Both divisions below need positive sizes: an empty bitmap would make the factor 0, and a
    // panel of 5 pixels would be a zero divisor.
    if (bw <= 0 || bh <= 0 || pw <= 5 || ph <= 5)
        return;
    // The picture's proportions kept, filling the panel less 5 pixels in
    // the direction that limits it, centred.
    const double f = std::max(double(bw) / (pw - 5), double(bh) / (ph - 5));
    // In a panel of 268 by 184, a picture of 800 by 600 gives 800/263 = 3.04 and 600/179 = 3.35.
    // The larger factor wins, so the picture becomes 239 by 179, placed at 15, 3. A factor below 1
    // enlarges: 100 by 100 becomes 179 by 179.
    const int w = int(std::lround(bw / f)), h = int(std::lround(bh / f));
    PlaceBottomLeft(Image1, pw / 2 - w / 2, ph / 2 - h / 2, w, h);
}
