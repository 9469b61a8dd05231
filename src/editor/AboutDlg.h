#pragma once

#include <QDialog>

// "バージョン情報": the program's icon, name and version, and an OK button.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    // The line with the name and version, e.g. "テスモア Version 0.1.0".
    static QString NameAndVersion();
};
