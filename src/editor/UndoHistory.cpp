/*
 * Undo and redo move whole snapshots of the drawing unit between the document's two stacks, with a
 * side table m_layers, keyed by snapshot address, that holds each entry's layer table and map
 * scale. PushUndoSnapshot copies the live state onto the undo stack and empties the redo stack.
 * Undo and Redo push the live state onto the opposite stack, then Restore the popped entry: it
 * works out the layer pairs that must be redrawn, puts back layers and scale, copies the unit into
 * the live one and discards the entry. Every dropped entry goes through Discard, which removes its
 * table entry and deletes picture files that no remaining unit still shows.
 */
#include "editor/UndoHistory.h"

#include "model/TesmorDoc.h"

#include <algorithm>

namespace {

std::unique_ptr<CVokUnit> copyOf(const CVokUnit &unit)
{
    auto copy = std::make_unique<CVokUnit>(unit.SharedSettings());
    copy->Assign(unit);
    return copy;
}

// The stack must not be empty; every caller checks this first.
std::unique_ptr<CVokUnit> takeLast(std::vector<std::unique_ptr<CVokUnit>> &stack)
{
    std::unique_ptr<CVokUnit> last = std::move(stack.back());
    stack.pop_back();
    return last;
}

// Adds the pairs of the records of two arrays that are not the very same
// record at the same position.
template <class Array, class PairOf> void addDifferences(const Array &a, const Array &b, PairOf pairOf, LayerSpan &span)
{
    // Records are compared position by position over the common length; surplus records on the
    // longer side all count as changed. Example: a has 5 lines, b has 3: indexes 0 to 2 go through
    // SameRecord, and a's 3 and 4 are added unconditionally.
    const int common = std::min(a.size(), b.size());
    for (int i = 0; i < common; ++i)
        if (!a.SameRecord(i, b, i)) {
            // Both the old and the new record's pairs are added, so a record moved to another
            // layer marks both places.
            span = span.United(pairOf(a[i]));
            span = span.United(pairOf(b[i]));
        }
    for (int i = common; i < a.size(); ++i)
        span = span.United(pairOf(a[i]));
    for (int i = common; i < b.size(); ++i)
        span = span.United(pairOf(b[i]));
}

LayerSpan pairSpan(int group, int layer)
{
    // Pairs outside the drawn ones change nothing on the screen.
    if (group < 0 || group > 15 || layer < 0 || layer > 15)
        return LayerSpan::None();
    return LayerSpan::Pair(group, layer);
}

bool shows(const CVokUnit &unit, const QString &imageName)
{
    // Images are matched by ImageName, so any record showing the same picture file keeps it alive.
    return std::any_of(unit.images.begin(), unit.images.end(),
                       [&](const CVokImage &i) { return i.ImageName == imageName; });
}

} // namespace

CUndoHistory::CUndoHistory(CTesmorDoc &doc, int limit) : m_doc(doc), m_limit(std::max(1, limit)) {}

void CUndoHistory::SetLimit(int limit)
{
    m_limit = std::max(1, limit);
    // Lowering the limit drops the oldest snapshots at once.
    TrimUndo();
}

bool CUndoHistory::CanUndo() const
{
    return !m_doc.UndoStack().empty();
}

bool CUndoHistory::CanRedo() const
{
    return !m_doc.RedoStack().empty();
}

const CVokUnit &CUndoHistory::LastSnapshot() const
{
    const auto &undo = m_doc.UndoStack();
    return undo.empty() ? m_doc.BaseUnit() : *undo.back();
}

void CUndoHistory::PushLive(std::vector<std::unique_ptr<CVokUnit>> &stack)
{
    stack.push_back(copyOf(m_doc.Unit()));
    // The address of the new copy stays valid while its unique_ptr moves between stacks, which is
    // what makes it usable as the key.
    m_layers[stack.back().get()] = {m_doc.PlotInfo().Layers, m_doc.PlotInfo().PlotScale};
}

LayerSpan CUndoHistory::Restore(std::unique_ptr<CVokUnit> entry)
{
    // Computed before the live unit is overwritten, so it compares the state being left with the
    // one restored.
    LayerSpan changed = DifferenceSpan(m_doc.Unit(), *entry);
    // Entries from before a document reset have no table here: they are gone.
    if (const auto it = m_layers.find(entry.get()); it != m_layers.end()) {
        CLayer &live = m_doc.PlotInfo().Layers;
        if (!(live == it->second.layers)) {
            live = it->second.layers;
            // A different layer table or scale widens the redraw to every layer.
            changed = LayerSpan::All();
        }
        int &scale = m_doc.PlotInfo().PlotScale;
        if (scale != it->second.scale) {
            scale = it->second.scale;
            changed = LayerSpan::All();
        }
    }
    // The entry is copied in before it is discarded, so while Discard checks its images the live
    // unit already shows them and their files are kept.
    m_doc.Unit().Assign(*entry);
    Discard(std::move(entry));
    return changed;
}

void CUndoHistory::PushUndoSnapshot()
{
    // Tables of entries dropped by a document reset are left behind here.
    if (m_layers.size() > m_doc.UndoStack().size() + m_doc.RedoStack().size() + 8) {
        std::unordered_map<const CVokUnit *, PlotState> kept;
        for (const auto *stack : {&m_doc.UndoStack(), &m_doc.RedoStack()})
            for (const auto &u : *stack)
                if (const auto it = m_layers.find(u.get()); it != m_layers.end())
                    kept.insert(*it);
        m_layers.swap(kept);
    }
    PushLive(m_doc.UndoStack());
    TrimUndo();
    auto &redo = m_doc.RedoStack();
    while (!redo.empty())
        Discard(takeLast(redo));
}

bool CUndoHistory::Undo(LayerSpan *changed)
{
    auto &undo = m_doc.UndoStack();
    if (undo.empty())
        return false;
    // The live state is copied onto the redo stack before Restore replaces it.
    PushLive(m_doc.RedoStack());
    const LayerSpan span = Restore(takeLast(undo));
    if (changed)
        *changed = span;
    m_doc.Selection().Clear();
    return true;
}

bool CUndoHistory::Redo(LayerSpan *changed)
{
    auto &redo = m_doc.RedoStack();
    if (redo.empty())
        return false;
    PushLive(m_doc.UndoStack());
    // Redo adds to the undo stack, so the limit is enforced again before restoring.
    TrimUndo();
    const LayerSpan span = Restore(takeLast(redo));
    if (changed)
        *changed = span;
    return true;
}

LayerSpan CUndoHistory::DifferenceSpan(const CVokUnit &a, const CVokUnit &b)
{
    LayerSpan span = LayerSpan::None();
    addDifferences(a.groups, b.groups, [](const CVokGroup &r) { return pairSpan(r.MGrpLayer1, r.MGrpLayer2); }, span);
    addDifferences(a.lines, b.lines, [](const CVokLine &r) { return pairSpan(r.MLineLayer1, r.MLineLayer2); }, span);
    addDifferences(a.texts, b.texts, [](const CVokText &r) { return pairSpan(r.MTextLayer1, r.MTextLayer2); }, span);
    addDifferences(a.images, b.images, [](const CVokImage &r) { return pairSpan(r.IMGLayer1, r.IMGLayer2); }, span);
    addDifferences(a.objs, b.objs, [](const CLineObj &r) { return pairSpan(r.MObjLayer1, r.MObjLayer2); }, span);
    return span;
}

void CUndoHistory::TrimUndo()
{
    // The stack holds the base unit below these entries.
    auto &undo = m_doc.UndoStack();
    // The base unit counts against the limit: with limit 20 at most 19 entries stay, and with
    // limit 1 each pushed entry is dropped at once.
    while (int(undo.size()) + 1 > m_limit) {
        std::unique_ptr<CVokUnit> oldest = std::move(undo.front());
        undo.erase(undo.begin());
        Discard(std::move(oldest));
    }
}

void CUndoHistory::Discard(std::unique_ptr<CVokUnit> unit)
{
    // The unit is already off its stack, so its own images do not count as users in the check
    // below.
    m_layers.erase(unit.get());
    std::vector<const CVokImage *> images;
    images.reserve(size_t(unit->images.size()));
    for (const CVokImage &image : std::as_const(unit->images))
        images.push_back(&image);
    ReleaseUnusedImageFiles(images);
    // Cleared only after the file check above has deleted what no unit shows.
    unit->Clear(CVokUnit::ClearKeepFiles);
}

std::vector<const CVokUnit *> CUndoHistory::Units(const CTesmorDoc &doc)
{
    std::vector<const CVokUnit *> units{&doc.Unit(), &doc.BaseUnit()};
    for (const auto *stack : {&doc.UndoStack(), &doc.RedoStack()})
        for (const auto &u : *stack)
            units.push_back(u.get());
    return units;
}

bool CUndoHistory::InUse(const CVokImage &image) const
{
    const std::vector<const CVokUnit *> units = Units(m_doc);
    // Scans every unit on each call, so the cost grows with the snapshot count times their images.
    return std::any_of(units.begin(), units.end(), [&](const CVokUnit *u) { return shows(*u, image.ImageName); });
}

QStringList CUndoHistory::PicturesInUse(const CTesmorDoc &doc)
{
    QStringList names;
    for (const CVokUnit *unit : Units(doc))
        for (const CVokImage &image : std::as_const(unit->images))
            if (image.HasTempFiles() && !names.contains(image.ImageName))
                names.append(image.ImageName);
    return names;
}

void CUndoHistory::ReleaseUnusedImageFiles(const std::vector<const CVokImage *> &images) const
{
    for (const CVokImage *image : images)
        if (image->HasTempFiles() && !InUse(*image))
            image->RemoveTempFiles();
}
