/*
 * Turns text numbers into words of the chosen language, with the default file filling in what the
 * chosen one lacks. LoadLanguage reads both files into line lists, drops blank and comment lines
 * and builds a hash by number from each list; GetText asks the chosen language's hash first.
 * TranslateText resolves references such as "%1001" through it, and TranslateForm applies that to
 * a window and its controls. Lists and hashes are global and have no lock, so LoadLanguage has to
 * run before texts are asked for.
 */
#include "core/language.h"

#include "platform/application.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_lookup.h"
#include "platform/text_codec.h"

#include <QAction>
#include <QHash>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QRegularExpression>
#include <QWidget>

QStringList DefaultTexts;
QStringList Texts;
QString LanguageFile = QStringLiteral("Tagora.LNG");
QString ReadMeFile = QStringLiteral("READ.ME");

namespace {

// Blanks and control characters, all characters up to 0x20.
bool IsBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

QString TrimControls(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && IsBlankOrControl(s[b])) ++b;
    while (e > b && IsBlankOrControl(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// Walks from the end so that a removal does not shift the lines still to be visited. Trimming
// serves the test alone: a kept line retains its blanks, so " 12=x" has the name " 12" and is not
// found under 12.
void Clean(QStringList &lines)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString t = TrimControls(lines[i]);
        if (t.isEmpty() || t.startsWith(QLatin1String("//")))
            lines.removeAt(i);
    }
}

bool LoadLines(const QString &file, QStringList &lines)
{
    lines.clear();
    QByteArray data;
    if (!ReadWholeFile(file, data))
        return false;
    lines = SplitTextLines(data);
    return true;
}

// The value of each text number in lines, the first line that names it
// winning as in LookupValue: a window of many objects asks for their
// captions' words once an object.
QHash<int32_t, QString> NumberedTexts(const QStringList &lines)
{
    QHash<int32_t, QString> numbered;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView name = QStringView(line).left(eq);
        bool ok = false;
        const int32_t n = name.toInt(&ok);
        // Only the name a number is looked up by: no sign, blank or leading zero.
        if (ok && name == QString::number(n) && !numbered.contains(n))
            numbered.insert(n, line.mid(eq + 1));
    }
    return numbered;
}

// Built from DefaultTexts and Texts at the end of LoadLanguage; a later change to either list does
// not reach GetText until they are rebuilt.
QHash<int32_t, QString> DefaultNumbered, Numbered;

// Names compare with the letters A to Z taken without regard to case; no
// other character folds and blanks count.
bool SameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z') x -= 32;
        if (y >= u'a' && y <= u'z') y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

QString Translated(const QString &s) { return TranslateText(s); }

} // namespace

QString LookupValue(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (SameName(QStringView(line).left(eq), name))
            return line.mid(eq + 1);
    }
    return QString();
}

void LoadLanguage()
{
    // Until the hashes are rebuilt at the end, GetText answers from the previous load, or with
    // empty strings on the first, so the messages below cannot rely on numbered texts.
    SetTextLookup(GetText, FormatText);
    DefaultTexts.clear();
    const bool defaultRead = LoadLines(DefaultLanguageFile, DefaultTexts);
    if (defaultRead)
        ReadMeFile = LookupValue(DefaultTexts, QStringLiteral("README"));
    else {
        Modal::MessageBox(QStringLiteral("Default languagefile (Tagora.LNG) not found, program halted !"),
                          Modal::mbOK, Modal::mkError);
        ApplicationTerminate();
    }
    Clean(DefaultTexts);

    Texts.clear();
    // Case is ignored, so "TAGORA.LNG" counts as the default file and is not read twice. Texts
    // then stays empty and GetText answers from the default hash.
    if (!SameName(LanguageFile, DefaultLanguageFile)) {
        if (LoadLines(LanguageFile, Texts))
            ReadMeFile = LookupValue(Texts, QStringLiteral("README"));
        else {
            Texts.clear();
            Modal::MessageBox(QStringLiteral("Languagefile (") + LanguageFile +
                                  QStringLiteral(") not found, default loaded !"),
                              Modal::mbOK, Modal::mkWarning);
        }
    }
    Clean(Texts);
    DefaultNumbered = NumberedTexts(DefaultTexts);
    Numbered = NumberedTexts(Texts);
}

QString GetText(int32_t n)
{
    // A missing number and an entry without words both come out empty here, so a line "1001=" in
    // the chosen file still yields the default text.
    QString r = Numbered.value(n);
    if (r.isEmpty())
        r = DefaultNumbered.value(n);
    return r;
}

QString FormatMessage(int32_t n, const QString &arg)
{
    QString s = GetText(n);
    // One replacement at the first "%": the text "Open %" with the argument "50%.csv" gives "Open
    // 50%.csv", as the inserted part is not searched again.
    const qsizetype p = s.indexOf(u'%');
    if (p >= 0)
        s.replace(p, 1, arg);
    return s;
}

QString FormatText(int32_t n, const QString &arg) { return ShortString(FormatMessage(n, arg)); }

QString TranslateText(const QString &s)
{
    if (!s.startsWith(u'%'))
        return s;
    const QString rest = s.mid(1);
    // "%1001\abc" is split into the number 1001 and the suffix "\abc"; the suffix, backslash
    // included, goes behind the words found.
    const qsizetype bs = rest.indexOf(u'\\');
    const QString number = bs < 0 ? rest : rest.left(bs);
    const QString suffix = bs < 0 ? QString() : rest.mid(bs);
    QString result;
    // A whole decimal number: digits with an optional sign, nothing else.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    // toInt alone would accept blanks around the digits. A number too large for an int passes the
    // pattern but leaves ok false and ends in the unknown-text message.
    const int n = whole.match(number).hasMatch() ? number.toInt(&ok) : 0;
    if (ok)
        result = GetText(n) + suffix;
    if (result.isEmpty())
        result = QStringLiteral("** Unknown text ** (") + number + QStringLiteral(")");
    return ShortString(result);
}

void TranslateForm(QObject *form)
{
    if (auto *w = qobject_cast<QWidget *>(form))
        w->setWindowTitle(Translated(w->windowTitle()));
    // The search covers all levels of nesting. The first branch that matches takes the object, so
    // the order of the tests matters where one class derives from another.
    for (QObject *c : form->findChildren<QObject *>()) {
        if (auto *a = qobject_cast<QAction *>(c)) {
            a->setText(Translated(a->text()));
        } else if (auto *l = qobject_cast<QLabel *>(c)) {
            l->setText(Translated(l->text()));
        } else if (auto *r = qobject_cast<QRadioButton *>(c)) {
            r->setText(Translated(r->text()));
        } else if (auto *nb = qobject_cast<QTabWidget *>(c)) {
            for (int i = 0; i < nb->count(); ++i) {
                // Caption and tooltip are joined and cut again at the first bar, so a translated
                // caption "Page|Hint" shows "Page" and sends what follows the bar to the tooltip.
                const QString entry = Translated(nb->tabText(i)) + u'|' + Translated(nb->tabToolTip(i));
                const qsizetype bar = entry.indexOf(u'|');
                nb->setTabText(i, entry.left(bar));
                nb->setTabToolTip(i, entry.mid(bar + 1));
            }
        } else if (auto *ts = qobject_cast<QTabBar *>(c)) {
            for (int i = 0; i < ts->count(); ++i)
                ts->setTabText(i, Translated(ts->tabText(i)));
        } else if (qobject_cast<QPushButton *>(c) || qobject_cast<QToolButton *>(c)) {
            auto *b = static_cast<QAbstractButton *>(c);
            b->setText(Translated(b->text()));
            b->setToolTip(Translated(b->toolTip()));
        } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
            for (int i = 0; i < cb->count(); ++i)
                cb->setItemText(i, Translated(cb->itemText(i)));
        } else if (auto *ch = qobject_cast<QCheckBox *>(c)) {
            ch->setText(Translated(ch->text()));
        } else if (auto *rg = qobject_cast<RadioGroup *>(c)) {
            rg->setTitle(Translated(rg->title()));
            for (int i = 0; i < rg->Count(); ++i)
                rg->SetItem(i, Translated(rg->Items()[i]));
        } else if (auto *gb = qobject_cast<QGroupBox *>(c)) {
            gb->setTitle(Translated(gb->title()));
        } else if (auto *p = qobject_cast<Panel *>(c)) {
            p->SetCaption(Translated(p->Caption()));
        }
    }
}

void FreeLanguage()
{
    Texts.clear();
    DefaultTexts.clear();
    Numbered.clear();
    DefaultNumbered.clear();
}
