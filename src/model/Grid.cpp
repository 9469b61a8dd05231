/*
 * Moves the grid between the user's settings store and a document's block. LoadDefaults fills a
 * new document's grid from the store, and SaveToRegistry writes every field back. Write and
 * OnReadData carry only the spacings and the ruler marks, so a loaded document keeps the
 * visibility and snapping that LoadDefaults set from the user's settings.
 */
#include "model/Grid.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace Keys = SettingsKeys::GridMenu;

void CGrid::LoadDefaults(const SettingsStore &store)
{
    // The saved settings once written at an exit, else each key's first-run value.
    const bool saved = store.Read(SettingsKeys::Utility::registset) == 1;
    auto value = [&](const SettingsIntKey &k) { return saved ? store.Read(k) : k.firstRun; };
    GridVisible = value(Keys::visible);
    GridKyutyaku = value(Keys::kyutyaku);
    // ValidSpacing turns a saved 0 or negative spacing into DefaultSpacing, so the grid can always
    // be drawn. For example, a stored -5 becomes 100.
    GridW = ValidSpacing(value(Keys::wgrid));
    GridD = ValidSpacing(value(Keys::dgrid));
    GridMemori = value(Keys::memori);
    GridMemoriType = value(Keys::memtype);
    // This runs after both values are read, so a saved pair of hidden grid and snapping 1 still
    // loads with snapping 0.
    if (!GridVisible)
        GridKyutyaku = 0;
}

void CGrid::SaveToRegistry(SettingsStore &store) const
{
    store.Write(Keys::visible, GridVisible);
    store.Write(Keys::kyutyaku, GridKyutyaku);
    store.Write(Keys::wgrid, GridW);
    store.Write(Keys::dgrid, GridD);
    store.Write(Keys::memori, GridMemori);
    store.Write(Keys::memtype, GridMemoriType);
}

int CGrid::Write(Archive &ar, const char *name) const
{
    // The && chain stops at the first failed write and returns 0. GridVisible and GridKyutyaku are
    // never written.
    return WriteStart(ar, name) && WriteDataInt(ar, "GridW", GridW) &&
           WriteDataInt(ar, "GridD", GridD) && WriteDataInt(ar, "GridMemori", GridMemori) &&
           WriteDataInt(ar, "GridMemoriType", GridMemoriType) && WriteEnd(ar, name);
}

int CGrid::OnReadData(QByteArrayView key, QByteArrayView value)
{
    // GridVisible and GridKyutyaku may stand in a document; they are not
    // document settings and are ignored like any other key.
    if (KeyIs(key, "GridW"))
        GridW = ValidSpacing(ValueInt(value));
    else if (KeyIs(key, "GridD"))
        GridD = ValidSpacing(ValueInt(value));
    else if (KeyIs(key, "GridMemori"))
        GridMemori = ValueInt(value);
    else if (KeyIs(key, "GridMemoriType"))
        GridMemoriType = ValueInt(value);
    return 1;
}
