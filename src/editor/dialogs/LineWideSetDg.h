#pragma once

#include <QDialog>

#include <array>

class CPlotInfo;
class QComboBox;

// "線幅タイプのピッチ設定": the screen width (1-10) and printer width (1-40)
// in pixels of each of the ten line width types. OK writes them into plot.
class CLineWideSetDg : public QDialog
{
    Q_OBJECT
public:
    explicit CLineWideSetDg(CPlotInfo &plot, QWidget *parent = nullptr);
    void accept() override;
    QComboBox *ScreenBox(int type) const { return m_screen[size_t(type - 1)]; }
    QComboBox *PrintBox(int type) const { return m_print[size_t(type - 1)]; }

private:
    CPlotInfo &m_plot;
    std::array<QComboBox *, 10> m_screen{};
    std::array<QComboBox *, 10> m_print{};
};
