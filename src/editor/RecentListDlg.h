#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// "最近使用したファイル一覧": the recent files, most recent first; OK (or a
// double-click) takes the chosen one.
class CRecentListDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CRecentListDlg(const QStringList &paths, QWidget *parent = nullptr);

    // The chosen path once accepted; empty when none.
    QString Chosen() const;
    QListWidget *List() const { return m_list; }

private:
    QListWidget *m_list = nullptr;
};
