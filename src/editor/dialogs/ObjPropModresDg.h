#pragma once

#include "geometry/LineObjEdit.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class CTesmorView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class SettingsStore;

// The palette of the road, railway and river tools and the dialog that
// changes linear objects ("選択オブジェクトの変更"). Three uses:
// - Tool: a modeless palette; the drawing-mode buttons (and, in the zigzag
//   mode, "アール") are shown and every change is reported at once.
// - Single: a modal dialog on one object; "上面（立体交差）にする" is shown.
// - Bulk: a modal dialog for every selected object of a kind; each group of
//   settings has a "変更" check box and only the checked groups apply.
class CObjPropModresDg : public QDialog
{
    Q_OBJECT
public:
    enum class Use { Tool, Single, Bulk };

    // view: the drawing mode and rounding of the tool (Tool use only).
    // area: the single object is a polygon area (width and ends disabled).
    CObjPropModresDg(Use use, int kind, const LineObjEdit::LineObjStyle &style, CTesmorView *view = nullptr,
                     bool area = false, QWidget *parent = nullptr);

    LineObjEdit::LineObjStyle Style() const { return m_style; }
    // The checked "変更" groups (LineObjEdit::StyleGroup bits).
    int CheckedGroups() const;

    // The colour dialog; replaced by tests.
    std::function<std::optional<QColor>(const QColor &initial)> PickColour;
    // Where a chosen division count is stored at once (tool use).
    SettingsStore *Store = nullptr;

    QRadioButton *ModeRadio(int roadDrawMode) const;
    // Tool use: chooses a drawing mode as its radio button does.
    void SetDrawMode(int roadDrawMode) { chooseMode(roadDrawMode); }
    QRadioButton *WidthRadio(int widthClass) const { return m_width[size_t(widthClass)]; }
    QRadioButton *EndRadio(int ends) const { return m_ends[size_t(ends)]; }
    QCheckBox *ChangeCheck(int group) const; // by StyleGroup bit
    QPushButton *StandardColourButton() const { return m_standardColour; }
    QCheckBox *EdgeCheck() const { return m_edge; }
    QCheckBox *CentreLineCheck() const { return m_centre; }
    QCheckBox *TwoLaneCheck() const { return m_twoLane; }
    QRadioButton *TrainRadio(int kind) const { return m_train[size_t(kind)]; }
    QCheckBox *RittaiCheck() const { return m_rittai; }
    QCheckBox *RoundCheck() const { return m_round; }
    QGroupBox *RoundGroup() const { return m_roundGroup; }

    // The standard body colours: road, railway, river.
    static int32_t StandardColour(int kind);

signals:
    // Tool use: the style changed (already in Style()).
    void changed();

private:
    void sync();
    void take();
    void chooseMode(int mode);
    void pick(int32_t &colour);

    Use m_use;
    int m_kind;
    LineObjEdit::LineObjStyle m_style;
    QPointer<CTesmorView> m_view;
    std::array<QRadioButton *, 5> m_modes{};
    std::array<QRadioButton *, 5> m_width{};
    std::array<QRadioButton *, 4> m_ends{};
    std::array<QRadioButton *, 3> m_train{};
    std::array<QCheckBox *, 5> m_change{};
    QPushButton *m_colour = nullptr;
    QPushButton *m_standardColour = nullptr;
    QPushButton *m_edgeColour = nullptr;
    QCheckBox *m_edge = nullptr;
    QCheckBox *m_centre = nullptr;
    QCheckBox *m_twoLane = nullptr;
    QCheckBox *m_rittai = nullptr;
    QCheckBox *m_round = nullptr;
    QComboBox *m_divisions = nullptr;
    QGroupBox *m_roundGroup = nullptr;
    bool m_syncing = false;
};

// The bridge and tunnel palette: kind, tunnel form, colours, line width and
// overall width, written at once into the presets it edits.
class CBridgeDg : public QWidget
{
    Q_OBJECT
public:
    CBridgeDg(LineObjPresets &presets, QWidget *parent = nullptr);

    std::function<std::optional<QColor>(const QColor &initial)> PickColour;

    QRadioButton *BridgeRadio() const { return m_bridge; }
    QRadioButton *TunnelRadio() const { return m_tunnel; }
    QRadioButton *FormRadio(int form) const { return m_forms[size_t(form - 1)]; }
    QComboBox *LineWidthCombo() const { return m_lineWidth; }
    QComboBox *OverallWidthCombo() const { return m_overall; }

    // The overall width factors of the list entries.
    static constexpr std::array<double, 5> kWidthFactors = {1.0, 1.2, 1.4, 1.8, 2.0};

signals:
    void changed();

private:
    void sync();

    LineObjPresets &m_presets;
    QRadioButton *m_bridge = nullptr;
    QRadioButton *m_tunnel = nullptr;
    std::array<QRadioButton *, 4> m_forms{};
    QGroupBox *m_formGroup = nullptr;
    QPushButton *m_line = nullptr;
    QPushButton *m_fill = nullptr;
    QComboBox *m_lineWidth = nullptr;
    QComboBox *m_overall = nullptr;
};
