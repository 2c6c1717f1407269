/*
 * Shows a folder's path and subfolders as an indented list and follows the user through it. An
 * opened line goes through SetDirectory like a call from outside: the path is checked and cleaned,
 * Fill() rebuilds the lines, and changed() is emitted once they are complete.
 */
#include "platform/directory_list.h"

#include "platform/application.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int PathRole = Qt::UserRole;

QListWidgetItem *Line(QListWidget *list, const QString &name, const QString &path, int depth)
{
    auto *item = new QListWidgetItem(QString(2 * depth, u' ') + name, list);
    item->setData(PathRole, path);
    return item;
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget *parent) : QListWidget(parent)
{
    // The path is taken out of the item before SetDirectory runs, because Fill() deletes the
    // items, the opened one included.
    connect(this, &QListWidget::itemActivated, this,
            Guarded([this](QListWidgetItem *item) { SetDirectory(item->data(PathRole).toString()); }));
}

void DirectoryListBox::SetDirectory(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return;
    m_directory = QDir::cleanPath(info.absoluteFilePath());
    Fill();
    emit changed();
}

void DirectoryListBox::Fill()
{
    clear();
    const QString root = QDir::rootPath();
    // With "/usr/share" the parts are "usr" and "share" at depths 1 and 2, so the subfolders stand
    // at depth 3, indented by six blanks.
    QStringList parts = m_directory.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    QListWidgetItem *current = Line(this, root, root, 0);
    QString path = root;
    int depth = 0;
    for (const QString &part : parts) {
        path = QDir(path).filePath(part);
        current = Line(this, part, path, ++depth);
    }
    setCurrentItem(current);
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    const QDir dir(m_directory);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (!name.startsWith(u'.'))
            Line(this, name, dir.filePath(name), depth + 1);
}
