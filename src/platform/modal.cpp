#include "platform/modal.h"
#include "platform/text_lookup.h"


#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

namespace {

enum StepKind { skMessage, skDialog, skFile, skInput, skFont };

struct Step
{
    StepKind kind;
    int answer = 0;
    QString text;
    bool ok = true;
    std::function<void(QDialog &)> handler;
    QFont font = QFont();
    std::function<void()> whileShown = {};
};

bool g_scripted = false;
std::deque<Step> g_steps;
QStringList g_messages;
QStringList g_unexpected;
QList<QFont> g_fonts;

const char *KindName(StepKind k)
{
    switch (k) {
    case skMessage: return "message box";
    case skDialog: return "dialog";
    case skFile: return "file dialog";
    case skInput: return "input box";
    case skFont: return "font dialog";
    }
    return "?";
}

// The next queued step, when it is of the kind asked for.
bool Take(StepKind kind, const QString &what, Step &out)
{
    // Only the front step is looked at. On a mismatch it stays queued, so one unexpected call
    // leaves the later steps in place and still counted by Pending.
    if (!g_steps.empty() && g_steps.front().kind == kind) {
        out = std::move(g_steps.front());
        g_steps.pop_front();
        return true;
    }
    g_unexpected.append(QStringLiteral("%1: %2").arg(QLatin1String(KindName(kind)), what));
    return false;
}

QString PickFile(bool save, QWidget *parent, const QString &title, const QString &filter,
                 const QString &defaultExt, const QString &initialName)
{
    if (g_scripted) {
        Step s;
        return Take(skFile, title, s) ? s.text : QString();
    }
    // Without a title of its own the dialog would name itself in Qt's English.
    QFileDialog dlg(parent, title.isEmpty() ? (save ? PlatformText(100006) : PlatformText(100005)) : title, initialName);
    // The stored filters read "Name|*.ext|Name|*.ext".
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // File names from the original platform compare without regard to case:
    // "*.LAB" finds "x.lab" too.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';');
        for (const QString &p : parts[i + 1].split(u';'))
            patterns << p.toLower() << p.toUpper();
        patterns.removeDuplicates();
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '));
    }
    filters << QStringLiteral("%1 (*)").arg(PlatformTextOr(100004, QStringLiteral("All files")));
    dlg.setNameFilters(filters);
    dlg.setDefaultSuffix(defaultExt);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks about overwriting itself.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The dialog's own words, which Qt gives in its English.
    const QString accept = dlg.labelText(QFileDialog::Accept);
    dlg.setLabelText(QFileDialog::Accept, save ? PlatformTextOr(100008, accept) : PlatformTextOr(100007, accept));
    dlg.setLabelText(QFileDialog::Reject, PlatformTextOr(100001, dlg.labelText(QFileDialog::Reject)));
    dlg.setLabelText(QFileDialog::LookIn, PlatformTextOr(100009, dlg.labelText(QFileDialog::LookIn)));
    dlg.setLabelText(QFileDialog::FileName, PlatformTextOr(100010, dlg.labelText(QFileDialog::FileName)));
    dlg.setLabelText(QFileDialog::FileType, PlatformTextOr(100011, dlg.labelText(QFileDialog::FileType)));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

} // namespace

namespace Modal {

int MessageBox(const QString &text, Buttons buttons, Kind kind)
{
    g_messages.append(text);
    if (g_scripted) {
        Step s;
        if (Take(skMessage, text, s)) {
            if (s.whileShown)
                s.whileShown();
            return s.answer;
        }
        return buttons == mbOK ? cmdOK : buttons == mbYesNo ? cmdNo : cmdCancel;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setIcon(kind == mkError     ? QMessageBox::Critical
                : kind == mkWarning ? QMessageBox::Warning
                : kind == mkQuestion ? QMessageBox::Question
                                     : QMessageBox::Information);
    switch (buttons) {
    case mbOK: box.setStandardButtons(QMessageBox::Ok); break;
    case mbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case mbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case mbYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Qt's buttons read in its own English: they take the language's texts.
    for (QAbstractButton *b : box.buttons()) {
        switch (box.standardButton(b)) {
        case QMessageBox::Ok: b->setText(PlatformTextOr(100000, b->text())); break;
        case QMessageBox::Cancel: b->setText(PlatformTextOr(100001, b->text())); break;
        case QMessageBox::Yes: b->setText(PlatformTextOr(100002, b->text())); break;
        case QMessageBox::No: b->setText(PlatformTextOr(100003, b->text())); break;
        default: break;
        }
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return cmdOK;
    case QMessageBox::Yes: return cmdYes;
    case QMessageBox::No: return cmdNo;
    default: return cmdCancel;
    }
}

int Run(QDialog &dialog)
{
    if (g_scripted) {
        Step s;
        if (!Take(skDialog, dialog.objectName() + QLatin1Char(' ') + dialog.windowTitle(), s))
            return cmdCancel;
        // Clears a result left from an earlier run of the same dialog, so that 0 afterwards means
        // it closed without one.
        dialog.setResult(0);
        dialog.show();
        // The step has already left the queue, so a box or dialog opened by the handler takes the
        // step queued after it.
        if (s.handler)
            s.handler(dialog);
        if (dialog.isVisible()) {
            dialog.hide();
            return cmdCancel;
        }
        return dialog.result() == cmdOK ? cmdOK : dialog.result() == 0 ? cmdCancel : dialog.result();
    }
    const int r = dialog.exec();
    // Translates Qt's own Accepted (1) and Rejected (0); a class library result such as cmdNo,
    // passed to done(), comes back unchanged.
    return r == QDialog::Accepted ? cmdOK : r == 0 ? cmdCancel : r;
}

QString OpenFileName(QWidget *parent, const QString &title, const QString &filter,
                     const QString &defaultExt, const QString &initialName)
{
    return PickFile(false, parent, title, filter, defaultExt, initialName);
}

QString SaveFileName(QWidget *parent, const QString &title, const QString &filter,
                     const QString &defaultExt, const QString &initialName)
{
    return PickFile(true, parent, title, filter, defaultExt, initialName);
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    if (g_scripted) {
        Step s;
        if (!Take(skInput, prompt, s) || !s.ok)
            return false;
        value = s.text;
        return true;
    }
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(value);
    box.setOkButtonText(PlatformTextOr(100000, box.okButtonText()));
    box.setCancelButtonText(PlatformTextOr(100001, box.cancelButtonText()));
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

bool ChooseFont(QWidget *parent, QFont &font)
{
    if (g_scripted) {
        // Recorded before Take, so the start font is logged even when no step answers the call.
        g_fonts.append(font);
        Step s;
        if (!Take(skFont, font.toString(), s) || !s.ok)
            return false;
        font = s.font;
        return true;
    }
    // The dialog finds the style in its list by name and falls back to the
    // first one listed ("Oblique" for a plain DejaVu Sans): it is given the
    // name of the style the font is drawn in.
    QFont start = font;
    // Set on a copy, so a cancelled dialog leaves the caller's font without the added style name.
    start.setStyleName(QFontInfo(font).styleName());
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, start, parent);
    if (!ok)
        return false;
    // It knows no outline: the font keeps its own.
    chosen.setStyleStrategy(font.styleStrategy());
    font = chosen;
    return true;
}

void SetScripted(bool on) { g_scripted = on; }
bool Scripted() { return g_scripted; }

void ExpectMessage(int answer, std::function<void()> whileShown)
{
    g_steps.push_back({skMessage, answer, {}, true, {}, QFont(), std::move(whileShown)});
}
void ExpectDialog(std::function<void(QDialog &)> handler)
{
    g_steps.push_back({skDialog, 0, {}, true, std::move(handler)});
}
void ExpectFile(const QString &fileName) { g_steps.push_back({skFile, 0, fileName, true, {}}); }
void ExpectInput(const QString &value, bool ok) { g_steps.push_back({skInput, 0, value, ok, {}}); }
void ExpectFont(const QFont &font, bool ok) { g_steps.push_back({skFont, 0, {}, ok, {}, font}); }

QStringList MessagesShown() { return g_messages; }
QStringList Unexpected() { return g_unexpected; }
QList<QFont> FontsOffered() { return g_fonts; }
int Pending() { return int(g_steps.size()); }

// Drops steps not yet taken along with the three logs, but leaves scripted mode as it is; only
// SetScripted changes that.
void Reset()
{
    g_steps.clear();
    g_messages.clear();
    g_unexpected.clear();
    g_fonts.clear();
}

} // namespace Modal
