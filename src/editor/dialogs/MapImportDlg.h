#pragma once

#include "import/MapFeatures.h"

#include <QDialog>

class CLayer;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// "地図データの取り込み": the choices of one import of map data: the area
// (all of the file or a box), the map scale or fitting the paper, the kinds
// to bring in with the width table, the layers they go to, and the style of
// GPX routes.
class CMapImportDlg : public QDialog
{
    Q_OBJECT
public:
    // The layer lists offer the layers of the editing group.
    CMapImportDlg(const QString &fileName, const CLayer &layers, QWidget *parent = nullptr);

    void SetOptions(const MapImport::ImportOptions &options);
    MapImport::ImportOptions Options() const;

    // The widgets, for tests.
    QRadioButton *BoxButton() const { return m_boxed; }
    QRadioButton *FitButton() const { return m_fit; }
    QSpinBox *ScaleBox() const { return m_scale; }
    QCheckBox *KindBox(MapImport::LineKind kind) const;
    QCheckBox *StationBox() const { return m_stations; }
    QCheckBox *StreetNameBox() const { return m_streetNames; }
    QTableWidget *RuleTable() const { return m_table; }
    QComboBox *LayerBox(int index) const { return m_layers[index]; } // roads, railways, water, texts, routes

private:
    int m_group = 0;
    std::vector<MapImport::FeatureRule> m_rules;
    QRadioButton *m_whole = nullptr;
    QRadioButton *m_boxed = nullptr;
    QDoubleSpinBox *m_box[4] = {}; // west, south, east, north
    QRadioButton *m_fit = nullptr;
    QRadioButton *m_fixed = nullptr;
    QSpinBox *m_scale = nullptr;
    QCheckBox *m_roads = nullptr;
    QCheckBox *m_railways = nullptr;
    QCheckBox *m_rivers = nullptr;
    QCheckBox *m_lakes = nullptr;
    QCheckBox *m_stations = nullptr;
    QCheckBox *m_streetNames = nullptr;
    QComboBox *m_layers[5] = {};
    QComboBox *m_routeStyle = nullptr;
    QTableWidget *m_table = nullptr;
};
