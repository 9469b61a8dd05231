#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class CEditorCommands;
class CTesmorDoc;
class CTesmorView;
class QWidget;
class SettingsStore;
class UiPrompter;

// The edit commands on the selection: undo and redo, delete, duplicate, move
// by a distance, stacking order, parts (make, dissolve, flip, turn, stretch),
// layer change, colours, opacity, gradients, patterns, the copy file and the
// picture commands of the image menu. Each change is one undo step (the
// snapshot is taken before any dialog opens, so a cancelled dialog leaves a
// step that changes nothing) and ends with a redraw.
//
// The dialogs are reached through the hooks below, which the constructor sets
// to the real dialogs and tests replace.
class CEditCommands : public QObject
{
    Q_OBJECT
public:
    CEditCommands(CTesmorDoc &doc, CTesmorView &view, SettingsStore &store, UiPrompter &prompter,
                  CEditorCommands &commands, QWidget *dialogParent);

    // "移動距離": metres to the right and upwards; nothing when cancelled.
    std::function<std::optional<std::pair<double, double>>()> AskMoveDistance;
    // "部品の角度": the angle, previewing each value typed; nothing when cancelled.
    std::function<std::optional<double>(double current, const std::function<void(double)> &preview)> AskPartAngle;
    // "選択部品の伸縮": horizontal and vertical percent.
    std::function<std::optional<std::pair<int, int>>()> AskStretch;
    // The colour dialog, preset (COLORREF).
    std::function<std::optional<int32_t>(int32_t preset)> AskColour;
    // "不透明度の変更": percent.
    std::function<std::optional<int>(int preset)> AskOpacity;
    // "選択物のグラデーション変更": the angle, and whether over the part's bounds.
    std::function<std::optional<std::pair<int, bool>>(bool offerByPart)> AskGradient;
    // The layer dialog: the chosen destination layer.
    struct LayerQuestion {
        QString caption;
        QString sourceLabel;
        QString destinationLabel;
        int source = 0;
        int destination = 0;
    };
    std::function<std::optional<int>(const LayerQuestion &)> AskLayer;

    // The step of a duplicate: GripTolerance pixels on the screen, in metres.
    double DuplicateStep() const;

private:
    void Register();
    void Duplicate();
    void Delete();
    void MoveBy();
    void Restack(bool toTop);
    void MakePart();
    void UnmakePart();
    void PartCommand(const std::function<void(int groupId)> &change);
    void RotatePartBy();
    void StretchPart();
    void FlipStretchKeepsAspect();
    void SelectionToLayer();
    void LineColour();
    void FillColour();
    void StyleCommand(const std::function<void()> &change);
    void Opacity();
    void Gradient();
    void SaveToCopyFile();
    void PasteFromCopyFile();
    void ImageCommand(int id);
    // Redraws after a change of the selection's objects.
    void Changed();

    CTesmorDoc &m_doc;
    CTesmorView &m_view;
    SettingsStore &m_store;
    UiPrompter &m_prompter;
    CEditorCommands &m_commands;
    QWidget *m_parent;
};
