#pragma once

#include <QDialog>

#include <array>

class CPlotInfo;
class QLineEdit;

// "端点の印刷時の大きさ": the diameters (print mm) of the five end-point
// sizes 小 … 極大. OK writes them into plot; a diameter that is no positive
// number keeps its value.
class CKeijyouPitchDg : public QDialog
{
    Q_OBJECT
public:
    explicit CKeijyouPitchDg(CPlotInfo &plot, QWidget *parent = nullptr);
    void accept() override;
    // "初期化リセット": the first-run diameters into the fields.
    void OnReset();
    QLineEdit *Entry(int i) const { return m_edits[size_t(i)]; }

private:
    CPlotInfo &m_plot;
    std::array<QLineEdit *, 5> m_edits{};
};
