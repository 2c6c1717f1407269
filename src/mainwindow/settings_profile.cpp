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

QString TForm1::ProfileOverride;

QString TForm1::ProfileName()
{
    if (!ProfileOverride.isEmpty())
        return QFileInfo(ProfileOverride).absoluteFilePath();
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absolutePath() + u'/' + exe.completeBaseName() + QStringLiteral(".INI");
}

namespace {

const QString PageSettings = QStringLiteral("PageSettings");
const QString Sysconfig = QStringLiteral("Sysconfig");
const QString Defaultfont = QStringLiteral("Defaultfont");

int32_t ReadInt(const TIniFile &ini, const QString &section, const char *key, int32_t current)
{
    return StrToInt(ini.ReadString(section, QLatin1String(key), QString::number(current)));
}

long double ReadFloat(const TIniFile &ini, const QString &section, const char *key, long double current)
{
    return StrToFloat(ini.ReadString(section, QLatin1String(key), FloatToStr(current)));
}

bool ReadBool(const TIniFile &ini, const QString &section, const char *key, bool def)
{
    return ini.ReadBool(section, QLatin1String(key), def);
}

void WriteInt(TIniFile &ini, const QString &section, const char *key, int64_t v)
{
    ini.WriteString(section, QLatin1String(key), QString::number(v));
}

void WriteFloat(TIniFile &ini, const QString &section, const char *key, long double v)
{
    ini.WriteString(section, QLatin1String(key), FloatToStr(v));
}

void WriteBool(TIniFile &ini, const QString &section, const char *key, bool v)
{
    ini.WriteBool(section, QLatin1String(key), v);
}

} // namespace

void TForm1::ReadSettings()
{
    const TIniFile &ini = *IniFile;
    ReadInt(ini, PageSettings, "DataVersion", 0); // read and ignored
    Measurements = ReadBool(ini, PageSettings, "Measurements", false);

    Autobackup = ReadBool(ini, Sysconfig, "Autobackup", true);
    // What the options show is in force: none, or 0, is their least value.
    BackupInterval = uint16_t(ReadInt(ini, Sysconfig, "BackupInterval", 0));
    if (BackupInterval == 0)
        BackupInterval = DefaultBackupInterval;
    EnableGrid = ReadBool(ini, Sysconfig, "EnableGrid", false);
    GridOnTop = ReadBool(ini, Sysconfig, "GridOnTop", false);
    SnapToGrid = ReadBool(ini, Sysconfig, "SnapToGrid", false);
    LeaveImages = ReadBool(ini, Sysconfig, "LeaveImages", false);
    GridSize = uint16_t(ReadInt(ini, Sysconfig, "GridSize", 0));

    TopMargen = ReadFloat(ini, PageSettings, "TopMargen", TopMargen);
    LeftMargen = ReadFloat(ini, PageSettings, "LeftMargen", LeftMargen);
    HorizonSpace = ReadFloat(ini, PageSettings, "HorizonSpace", HorizonSpace);
    VerticalSpace = ReadFloat(ini, PageSettings, "VerticalSpace", VerticalSpace);
    LHeight = ReadFloat(ini, PageSettings, "LHeight", LHeight);
    Lwidth = ReadFloat(ini, PageSettings, "Lwidth", Lwidth);
    HNumber = uint16_t(ReadInt(ini, PageSettings, "HNumber", HNumber));
    VNumber = uint16_t(ReadInt(ini, PageSettings, "VNumber", VNumber));

    const QFont sys = SystemDefaultFont();
    const QFontMetrics fm(sys);
    DefaultFontName = ShortString(ini.ReadString(Defaultfont, QStringLiteral("Name"), FontFaceName(sys)));
    DefaultFontWidth = ReadInt(ini, Defaultfont, "Width", fm.averageCharWidth());
    DefaultFontHeight = ReadInt(ini, Defaultfont, "Height", fm.height());
    DefaultPointSize = ReadInt(ini, Defaultfont, "PointSize", QFontInfo(sys).pointSize());
    DefaultAttributes = uint8_t(ReadInt(ini, Defaultfont, "Attributes", FontStyleBits(sys)));
    DefaultTextColor = uint32_t(ReadInt(ini, Defaultfont, "Color", 0));
    DefaultBackColor = uint32_t(ReadInt(ini, Defaultfont, "BackColor", 0xFFFFFF));
    DefaultBackColored = ReadBool(ini, Defaultfont, "BackColored", false);

    LanguageFile = ShortString(ini.ReadString(Sysconfig, QStringLiteral("LanguageFile"), LanguageFile));
}

void TForm1::ReadWindowPos()
{
    const QString WindowPos = QStringLiteral("WindowPos");
    SetLeft(ReadInt(*IniFile, WindowPos, "Left", Left()));
    SetBottom(ReadInt(*IniFile, WindowPos, "Bottom", Bottom()));
    // A damaged size must not make a window (and images of it) of that size.
    const QSize most = MostClientSize();
    SetWidth(std::min(ReadInt(*IniFile, WindowPos, "Width", Width()), most.width()));
    SetHeight(std::min(ReadInt(*IniFile, WindowPos, "Height", Height()), most.height()));
}

void TForm1::WriteSettings()
{
    TIniFile &ini = *IniFile;
    // The whole profile goes to disk in one replace.
    ini.BeginUpdate();
    ini.WriteString(PageSettings, QStringLiteral("DataVersion"), QStringLiteral("1"));
    WriteBool(ini, PageSettings, "Measurements", Measurements);
    WriteFloat(ini, PageSettings, "TopMargen", TopMargen);
    WriteFloat(ini, PageSettings, "LeftMargen", LeftMargen);
    WriteFloat(ini, PageSettings, "HorizonSpace", HorizonSpace);
    WriteFloat(ini, PageSettings, "VerticalSpace", VerticalSpace);
    WriteFloat(ini, PageSettings, "LHeight", LHeight);
    WriteFloat(ini, PageSettings, "Lwidth", Lwidth);
    WriteInt(ini, PageSettings, "HNumber", HNumber);
    WriteInt(ini, PageSettings, "VNumber", VNumber);
    ini.WriteString(PageSettings, QStringLiteral("Template"), TemplateName);

    ini.WriteString(Defaultfont, QStringLiteral("Name"), DefaultFontName);
    WriteInt(ini, Defaultfont, "Width", DefaultFontWidth);
    WriteInt(ini, Defaultfont, "Height", DefaultFontHeight);
    WriteInt(ini, Defaultfont, "PointSize", DefaultPointSize);
    WriteInt(ini, Defaultfont, "Attributes", DefaultAttributes);
    WriteInt(ini, Defaultfont, "Color", int32_t(DefaultTextColor));
    WriteInt(ini, Defaultfont, "BackColor", int32_t(DefaultBackColor));
    WriteBool(ini, Defaultfont, "BackColored", DefaultBackColored);

    const QString WindowPos = QStringLiteral("WindowPos");
    WriteInt(ini, WindowPos, "Left", Left());
    WriteInt(ini, WindowPos, "Bottom", Bottom());
    WriteInt(ini, WindowPos, "Width", Width());
    WriteInt(ini, WindowPos, "Height", Height());

    // The palette exists only once the window has been shown; an early close
    // has no palette values to write.
    if (Tools) {
        const QString ToolBar = QStringLiteral("ToolBar");
        WriteInt(ini, ToolBar, "PosX", Tools->Left());
        WriteInt(ini, ToolBar, "PosY", Tools->Bottom());
        WriteInt(ini, ToolBar, "Dock", Tools->DockingState());
        WriteInt(ini, ToolBar, "DockPlace", Tools->ToolbarAlign());
        WriteBool(ini, ToolBar, "TextOnly", Tools->TextOnly());
    }

    WriteBool(ini, Sysconfig, "Autobackup", Autobackup);
    WriteBool(ini, Sysconfig, "EnableGrid", EnableGrid);
    WriteBool(ini, Sysconfig, "GridOnTop", GridOnTop);
    WriteBool(ini, Sysconfig, "SnapToGrid", SnapToGrid);
    WriteBool(ini, Sysconfig, "LeaveImages", LeaveImages);
    WriteInt(ini, Sysconfig, "GridSize", GridSize);
    WriteInt(ini, Sysconfig, "BackupInterval", BackupInterval);
    ini.WriteString(Sysconfig, QStringLiteral("LanguageFile"), LanguageFile);
    ini.EndUpdate();
}

void TForm1::ReadToolBar()
{
    const QString ToolBar = QStringLiteral("ToolBar");
    Tools->SetLeft(ReadInt(*IniFile, ToolBar, "PosX", 100));
    Tools->SetBottom(ReadInt(*IniFile, ToolBar, "PosY", 100));
    Tools->SetDockingState(ReadInt(*IniFile, ToolBar, "Dock", 1));
    Tools->SetToolbarAlign(ReadInt(*IniFile, ToolBar, "DockPlace", Tools->ToolbarAlign()));
    Tools->SetTextOnly(uint8_t(ReadInt(*IniFile, ToolBar, "TextOnly", Tools->TextOnly() ? 1 : 0)) != 0);
}
