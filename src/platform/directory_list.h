#pragma once
// The class library's directory list: the path of the current directory from
// the root down, one folder a line, then the folders it holds. Opening a line
// (a double click, or Enter) makes that folder the current directory; every
// change of the current directory is reported by changed(), also one made by
// SetDirectory.
#include <QListWidget>

class DirectoryListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget *parent = nullptr);

    // The current directory as an absolute path without a closing "/"
    // (except the root itself).
    QString Directory() const { return m_directory; }
    // A path that is no folder leaves the list as it is.
    void SetDirectory(const QString &path);

signals:
    void changed();

private:
    void Fill();
    QString m_directory;
};
