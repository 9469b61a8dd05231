#pragma once

#include "editor/tools/NameBox.h"

#include <QWidget>

#include <array>

class CColourSwatch;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;

// The name-box palette: the kind ("駅・長方形", "国道", "都道府県道", "丸"),
// the text ("文字"), vertical writing ("縦書", kind 1 only), the text and
// box colours, the font (namebox_font), the size ("大きさ") and "配置",
// with a preview of the box.
class CNameBoxDlg : public QWidget
{
    Q_OBJECT
public:
    explicit CNameBoxDlg(SettingsStore *store, QWidget *parent = nullptr);

    NameBox::Request Request() const;
    void ClearText();

    QRadioButton *KindRadio(int kind) const { return m_kinds[size_t(kind - 1)]; }
    QPlainTextEdit *TextField() const { return m_text; }
    QCheckBox *VerticalCheck() const { return m_vertical; }
    CColourSwatch *TextColour() const { return m_textColour; }
    CColourSwatch *BoxColour() const { return m_boxColour; }
    QComboBox *FontList() const { return m_faces; }
    QComboBox *SizeList() const { return m_size; }
    QPushButton *PlaceButton() const { return m_place; }
    QWidget *Preview() const { return m_preview; }

signals:
    // "配置" was pressed.
    void placeRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setKind(int kind);

    SettingsStore *m_store;
    int m_kind = 1;
    std::array<QRadioButton *, 4> m_kinds{};
    QPlainTextEdit *m_text = nullptr;
    QCheckBox *m_vertical = nullptr;
    CColourSwatch *m_textColour = nullptr;
    CColourSwatch *m_boxColour = nullptr;
    QComboBox *m_faces = nullptr;
    QComboBox *m_size = nullptr;
    QPushButton *m_place = nullptr;
    QWidget *m_preview = nullptr;
};
