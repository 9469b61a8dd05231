#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class UiPrompter;

// "下絵・背景配置ダイアログ": make a background, take an underlay from a
// picture file or from the clipboard, or delete the underlay and background.
class CSitaeWizDg1 : public QDialog
{
    Q_OBJECT
public:
    enum Choice { Background = 0, ImageFile = 1, Clipboard = 2, Delete = 3 };

    CSitaeWizDg1(UiPrompter &prompter, QWidget *parent = nullptr);

    Choice Chosen() const;
    QString Path() const;

    QRadioButton *ChoiceRadio(int i) const { return m_choices[size_t(i)]; }
    QLineEdit *PathEdit() const { return m_path; }
    QPushButton *BrowseButton() const { return m_browse; }

    // "参照...": asks for the picture file.
    void Browse();
    // Refuses the picture choice without a file, staying open.
    void accept() override;

private:
    UiPrompter &m_prompter;
    std::array<QRadioButton *, 4> m_choices{};
    QLineEdit *m_path = nullptr;
    QPushButton *m_browse = nullptr;
};
