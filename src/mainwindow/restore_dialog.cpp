/*
 * Lists the backups that can be restored and hands the path of the chosen one back in BackupFile.
 * The constructor builds and binds the controls, which the setup before showing then translates
 * and fills. Each list item carries its path as user data, and the OK button reads it from there.
 * Without backups the dialog says so and ends as cancelled.
 */
#include "mainwindow/restore_dialog.h"

#include "core/language.h"
#include "mainwindow/backup.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/modal.h"

#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace {

const ControlDef Controls[] = {
    {Ctl::ListBox, "ListBox1", nullptr, "", 0, 40, 392, 206},
    {Ctl::Button, "Button1", nullptr, "%14002", 206, 6, 90, 28, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "Button2", nullptr, "%100001", 298, 6, 90, 28, nullptr, cfNone, cmdCancel},
};

} // namespace

TForm12::TForm12(QWidget *owner) : TForm(owner)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("%14000"));
    resize(392, 246);
    BuildControls(this, Controls);
    ListBox1 = Control<QListWidget>(this, "ListBox1");
    Button1 = Control<QPushButton>(this, "Button1");
    Button2 = Control<QPushButton>(this, "Button2");
    BindClick(Button1, [this] { Button1OnClick(); });
}

void TForm12::Form12OnSetupShow()
{
    TranslateForm(this);
    const QList<RestorableBackup> backups = RestorableBackups();
    if (backups.isEmpty()) {
        Modal::MessageBox(GetText(14001));
        // Closing from within the show would come before the dialog's own
        // loop starts; queued, it ends that loop.
        QMetaObject::invokeMethod(this, [this] { done(cmdCancel); }, Qt::QueuedConnection);
        return;
    }
    // Two backups may share their date and time; each item carries its path.
    for (const RestorableBackup &backup : backups) {
        auto *item = new QListWidgetItem(BackupText(backup.time), ListBox1);
        item->setData(Qt::UserRole, backup.path);
    }
    // The first row is preselected, so OK works without a click in the list.
    ListBox1->setCurrentRow(0);
}

void TForm12::Button1OnClick()
{
    // A current item need not be selected; without a selected one BackupFile keeps its value.
    const QListWidgetItem *item = ListBox1->currentItem();
    if (item && item->isSelected())
        BackupFile = item->data(Qt::UserRole).toString();
}
