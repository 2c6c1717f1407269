#include "platform/help.h"

#include "platform/files.h"
#include "platform/modal.h"
#include "platform/text_lookup.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

QString g_file;
QString g_lastAnchor;
// WA_DeleteOnClose deletes the window when it is closed; the QPointer then reads null and ShowHelp
// builds a new one.
QPointer<QTextBrowser> g_window;

} // namespace

void SetHelpFile(const QString &fileName) { g_file = fileName; }
QString HelpFile() { return g_file; }
QString LastHelpAnchor() { return g_lastAnchor; }
QWidget *HelpWindow() { return g_window; }

void ShowHelp(int panel)
{
    g_lastAnchor = panel == HelpContents ? QStringLiteral("contents")
                   : panel == HelpIndex  ? QStringLiteral("index")
                                         : QStringLiteral("panel%1").arg(panel);
    const QString file = FindFileNoCase(g_file);
    if (!QFileInfo::exists(file)) {
        Modal::MessageBox(PlatformText(504, g_file), Modal::mbOK, Modal::mkWarning);
        return;
    }
    if (!g_window) {
        g_window = new QTextBrowser;
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        g_window->setWindowTitle(PlatformText(503));
        g_window->resize(640, 520);
        g_window->setOpenExternalLinks(false);
    }
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setFragment(g_lastAnchor);
    g_window->setSource(url);
    g_window->scrollToAnchor(g_lastAnchor);
    g_window->show();
    g_window->raise();
}
