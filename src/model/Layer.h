#pragma once

#include "platform/DefFile.h"

#include <QString>

#include <array>

// The state and name of one layer or one layer group.
class CLayerInfo : public CDefFile
{
public:
    enum State { Shown = 0, Hidden = 2 }; // the dialogs set only these; any other reads as shown

    int DATA_LayerType = Shown;
    QString DATA_LayerStrName; // the user's name, empty when none

    bool IsHidden() const { return DATA_LayerType == Hidden; }

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;

    bool operator==(const CLayerInfo &) const = default;
};

// The layer table: 18 groups of 18 layers (16 of each offered; layer 0 of a
// group is the underlay and background layer) and the editing pair that new
// objects go to. Stored as block "PlotLayer".
class CLayer : public CDefFile
{
public:
    static constexpr int GroupCount = 18;
    static constexpr int LayersPerGroup = 18;
    static constexpr int OfferedGroups = 16;
    static constexpr int OfferedLayers = 16;
    static constexpr int LayerRecordCount = GroupCount * LayersPerGroup;

    int Layer_Edit1 = 0; // group being edited
    int Layer_Edit2 = 1; // layer being edited
    std::array<CLayerInfo, LayerRecordCount> LayerInfo; // group g layer l at g * 18 + l
    std::array<CLayerInfo, GroupCount> GroupInfo;

    // The record of a layer or group; nullptr outside the table.
    CLayerInfo *Layer(int group, int layer);
    const CLayerInfo *Layer(int group, int layer) const;
    CLayerInfo *Group(int group);
    const CLayerInfo *Group(int group) const;

    // Whether objects on the pair are drawn and selectable: neither the group
    // nor the layer is hidden. A pair outside the table counts as shown, so
    // that such objects stay visible and can be moved to a proper layer.
    bool IsShown(int group, int layer) const;

    // The name a layer is shown under: the user's name, else "下絵・背景層"
    // for layer 0 and "第%d層" for the others.
    QString DisplayName(int group, int layer) const;
    static QString StandardName(int layer);

    // Back to a new document's table: editing pair (0, 1), every state shown,
    // every name empty.
    void Reset();
    // Called when a stored table starts, before its records are read.
    void ResetReadCounters();

    int Write(Archive &ar, const char *name) const;
    int OnReadData(QByteArrayView key, QByteArrayView value) override;
    int OnReadBlock(Archive &ar, QByteArrayView name) override;

    // Compares the table, not the reading position.
    bool operator==(const CLayer &other) const;

private:
    // Position while a stored table is read: group records taken so far, and
    // the group and layer the next layer record goes to.
    int m_groupsRead = 0;
    int m_readGroup = 0;
    int m_readLayer = 0;
};
