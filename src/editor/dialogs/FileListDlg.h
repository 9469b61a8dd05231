#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// A list of files to choose one from, shown by name; double-click or OK
// chooses.
class CFileListDlg : public QDialog
{
    Q_OBJECT
public:
    CFileListDlg(const QString &title, const QStringList &paths, QWidget *parent = nullptr);
    // The chosen file's path (empty when none).
    QString Chosen() const;
    QListWidget *List() const { return m_list; }

private:
    QListWidget *m_list;
};
