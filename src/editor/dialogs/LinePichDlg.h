#pragma once

#include <QDialog>

#include <array>

class CPlotInfo;
class QLineEdit;

// "線種のピッチ変更": the draw and gap lengths (print mm) of the dashed,
// dotted, dash-dot and dash-dot-dot line types. OK writes them into plot; a
// length that is no positive number keeps its value.
class CLinePichDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int EntryCount = 13;

    explicit CLinePichDlg(CPlotInfo &plot, QWidget *parent = nullptr);
    void accept() override;
    // "初期化リセット": the first-run lengths into the fields.
    void OnReset();
    QLineEdit *Entry(int i) const { return m_edits[size_t(i)]; }

private:
    // The lengths of plot the fields edit, in their order.
    std::array<float *, EntryCount> Targets(CPlotInfo &plot) const;

    CPlotInfo &m_plot;
    std::array<QLineEdit *, EntryCount> m_edits{};
};
