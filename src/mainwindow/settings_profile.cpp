// Reading and writing the settings profile, in the order the program has
// always used, so that a profile written by one run reads back in the next.
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/tool_palette.h"
#include "platform/conversions.h"
#include "platform/fonts.h"
#include "platform/profile.h"
#include "platform/text_codec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <type_traits>
#include <variant>

QString TForm1::ProfileOverride;

// An override is made absolute against the current directory. Otherwise the profile lies beside
// the executable under its name, less the last suffix only: "label.v2.exe" gives "label.v2.INI".
QString TForm1::ProfileName()
{
    if (!ProfileOverride.isEmpty())
        return QFileInfo(ProfileOverride).absoluteFilePath();
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absolutePath() + u'/' + exe.completeBaseName() + QStringLiteral(".INI");
}

namespace {

// A setting of the profile and the variable that holds it. Numbers are kept as
// decimal text (colours as signed 32-bit numbers), booleans as "1" and "0".
using Variable = std::variant<bool *, uint8_t *, uint16_t *, int32_t *, uint32_t *, long double *, QString *>;

struct Setting
{
    const char *Key;
    Variable Value;
};

struct Section
{
    QString Name;
    QList<Setting> Keys;
};

template <class... F> struct Overloaded : F... { using F::operator()...; };

// A key that is missing or unreadable leaves its variable as it was.
void Read(const TIniFile &ini, const Section &section)
{
    for (const Setting &s : section.Keys) {
        const QLatin1String key(s.Key);
        std::visit(Overloaded{
                       [&](bool *v) { *v = ini.ReadBool(section.Name, key, *v); },
                       [&](long double *v) { *v = StrToFloat(ini.ReadString(section.Name, key, FloatToStr(*v))); },
                       [&](QString *v) { *v = ShortString(ini.ReadString(section.Name, key, *v)); },
                       [&](auto *v) {
                           *v = std::remove_pointer_t<decltype(v)>(
                               StrToInt(ini.ReadString(section.Name, key, QString::number(*v))));
                       },
                   },
                   s.Value);
    }
}

void Write(TIniFile &ini, const Section &section)
{
    for (const Setting &s : section.Keys) {
        const QLatin1String key(s.Key);
        std::visit(Overloaded{
                       [&](bool *v) { ini.WriteBool(section.Name, key, *v); },
                       [&](long double *v) { ini.WriteString(section.Name, key, FloatToStr(*v)); },
                       [&](QString *v) { ini.WriteString(section.Name, key, *v); },
                       [&](uint32_t *v) { ini.WriteString(section.Name, key, QString::number(int32_t(*v))); },
                       [&](auto *v) { ini.WriteString(section.Name, key, QString::number(*v)); },
                   },
                   s.Value);
    }
}

const QString PageSettings = QStringLiteral("PageSettings");

// The settings held in shared variables, each section in the order the
// profile has its keys.
struct SharedSettings
{
    Section Page, Font, System;
};

SharedSettings Shared(bool &measurements)
{
    return {
        {PageSettings,
         {{"Measurements", &measurements},
          {"TopMargen", &TopMargen},
          {"LeftMargen", &LeftMargen},
          {"HorizonSpace", &HorizonSpace},
          {"VerticalSpace", &VerticalSpace},
          {"LHeight", &LHeight},
          {"Lwidth", &Lwidth},
          {"HNumber", &HNumber},
          {"VNumber", &VNumber}}},
        {QStringLiteral("Defaultfont"),
         {{"Name", &DefaultFontName},
          {"Width", &DefaultFontWidth},
          {"Height", &DefaultFontHeight},
          {"PointSize", &DefaultPointSize},
          {"Attributes", &DefaultAttributes},
          {"Color", &DefaultTextColor},
          {"BackColor", &DefaultBackColor},
          {"BackColored", &DefaultBackColored}}},
        {QStringLiteral("Sysconfig"),
         {{"Autobackup", &Autobackup},
          {"EnableGrid", &EnableGrid},
          {"GridOnTop", &GridOnTop},
          {"SnapToGrid", &SnapToGrid},
          {"LeaveImages", &LeaveImages},
          {"GridSize", &GridSize},
          {"BackupInterval", &BackupInterval},
          {"LanguageFile", &LanguageFile}}},
    };
}

struct WindowPlace
{
    int32_t Left, Bottom, Width, Height;
};

Section WindowPos(WindowPlace &p)
{
    return {QStringLiteral("WindowPos"),
            {{"Left", &p.Left}, {"Bottom", &p.Bottom}, {"Width", &p.Width}, {"Height", &p.Height}}};
}

struct ToolBarPlace
{
    int32_t PosX, PosY, Dock, DockPlace;
    uint8_t TextOnly; // read as a byte: only its low eight bits count
};

Section ToolBar(ToolBarPlace &p)
{
    return {QStringLiteral("ToolBar"),
            {{"PosX", &p.PosX}, {"PosY", &p.PosY}, {"Dock", &p.Dock}, {"DockPlace", &p.DockPlace},
             {"TextOnly", &p.TextOnly}}};
}

} // namespace

void TForm1::ReadSettings()
{
    // What a new profile starts with; the sheet layout and the language file
    // keep the values they have.
    Measurements = false;
    Autobackup = true;
    BackupInterval = DefaultBackupInterval;
    EnableGrid = GridOnTop = SnapToGrid = LeaveImages = false;
    GridSize = 0;
    const QFont sys = SystemDefaultFont();
    const QFontMetrics fm(sys);
    DefaultFontName = FontFaceName(sys);
    DefaultFontWidth = fm.averageCharWidth();
    DefaultFontHeight = fm.height();
    DefaultPointSize = QFontInfo(sys).pointSize();
    DefaultAttributes = uint8_t(FontStyleBits(sys));
    DefaultTextColor = 0;
    DefaultBackColor = 0xFFFFFF;
    DefaultBackColored = false;

    const SharedSettings shared = Shared(Measurements);
    for (const Section *section : {&shared.Page, &shared.System, &shared.Font})
        Read(*IniFile, *section);
    // What the options show is in force: 0 is their least value.
    if (BackupInterval == 0)
        BackupInterval = DefaultBackupInterval;
}

void TForm1::ReadWindowPos()
{
    WindowPlace p{Left(), Bottom(), Width(), Height()};
    Read(*IniFile, WindowPos(p));
    SetLeft(p.Left);
    SetBottom(p.Bottom);
    // A damaged size must not make a window (and images of it) of that size.
    const QSize most = MostClientSize();
    SetWidth(std::min(p.Width, most.width()));
    SetHeight(std::min(p.Height, most.height()));
}

void TForm1::WriteSettings()
{
    TIniFile &ini = *IniFile;
    const SharedSettings shared = Shared(Measurements);
    // The whole profile goes to disk in one replace.
    ini.BeginUpdate();
    ini.WriteString(PageSettings, QStringLiteral("DataVersion"), QStringLiteral("1")); // never read back
    Write(ini, shared.Page);
    ini.WriteString(PageSettings, QStringLiteral("Template"), TemplateName); // never read back
    Write(ini, shared.Font);
    WindowPlace window{Left(), Bottom(), Width(), Height()};
    Write(ini, WindowPos(window));
    // The palette exists only once the window has been shown; an early close
    // has no palette values to write.
    if (Tools) {
        ToolBarPlace tools{Tools->Left(), Tools->Bottom(), Tools->DockingState(), Tools->ToolbarAlign(),
                           uint8_t(Tools->TextOnly() ? 1 : 0)};
        Write(ini, ToolBar(tools));
    }
    Write(ini, shared.System);
    ini.EndUpdate();
}

void TForm1::ReadToolBar()
{
    ToolBarPlace p{100, 100, 1, Tools->ToolbarAlign(), uint8_t(Tools->TextOnly() ? 1 : 0)};
    Read(*IniFile, ToolBar(p));
    Tools->SetLeft(p.PosX);
    Tools->SetBottom(p.PosY);
    Tools->SetDockingState(p.Dock);
    Tools->SetToolbarAlign(p.DockPlace);
    Tools->SetTextOnly(p.TextOnly != 0);
}
