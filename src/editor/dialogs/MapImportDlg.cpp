/*
 * Lays out the options of one map import and converts between ImportOptions and the widgets in
 * both directions. The constructor creates every widget, then calls SetOptions with defaults whose
 * five layer pairs are the edit layers, so SetOptions relies on all widgets already existing.
 * SetOptions keeps the rules in m_rules and fills the table from them; Options starts from m_rules
 * and overlays the chosen widths, the area and scale choices, the kind check boxes and the layer
 * combos. Every returned layer is paired with m_group, which is fixed at construction from
 * Layer_Edit1.
 */
#include "editor/dialogs/MapImportDlg.h"

#include "model/Layer.h"

#include <QCoreApplication>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace MapImport;

namespace {

// A railway's label depends on its train value; any other value gets the operator-dependent label.
// Rivers and lakes share one label, and a value outside the enum gets an empty name.
QString kindName(LineKind k, int train)
{
    switch (k) {
    case LineKind::Road:
        return QCoreApplication::translate("CMapImportDlg", "道路");
    case LineKind::Railway:
        if (train == TrainSubway)
            return QCoreApplication::translate("CMapImportDlg", "地下鉄");
        if (train == TrainJR)
            return QCoreApplication::translate("CMapImportDlg", "JR");
        if (train == TrainPrivate)
            return QCoreApplication::translate("CMapImportDlg", "私鉄");
        return QCoreApplication::translate("CMapImportDlg", "JR・私鉄（事業者による）");
    case LineKind::River:
    case LineKind::Lake:
        return QCoreApplication::translate("CMapImportDlg", "河川");
    case LineKind::Route:
        return QCoreApplication::translate("CMapImportDlg", "ルート");
    }
    return {};
}

// The five names map to width indexes 0 to 4, the range SetOptions clamps rule.wide to.
QStringList widthNames()
{
    return {QCoreApplication::translate("CMapImportDlg", "細"), QCoreApplication::translate("CMapImportDlg", "やや細"),
            QCoreApplication::translate("CMapImportDlg", "標準"), QCoreApplication::translate("CMapImportDlg", "やや太"),
            QCoreApplication::translate("CMapImportDlg", "太")};
}

// The limit is 180 for longitudes and 90 for latitudes; six decimals with a step of 0.001.
QDoubleSpinBox *degreeBox(double limit)
{
    auto *b = new QDoubleSpinBox;
    b->setRange(-limit, limit);
    b->setDecimals(6);
    b->setSingleStep(0.001);
    return b;
}

} // namespace

CMapImportDlg::CMapImportDlg(const QString &fileName, const CLayer &layers, QWidget *parent)
    : QDialog(parent), m_group(layers.Layer_Edit1)
{
    setWindowTitle(tr("地図データの取り込み"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(tr("ファイル: %1").arg(QFileInfo(fileName).fileName())));
    // Choices on the left, the width table on the right.
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto *top = new QVBoxLayout;
    columns->addLayout(top);

    auto *area = new QGroupBox(tr("範囲"));
    auto *areaGrid = new QGridLayout(area);
    m_whole = new QRadioButton(tr("ファイル全体"));
    m_boxed = new QRadioButton(tr("経緯度で指定"));
    m_whole->setChecked(true);
    areaGrid->addWidget(m_whole, 0, 0, 1, 4);
    areaGrid->addWidget(m_boxed, 1, 0, 1, 4);
    // QT_TR_NOOP only marks these for translation; tr() below translates them when the labels are
    // made.
    const char *labels[] = {QT_TR_NOOP("西経度"), QT_TR_NOOP("南緯度"), QT_TR_NOOP("東経度"), QT_TR_NOOP("北緯度")};
    for (int i = 0; i < 4; ++i) {
        // Even i are longitudes (west, east) and odd i latitudes (south, north); the placement
        // puts west and south on row 2 and east and north on row 3, labels in columns 0 and 2.
        m_box[i] = degreeBox(i % 2 == 0 ? 180.0 : 90.0);
        m_box[i]->setEnabled(false);
        areaGrid->addWidget(new QLabel(tr(labels[i])), 2 + i / 2, (i % 2) * 2);
        areaGrid->addWidget(m_box[i], 2 + i / 2, (i % 2) * 2 + 1);
        // The boxes start disabled and follow the box radio's checked state, so they can be edited
        // only while an area is chosen.
        connect(m_boxed, &QRadioButton::toggled, m_box[i], &QWidget::setEnabled);
    }
    top->addWidget(area);

    auto *scale = new QGroupBox(tr("地図サイズ"));
    auto *scaleRow = new QHBoxLayout(scale);
    m_fit = new QRadioButton(tr("用紙に合わせる"));
    m_fixed = new QRadioButton(tr("縮尺"));
    m_scale = new QSpinBox;
    m_scale->setRange(1, 9999);
    m_scale->setSuffix(tr(" m/mm"));
    m_fit->setChecked(true);
    m_scale->setEnabled(false);
    // The scale spin box likewise follows the fixed-scale radio.
    connect(m_fixed, &QRadioButton::toggled, m_scale, &QWidget::setEnabled);
    scaleRow->addWidget(m_fit);
    scaleRow->addWidget(m_fixed);
    scaleRow->addWidget(m_scale);
    scaleRow->addStretch();
    top->addWidget(scale);

    auto *kinds = new QGroupBox(tr("取り込むもの"));
    auto *kindGrid = new QGridLayout(kinds);
    m_roads = new QCheckBox(tr("道路"));
    m_railways = new QCheckBox(tr("鉄道"));
    m_rivers = new QCheckBox(tr("河川"));
    m_lakes = new QCheckBox(tr("湖・池"));
    m_stations = new QCheckBox(tr("駅名"));
    m_streetNames = new QCheckBox(tr("道路名"));
    QCheckBox *boxes[] = {m_roads, m_railways, m_rivers, m_lakes, m_stations, m_streetNames};
    // Three per row: roads, railways and rivers on row 0; lakes, station names and street names on
    // row 1.
    for (int i = 0; i < 6; ++i)
        kindGrid->addWidget(boxes[i], i / 3, i % 3);
    top->addWidget(kinds);

    // The table starts with no rows; SetOptions adds one per rule.
    m_table = new QTableWidget(0, 3);
    m_table->setHorizontalHeaderLabels({tr("タグ"), tr("種類"), tr("幅")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setMinimumWidth(380);
    auto *tableBox = new QGroupBox(tr("種類と幅"));
    auto *tableLayout = new QVBoxLayout(tableBox);
    tableLayout->addWidget(m_table);
    // Stretch factor 1 gives the table column the spare width.
    columns->addWidget(tableBox, 1);

    auto *layerBox = new QGroupBox(tr("入れるレイヤー"));
    auto *layerForm = new QFormLayout(layerBox);
    const char *layerLabels[] = {QT_TR_NOOP("道路"), QT_TR_NOOP("鉄道"), QT_TR_NOOP("河川・湖"), QT_TR_NOOP("文字"),
                                 QT_TR_NOOP("GPXのルート")};
    for (int i = 0; i < 5; ++i) {
        m_layers[i] = new QComboBox;
        // Layer 0 is not offered; each item holds its layer number as data, with its name from the
        // editing group.
        for (int l = 1; l < CLayer::OfferedLayers; ++l)
            m_layers[i]->addItem(layers.DisplayName(m_group, l), l);
        layerForm->addRow(tr(layerLabels[i]), m_layers[i]);
    }
    m_routeStyle = new QComboBox;
    // Index 0 is line and 1 is road, the order both SetOptions and Options rely on.
    m_routeStyle->addItems({tr("線"), tr("道路")});
    layerForm->addRow(tr("GPXのルートの形"), m_routeStyle);
    top->addWidget(layerBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("取り込む"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    ImportOptions defaults;
    // The pair's second member is the one SetOptions looks up in the layer combos.
    const LayerPair edit{layers.Layer_Edit1, layers.Layer_Edit2};
    defaults.roadLayer = defaults.railLayer = defaults.waterLayer = defaults.textLayer = defaults.routeLayer = edit;
    SetOptions(defaults);
}

// Routes have no check box, so Route gives nullptr.
QCheckBox *CMapImportDlg::KindBox(LineKind kind) const
{
    switch (kind) {
    case LineKind::Road:
        return m_roads;
    case LineKind::Railway:
        return m_railways;
    case LineKind::River:
        return m_rivers;
    case LineKind::Lake:
        return m_lakes;
    case LineKind::Route:
        break;
    }
    return nullptr;
}

// Rebuilds the whole table from the rules: the tag and kind cells are read-only and the width cell
// is a combo; a rule width of 7 shows as the fifth name, -1 as the first.
void CMapImportDlg::SetOptions(const ImportOptions &o)
{
    m_rules = o.rules;
    m_table->setRowCount(int(m_rules.size()));
    const QStringList widths = widthNames();
    for (int r = 0; r < int(m_rules.size()); ++r) {
        const FeatureRule &rule = m_rules[size_t(r)];
        auto *tag = new QTableWidgetItem(rule.key + QLatin1Char('=') + rule.value);
        tag->setFlags(tag->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(r, 0, tag);
        auto *kind = new QTableWidgetItem(kindName(rule.kind, rule.train));
        kind->setFlags(kind->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(r, 1, kind);
        auto *wide = new QComboBox;
        wide->addItems(widths);
        wide->setCurrentIndex(std::clamp(rule.wide, 0, 4));
        m_table->setCellWidget(r, 2, wide);
    }
    // Both radios are set explicitly so the choice follows the options whatever was checked
    // before.
    m_whole->setChecked(!o.box);
    m_boxed->setChecked(o.box.has_value());
    // Without a box, the spin boxes show the fields of a default GeoBox.
    const GeoBox b = o.box.value_or(GeoBox{});
    m_box[0]->setValue(b.minLon);
    m_box[1]->setValue(b.minLat);
    m_box[2]->setValue(b.maxLon);
    m_box[3]->setValue(b.maxLat);
    // A scale of 0 or less means fitting the paper; the spin box keeps its previous value in that
    // case.
    m_fit->setChecked(o.scale <= 0);
    m_fixed->setChecked(o.scale > 0);
    if (o.scale > 0)
        m_scale->setValue(o.scale);
    m_roads->setChecked(o.roads);
    m_railways->setChecked(o.railways);
    m_rivers->setChecked(o.rivers);
    m_lakes->setChecked(o.lakes);
    m_stations->setChecked(o.stations);
    m_streetNames->setChecked(o.streetNames);
    const LayerPair *pairs[] = {&o.roadLayer, &o.railLayer, &o.waterLayer, &o.textLayer, &o.routeLayer};
    for (int i = 0; i < 5; ++i) {
        const int at = m_layers[i]->findData(pairs[i]->layer);
        // A layer that is not offered falls back to the first item, layer 1.
        m_layers[i]->setCurrentIndex(at >= 0 ? at : 0);
    }
    m_routeStyle->setCurrentIndex(o.routeStyle == ImportOptions::RouteRoad ? 1 : 0);
}

ImportOptions CMapImportDlg::Options() const
{
    ImportOptions o;
    // Tags and kinds come from the stored rules, not the table text; only the widths are read back
    // from the combos.
    o.rules = m_rules;
    for (int r = 0; r < int(o.rules.size()); ++r)
        if (auto *wide = qobject_cast<QComboBox *>(m_table->cellWidget(r, 2)))
            o.rules[size_t(r)].wide = wide->currentIndex();
    if (m_boxed->isChecked()) {
        const double w = m_box[0]->value(), s = m_box[1]->value(), e = m_box[2]->value(), n = m_box[3]->value();
        // The corners are put in order, so west 10 and east 5 give minLon 5 and maxLon 10; with
        // the whole file chosen, box stays as the default ImportOptions has it.
        o.box = GeoBox{std::min(w, e), std::min(s, n), std::max(w, e), std::max(s, n)};
    }
    // 0 stands for fitting the paper, matching the test in SetOptions.
    o.scale = m_fixed->isChecked() ? m_scale->value() : 0;
    o.roads = m_roads->isChecked();
    o.railways = m_railways->isChecked();
    o.rivers = m_rivers->isChecked();
    o.lakes = m_lakes->isChecked();
    o.stations = m_stations->isChecked();
    o.streetNames = m_streetNames->isChecked();
    LayerPair *pairs[] = {&o.roadLayer, &o.railLayer, &o.waterLayer, &o.textLayer, &o.routeLayer};
    for (int i = 0; i < 5; ++i)
        *pairs[i] = LayerPair{m_group, m_layers[i]->currentData().toInt()};
    o.routeStyle = m_routeStyle->currentIndex() == 1 ? ImportOptions::RouteRoad : ImportOptions::RouteShape;
    return o;
}
