#pragma once

#include "model/PlotInfo.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SettingsStore;

// A grid of colour cells in rows of 13; a click on a cell reports its index.
class CColourCells : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 13;
    static constexpr int kCell = 12;

    explicit CColourCells(QWidget *parent = nullptr);
    void SetColours(const std::vector<int32_t> &colours); // COLORREF values
    const std::vector<int32_t> &Colours() const { return m_colours; }
    // The cell marked by a dotted white rectangle, or -1.
    void SetMarked(int index);
    int Marked() const { return m_marked; }
    // The centre of a cell, for clicks.
    QPoint CellCentre(int index) const;
    QSize sizeHint() const override;

signals:
    void cellClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::vector<int32_t> m_colours;
    int m_marked = -1;
};

// The shape palette ("線のプロパティ"): edits one of the five style sets of
// the plot settings (set 0 lines and curves, 1 rectangles, 2 polygons, 3
// circles and ellipses, 4 arcs). Every change goes straight into the set,
// redraws the palette's preview and is announced by changed(), so that the
// next shape and the tool's preview take it at once.
//
// As a tool palette it is a borderless panel without OK and Cancel; as a
// modal dialog on one shape (Modal) it edits a copy and shows them.
class CLinePropSetDg : public QDialog
{
    Q_OBJECT
public:
    enum class Use { Palette, Modal };

    CLinePropSetDg(CPlotInfo &plot, int set, SettingsStore *store, Use use, QWidget *parent = nullptr);

    int Set() const { return m_set; }
    const PlotKindStyle &Style() const { return m_plot.KindStyles[size_t(m_set)]; }
    QImage PreviewImage() const { return m_previewImage; }

    // Asks for a colour ("他の色を選択..."); the colour dialog unless replaced.
    std::function<std::optional<QColor>(const QColor &initial)> PickColour;

    // The controls, by their captions' meaning (for tests and the owner).
    QRadioButton *LineColourRadio() const { return m_lineRadio; }
    QRadioButton *FillColourRadio() const { return m_fillRadio; }
    QRadioButton *SecondColourRadio() const { return m_secondRadio; }
    QCheckBox *FillCheck() const { return m_fill; }
    QComboBox *LineKindCombo() const { return m_lineKind; }
    QComboBox *WidthCombo() const { return m_width; }
    QComboBox *EndCombo() const { return m_end; }
    QComboBox *EndSizeCombo() const { return m_endSize; }
    QCheckBox *GradientCheck() const { return m_gradient; }
    QComboBox *GradientDirection() const { return m_gradientDir; }
    QCheckBox *HatchCheck() const { return m_hatch; }
    QComboBox *HatchCombo() const { return m_hatchKind; }
    QComboBox *PatternCombo() const { return m_pattern; }
    QLineEdit *OpacityEdit() const { return m_opacity; }
    CColourCells *StandardCells() const { return m_standard; }
    CColourCells *UserCells() const { return m_user; }
    void ChooseOtherColour();

    // The 26 standard colours (two rows of 13).
    static const std::vector<int32_t> &StandardColours();

signals:
    void changed();

private:
    PlotKindStyle &style() { return m_plot.KindStyles[size_t(m_set)]; }
    void load();
    void applyColour(int32_t colour);
    void commit();
    void refreshPreview();

    CPlotInfo &m_plot;
    int m_set;
    SettingsStore *m_store;
    bool m_loading = false;
    QImage m_previewImage;
    QLabel *m_preview = nullptr;
    QRadioButton *m_lineRadio = nullptr, *m_fillRadio = nullptr, *m_secondRadio = nullptr;
    QCheckBox *m_fill = nullptr, *m_gradient = nullptr, *m_hatch = nullptr;
    QComboBox *m_lineKind = nullptr, *m_width = nullptr, *m_end = nullptr, *m_endSize = nullptr;
    QComboBox *m_gradientDir = nullptr, *m_hatchKind = nullptr, *m_pattern = nullptr;
    QLineEdit *m_opacity = nullptr;
    CColourCells *m_standard = nullptr, *m_user = nullptr;
};
