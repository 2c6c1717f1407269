#pragma once
// The main window in a scratch folder with the shipped language file and a
// profile of its own.
#include "core/helpers.h"
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/backup.h"
#include "mainwindow/main_window.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

// The entries of a menu as they are once it opens.
inline QList<QAction *> OpenedEntries(QMenu *menu)
{
    Q_EMIT menu->aboutToShow();
    return menu->actions();
}

// A run of the program in a scratch folder: its language file and profile.
struct ProgramRun
{
    ScratchDir dir;
    ModalScript script;
    ProgramRun(bool withLanguage = true)
    {
        if (withLanguage)
            dir.CopyLanguage();
        TForm1::ProfileOverride = dir.Path(QStringLiteral("Tagora.INI"));
        LanguageFile = DefaultLanguageFile;
        Modified = false;
        // Backups of the run go to the scratch folder, and the run has made none yet.
        BackupDir = dir.Path(QStringLiteral("Backup"));
        DocumentBackups.clear();
        BackupSources.clear();
    }
    ~ProgramRun() { TForm1::ProfileOverride.clear(); }
};


// A shown main window of a fresh run, its design surface at a known size.
struct Window : ProgramRun
{
    std::unique_ptr<TForm1> form;
    explicit Window(int width = 501, int height = 475) : form(std::make_unique<TForm1>())
    {
        form->show();
        form->resize(width, height);
        // A label of a set-up sheet, so that objects can be placed on it.
        Lwidth = 50;
        LHeight = 30;
    }
    ~Window()
    {
        Lwidth = LHeight = 0;
        Modified = false;
        form->close();
    }
};
