#pragma once

#include "editor/LayerThumbnails.h"
#include "model/Layer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CEditorCommands;
class CTesmorDoc;
class CTesmorView;
class QWidget;
class UiPrompter;

// The layer list (the tool panel's layer button) and the layer commands of
// the tools menu: move or copy a layer's contents onto another layer, and
// make a layer the edit layer with everything on it selected. Changes of
// the drawing or the layer table are one undo step each; the dialogs are
// reached through hooks that tests replace.
class CLayerCommands : public QObject
{
    Q_OBJECT
public:
    CLayerCommands(CTesmorDoc &doc, CTesmorView &view, UiPrompter &prompter, CEditorCommands &commands,
                   QWidget *dialogParent);

    // The layer list on a copy of the table: the table as edited and the
    // chosen layer, or nothing when cancelled.
    struct LayerListAnswer {
        CLayer layers;
        int chosen = 0;
    };
    std::function<std::optional<LayerListAnswer>(const CLayer &layers)> AskLayerList;
    // The layer dialog: the source and destination layers.
    struct LayerQuestion {
        QString caption;
        QString sourceLabel;
        QString destinationLabel;
        int layer = 0;
        bool sourceEnabled = false;
    };
    std::function<std::optional<std::pair<int, int>>(const LayerQuestion &)> AskLayers;
    // Called after the edit layer changed (the tool panel shows its name).
    std::function<void()> EditLayerChanged;

    LayerThumbnails &Thumbnails() { return m_thumbnails; }

private:
    void LayerList();
    void Merge(bool copy);
    void SelectAllOnLayer();

    CTesmorDoc &m_doc;
    CTesmorView &m_view;
    UiPrompter &m_prompter;
    QWidget *m_parent;
    LayerThumbnails m_thumbnails;
};
