#pragma once
// Texts by number from the language files.
#include <QString>
#include <QStringList>

class QObject;

extern QStringList DefaultTexts; // cleaned lines of "Tagora.LNG"
extern QStringList Texts;        // cleaned lines of the chosen language file
extern QString LanguageFile;     // the chosen language file, relative to the current directory
extern QString ReadMeFile;

// The file every text can be found in; it ships with the program.
inline const QString DefaultLanguageFile = QStringLiteral("Tagora.LNG");

void LoadLanguage();
QString GetText(int32_t n);
QString FormatText(int32_t n, const QString &arg);
// The same, whole: a message that names a file shows all of its path.
QString FormatMessage(int32_t n, const QString &arg);
QString TranslateText(const QString &s);
// Replaces the text references of a form (its caption) and of every control
// and menu entry it holds, in creation order.
void TranslateForm(QObject *form);
void FreeLanguage();

// The value of Name in Lines ('' when no line has it): the name is everything
// before the first "=", compared with A..Z taken without regard to case.
QString LookupValue(const QStringList &lines, const QString &name);
