#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class SettingsStore;
class UiPrompter;

// "設定ファイルの場所": the settings folder and which file groups live in
// it instead of the program folder. OK writes the folder and the five flags.
class CPathSetDg : public QDialog
{
    Q_OBJECT
public:
    CPathSetDg(SettingsStore &store, UiPrompter &prompter, QWidget *parent = nullptr);
    void accept() override;
    void OnBrowse();
    QLineEdit *FolderEdit() const { return m_folder; }
    QCheckBox *Flag(int i) const { return m_flags[size_t(i)]; }

private:
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    QLineEdit *m_folder;
    std::array<QCheckBox *, 5> m_flags{};
};
