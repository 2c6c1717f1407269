#pragma once
// The main window in a scratch folder with the shipped language file and a
// profile of its own.
#include "core/helpers.h"
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/backup.h"
#include "mainwindow/main_window.h"
#include "objects/text_object.h"
#include "platform/retained_panel.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <functional>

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

// An object on the current label, its box in hundredths of a millimetre. Set
// fills it in before the window lists it, as the list shows its caption.
template <typename T>
T *Place(TForm1 &form, int32_t x, int32_t y, int32_t w, int32_t h, const std::function<void(T &)> &set = {})
{
    auto *o = new T(form.Panel1);
    o->X = x, o->Y = y, o->W = w, o->H = h;
    if (set)
        set(*o);
    form.ADDOBJECT(o);
    return o;
}

// A text in DejaVu Sans of 12 points, at X on the label's bottom edge.
inline TTextCtrlObject *AddText(TForm1 &form, const QString &text, int32_t x = 0)
{
    return Place<TTextCtrlObject>(form, x, 0, 0, 0, [&](TTextCtrlObject &o) {
        o.Text = text;
        o.FontDescr->Assign(QStringLiteral("DejaVu Sans"), 12, 0);
    });
}

// The surface painted at a fixed size, read back as device pixels (origin bottom left).
struct Surface : Window
{
    explicit Surface(int w = 300, int h = 300) { Resize(*form, QSize(w, h)); }
    ~Surface()
    {
        Lwidth = LHeight = 0;
        EnableGrid = GridOnTop = false;
        GridSize = 0;
    }
    QImage Paint() { return Paint(*form); }

    static void Resize(TForm1 &form, const QSize &size)
    {
        form.Panel1->setFixedSize(size);
        QCoreApplication::processEvents();
    }
    static QImage Paint(TForm1 &form)
    {
        form.Panel1->InvalidateAll();
        form.Panel1->repaint();
        return form.Panel1->Image().copy();
    }
    // The image's pixel of a device point.
    static QPoint Pixel(const QImage &img, int x, int y) { return QPoint(x, img.height() - 1 - y); }
    static QRgb At(const QImage &img, int x, int y) { return img.pixel(Pixel(img, x, y)) & 0xFFFFFF; }
};
