#pragma once
// Modal runs, message boxes, input boxes and file dialogs all pass through
// here, so that tests can answer them without a person: in scripted mode each
// call takes the next step a test has queued.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// Modal results and message box answers of the class library.
constexpr int cmdOK = 32818;
constexpr int cmdCancel = 32819;
constexpr int cmdYes = 32821;
constexpr int cmdNo = 32822;

namespace Modal {

enum Buttons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel };
enum Kind { mkInformation, mkWarning, mkError, mkQuestion };

// Shows Text with the buttons; returns cmdOK, cmdCancel, cmdYes or cmdNo.
int MessageBox(const QString &text, Buttons buttons = mbOK, Kind kind = mkInformation);
// Runs the dialog modally and returns its modal result (cmdCancel when it was
// closed without one).
int Run(QDialog &dialog);
// A file name, or '' when the dialog was cancelled.
QString OpenFileName(QWidget *parent, const QString &title, const QString &filter,
                     const QString &defaultExt, const QString &initialName = QString());
QString SaveFileName(QWidget *parent, const QString &title, const QString &filter,
                     const QString &defaultExt, const QString &initialName = QString());
// The input box: true on OK, with Value holding the text typed.
bool InputQuery(const QString &caption, const QString &prompt, QString &value);
// The system's font dialog, starting from Font: true on OK, with Font holding
// the font chosen.
bool ChooseFont(QWidget *parent, QFont &font);

// --- Scripting, for tests -------------------------------------------------
void SetScripted(bool on);
bool Scripted();
// Queue the answer of the next message box; the text shown is recorded.
// WhileShown runs as the box is up, as the events of its own loop would.
void ExpectMessage(int answer, std::function<void()> whileShown = {});
// Queue the handling of the next modal run: the dialog is shown (its set-up
// and show handlers have run) and handed over; the handler closes it with a
// modal result (a button click or QDialog::done). A dialog still open after
// the handler counts as cancelled.
void ExpectDialog(std::function<void(QDialog &)> handler);
// Queue the answer of the next file dialog ('' cancels).
void ExpectFile(const QString &fileName);
// Queue the answer of the next input box (ok false cancels).
void ExpectInput(const QString &value, bool ok = true);
// Queue the answer of the next font dialog (ok false cancels); the font it
// was started from is recorded.
void ExpectFont(const QFont &font, bool ok = true);
QList<QFont> FontsOffered(); // the start fonts of every font dialog since the last Reset

QStringList MessagesShown(); // texts of every message box since the last Reset
QStringList Unexpected();    // calls that found no queued step of their kind
int Pending();               // queued steps not yet taken
void Reset();

} // namespace Modal
