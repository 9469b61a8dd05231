#pragma once

#include "editor/dialogs/OptionsPage.h"

#include <array>

class QCheckBox;
class QLineEdit;

// "道路・鉄道・河川の設定": the presets of roads, railways and rivers: the
// centre-line and railway spacings, the widths of the five width classes,
// river waves in black and white, and the speeds of the arrival times.
class CProObjInfo : public COptionsPage
{
    Q_OBJECT
public:
    CProObjInfo(OptionsContext &context, QWidget *parent = nullptr);
    void Apply() override;
    // "初期化リセット": after the question, the first-run presets, colours included.
    void OnReset();

private:
    void ShowValues();

    QLineEdit *m_centerPitch;
    QLineEdit *m_trainGap;
    QCheckBox *m_waves;
    std::array<QLineEdit *, 5> m_widths{};
    QLineEdit *m_walk;
    QLineEdit *m_car;
    int m_kasenNami = 1;
};
