#pragma once
// The main window with backups on, and what its document holds.
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "mainwindow/restore_dialog.h"
#include "window_support.h"

#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

inline QStringList ObjectTexts(TForm1 &f)
{
    QStringList t;
    for (Tlabeldata *l : f.Labels())
        for (TCtrlObject *o : l->LAYOUT)
            t << static_cast<TTextCtrlObject *>(o)->Text;
    return t;
}

// A window whose backups run every five minutes.
struct BackupWindow : Window
{
    BackupWindow()
    {
        // As a run whose profile holds five minutes: the timer starts with them.
        Autobackup = true;
        BackupInterval = 5;
        form->Timer1.Stop();
        form->MENUITEM64ONCLICK();
    }
};

// What the restore dialog offers, in its order: the text and the path of
// each item. The dialog is cancelled.
struct Offered
{
    QStringList texts, paths;
};
inline Offered OfferedForRestoring(TForm1 &f)
{
    Offered offered;
    Modal::ExpectDialog([&offered](QDialog &d) {
        auto &dialog = static_cast<TForm12 &>(d);
        for (int i = 0; i < dialog.ListBox1->count(); ++i) {
            offered.texts << dialog.ListBox1->item(i)->text();
            offered.paths << dialog.ListBox1->item(i)->data(Qt::UserRole).toString();
        }
        dialog.Button2->click();
    });
    f.MenuItem58OnClick();
    return offered;
}

// Restores the backup at Path through the restore dialog, discarding the
// document when asked.
inline void RestoreThrough(TForm1 &f, const QString &path)
{
    Modal::ExpectDialog([path](QDialog &d) {
        auto &dialog = static_cast<TForm12 &>(d);
        for (int i = 0; i < dialog.ListBox1->count(); ++i)
            if (dialog.ListBox1->item(i)->data(Qt::UserRole).toString() == path)
                dialog.ListBox1->setCurrentRow(i);
        EXPECT_EQ(dialog.ListBox1->currentItem()->data(Qt::UserRole).toString(), path);
        dialog.Button1->click();
    });
    Modal::ExpectMessage(cmdYes);
    f.MenuItem58OnClick();
}
