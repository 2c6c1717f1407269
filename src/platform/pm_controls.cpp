// The library of controls: the predefined classes a template may name, the
// classes registered by name, and the libraries that register them.
#include "platform/pm_windows.h"

#include "platform/application.h"
#include "platform/color_select.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <climits>

namespace {

// Answers the two value messages with 1 when done. A handle whose widget is no spin box gives 0,
// and other messages fall to the default procedure.
MRESULT SpinButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto *spin = qobject_cast<QSpinBox *>(WinWidget(hwnd));
    if (!spin)
        return 0;
    switch (msg) {
    case SPBM_SETCURRENTVALUE:
        // A value that differs makes the spin box signal, so the owner gets SPBN_CHANGE for this
        // message as well as for the user's edits.
        spin->setValue(LONG(LONGFROMMP(mp1)));
        return 1;
    case SPBM_QUERYVALUE: {
        auto *value = static_cast<LONG *>(PVOIDFROMMP(mp1));
        if (!value)
            return 0;
        // With the flag, text still being typed is turned into a value before the read.
        if (SHORT2FROMMP(mp2) & SPBQ_ALWAYSUPDATE)
            spin->interpretText();
        *value = spin->value();
        return 1;
    }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct WindowClass
{
    CreateWidgetFn create = nullptr;
    PFNWP proc = nullptr;
};

// The one table behind registration, queries and MakeItem. Being a local static, it is built on
// first use, whatever the order in which files are initialised.
QHash<QByteArray, WindowClass> &Classes()
{
    static QHash<QByteArray, WindowClass> classes;
    return classes;
}

struct Library
{
    HLIB handle;
    QString name;
    LibraryEntry entry;
    // Loads not yet matched by WinDeleteLibrary; the entry's hooks run on the steps from 0 to 1
    // and from 1 to 0.
    int loads = 0;
};

QList<Library> &Libraries()
{
    static QList<Library> libraries{{1, QStringLiteral("WPCONFIG"), ColorSelectLibrary()}};
    return libraries;
}

// The result points into the list and is good until a library is added or removed.
Library *FindLibrary(HLIB h)
{
    for (Library &l : Libraries())
        if (l.handle == h)
            return &l;
    return nullptr;
}

Library *FindLibrary(const QString &name)
{
    for (Library &l : Libraries())
        if (l.name.compare(name, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

} // namespace

namespace pm {

// Reads four bytes, lowest first: 78 56 34 12 gives 0x12345678. Data too short gives 0, which
// callers use as "absent": no limits, no parameters, no frame flags.
LONG ReadLong(const QByteArray &data, int offset)
{
    if (data.size() < offset + 4)
        return 0;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(data[offset + i]);
    return LONG(v);
}

// An empty result means the item cannot be made, and WinCreateDlg then gives up the whole dialog.
// The new widget has no handle yet; AddWindow assigns it after this returns.
Made MakeItem(const DlgItem &item, QWidget *parent)
{
    if (!item.className.isEmpty()) {
        const auto it = Classes().constFind(item.className);
        if (it == Classes().constEnd() || !it->create)
            return {};
        return {it->create(parent), it->proc};
    }
    switch (item.classNumber) {
    case WC_STATIC: {
        if ((item.style & 0xFF) != SS_TEXT)
            return {};
        const bool mnemonic = item.style & DT_MNEMONIC;
        auto *label = new QLabel(MnemonicText(item.text, mnemonic), parent);
        // Remembered on the label so that WinSetWindowText can treat later texts the same way and
        // WinCreateDlg can find the labels needing a buddy.
        label->setProperty(kMnemonic, mnemonic);
        const Qt::Alignment h = item.style & DT_CENTER ? Qt::AlignHCenter
                                : item.style & DT_RIGHT ? Qt::AlignRight
                                                        : Qt::AlignLeft;
        const Qt::Alignment v = item.style & DT_BOTTOM ? Qt::AlignBottom
                                : item.style & DT_VCENTER ? Qt::AlignVCenter
                                                          : Qt::AlignTop;
        label->setAlignment(h | v);
        return {label, WinDefWindowProc};
    }
    case WC_BUTTON: {
        if ((item.style & 0xF) != BS_PUSHBUTTON)
            return {};
        auto *button = new QPushButton(MnemonicText(item.text, true), parent);
        button->setDefault(item.style & BS_DEFAULT);
        // The handle is looked up at the click, since none exists when this is connected. The
        // owner is the dialog, which gets the button's id as the command.
        QObject::connect(button, &QPushButton::clicked, button, Guarded([button](bool) {
            const HWND h = WinHandle(button);
            WinSendMsg(WinQueryWindow(h, QW_OWNER), WM_COMMAND,
                       MPFROMSHORT(IdOf(h)), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
        }));
        return {button, WinDefWindowProc};
    }
    case WC_SPINBUTTON: {
        auto *spin = new QSpinBox(parent);
        // SPBCDATA: size, text limit, lower limit, upper limit, master, handwriting data.
        const bool limits = ReadLong(item.ctlData, 0) >= 16;
        // The control data runs on to the end of the template, so its length proves nothing; the
        // block's own size must reach 16, the end of the upper limit at offset 12. Without limits
        // the full int range replaces the spin box's default of 0 to 99.
        spin->setRange(limits ? ReadLong(item.ctlData, 8) : INT_MIN,
                       limits ? ReadLong(item.ctlData, 12) : INT_MAX);
        if (const LONG textLimit = ReadLong(item.ctlData, 4); limits && textLimit > 0)
            spin->findChild<QLineEdit *>()->setMaxLength(textLimit);
        spin->setAlignment(item.style & SPBS_JUSTRIGHT ? Qt::AlignRight : Qt::AlignLeft);
        spin->setReadOnly(item.style & SPBS_READONLY);
        spin->setAccelerated(item.style & SPBS_FASTSPIN);
        QObject::connect(spin, &QSpinBox::valueChanged, spin, Guarded([spin](int) {
            const HWND h = WinHandle(spin);
            WinSendMsg(WinQueryWindow(h, QW_OWNER), WM_CONTROL,
                       MPFROM2SHORT(IdOf(h), SPBN_CHANGE), MPFROMHWND(h));
        }));
        return {spin, SpinButtonProc};
    }
    }
    return {};
}

} // namespace pm

// --- Classes and libraries --------------------------------------------------

bool WinRegisterClass(const QByteArray &className, CreateWidgetFn create, PFNWP proc)
{
    if (className.isEmpty() || !create)
        return false;
    // Registering a name again replaces its entry. Windows already made keep the procedure that
    // AddWindow stored for them.
    Classes().insert(className, WindowClass{create, proc});
    return true;
}

bool WinDeregisterClass(const QByteArray &className) { return Classes().remove(className) > 0; }

bool WinQueryClassInfo(const QByteArray &className) { return Classes().contains(className); }

HLIB WinLoadLibrary(const char *name)
{
    if (!name)
        return NULLHANDLE;
    QString module = QString::fromLocal8Bit(name);
    // With no separator both searches give -1, so the cut starts at 0 and keeps the whole name.
    // "C:\OS2\wpconfig.dll" is cut to "wpconfig.dll", then to "wpconfig", which matches WPCONFIG.
    module = module.mid(qMax(module.lastIndexOf(u'/'), module.lastIndexOf(u'\\')) + 1);
    if (module.endsWith(QLatin1String(".DLL"), Qt::CaseInsensitive))
        module.chop(4);
    Library *lib = FindLibrary(module);
    if (!lib)
        return NULLHANDLE;
    if (lib->loads++ == 0 && lib->entry.load)
        lib->entry.load();
    return lib->handle;
}

bool WinDeleteLibrary(HLIB h)
{
    Library *lib = FindLibrary(h);
    // A delete without a matching load is refused, so the count does not go below 0.
    if (!lib || lib->loads == 0)
        return false;
    if (--lib->loads == 0 && lib->entry.free)
        lib->entry.free();
    return true;
}

void InstallLibrary(const QString &moduleName, LibraryEntry entry)
{
    if (Library *lib = FindLibrary(moduleName)) {
        // The handle and the load count stay, so handles already given out remain valid.
        lib->entry = entry;
        return;
    }
    static HLIB next = 2; // after the built-in library; handles are never given twice
    Libraries().append({next++, moduleName, entry, 0});
}

void RemoveLibrary(const QString &moduleName)
{
    Library *lib = FindLibrary(moduleName);
    if (!lib)
        return;
    // Runs once, however many loads are outstanding.
    if (lib->loads > 0 && lib->entry.free)
        lib->entry.free();
    // Copied out because lib points into the list that removeIf is about to rearrange.
    const HLIB h = lib->handle;
    Libraries().removeIf([h](const Library &l) { return l.handle == h; });
}
