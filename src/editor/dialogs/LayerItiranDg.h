#pragma once

#include "model/Layer.h"

#include <QDialog>

#include <array>

class LayerThumbnails;
class QComboBox;
class QLineEdit;
class QPushButton;

// "レイヤー一覧": the 16 layers of the edit group as a 4 x 4 grid of
// thumbnails with their names, a show/hide button per layer, "表示ALL切替"
// and the thumbnails' magnification. Works on a copy of the layer table; a
// click on a thumbnail chooses that layer (and shows it), a double-click
// chooses it and closes as OK. The chosen layer is never hidden.
class CLayerItiranDg : public QDialog
{
    Q_OBJECT
public:
    CLayerItiranDg(const CLayer &layers, LayerThumbnails &thumbnails, QWidget *parent = nullptr);

    // The table as edited: states and names of the edit group's 16 layers.
    const CLayer &Layers() const { return m_layers; }
    int Chosen() const { return m_chosen; }
    double Magnification() const { return m_magnification; }

    void Choose(int layer);
    // The show/hide button of a layer; nothing for the chosen one.
    void ToggleLayer(int layer);
    // "表示ALL切替": shows all on odd presses, hides all on even ones.
    void ToggleAll();
    void SetMagnification(double magnification);
    void accept() override;

    // For the thumbnails' painting.
    bool IsShown(int layer) const;
    LayerThumbnails &Thumbnails() { return m_thumbnails; }

private:
    void Refresh();

    CLayer m_layers;
    LayerThumbnails &m_thumbnails;
    int m_group;
    int m_chosen;
    double m_magnification = 1.0;
    int m_allPresses = 0;
    std::array<QWidget *, 16> m_thumbs{};
    std::array<QLineEdit *, 16> m_names{};
    std::array<QPushButton *, 16> m_buttons{};
};
