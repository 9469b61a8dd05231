#pragma once

#include "model/Layer.h"
#include "render/LayerSpan.h"

#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

class CTesmorDoc;
class CVokImage;
class CVokUnit;

// Undo and redo by snapshots of the drawing unit, kept in the document's two
// stacks. The undo stack starts with the document's always-empty base unit,
// which is never restored or dropped; the limit counts it, so at most
// limit - 1 steps can be undone. Taking a snapshot costs little: the copy
// shares its records with the live unit until one side changes them.
//
// Each step also keeps the layer table (states, names and the edit pair) and
// the map scale, so that undoing a change of the layers or of the scale (an
// import fitted to the paper) brings them back too.
//
// Snapshots share image bitmaps and temporary picture files with the live
// unit. When a snapshot is dropped while editing goes on, the files of its
// images that neither the live unit nor any other snapshot still shows are
// deleted; at a document reset the document deletes them all.
class CUndoHistory
{
public:
    // limit: the most entries the undo stack holds, base unit included
    // (values below 1 count as 1).
    explicit CUndoHistory(CTesmorDoc &doc, int limit = 20);

    void SetLimit(int limit);
    int Limit() const { return m_limit; }

    // Copies the live unit onto the undo stack, drops the oldest snapshot
    // past the limit and empties the redo stack. Called before every change.
    void PushUndoSnapshot();
    // Steps back: the live unit goes onto the redo stack and the newest
    // snapshot becomes the live unit; the selection is cleared. False when
    // only the base unit is left. changed (when given) receives the layer
    // pairs whose objects differ between the two states (all of them when
    // the layer table differs).
    bool Undo(LayerSpan *changed = nullptr);
    // Steps forward again; the selection is kept. False when nothing to redo.
    bool Redo(LayerSpan *changed = nullptr);

    // The layer pairs on which two states of a drawing differ: records that
    // both still share (see RecordArray) count as unchanged, so this is quick.
    static LayerSpan DifferenceSpan(const CVokUnit &a, const CVokUnit &b);

    bool CanUndo() const;
    bool CanRedo() const;
    // The newest snapshot: the state before the change under way (the base
    // unit when there is none).
    const CVokUnit &LastSnapshot() const;

    // Deletes the picture files of images that no unit of the document (the
    // live unit, the base unit and every snapshot) shows any more.
    void ReleaseUnusedImageFiles(const std::vector<const CVokImage *> &images) const;
    // The temporary picture files (ImageName) that some unit of the document
    // (the live unit, the base unit or a snapshot on either stack) shows.
    static QStringList PicturesInUse(const CTesmorDoc &doc);

private:
    // Drops a snapshot taken off a stack while editing goes on.
    void Discard(std::unique_ptr<CVokUnit> unit);
    void TrimUndo();
    bool InUse(const CVokImage &image) const;
    // Every unit of the document whose images may be shown.
    static std::vector<const CVokUnit *> Units(const CTesmorDoc &doc);
    // Takes the live unit and layer table onto a stack.
    void PushLive(std::vector<std::unique_ptr<CVokUnit>> &stack);
    // Makes an entry taken off a stack the live state.
    LayerSpan Restore(std::unique_ptr<CVokUnit> entry);

    // What an entry keeps beside its unit.
    struct PlotState {
        CLayer layers;
        int scale = 0;
    };

    CTesmorDoc &m_doc;
    int m_limit;
    // The layer table and scale of each entry still on a stack.
    std::unordered_map<const CVokUnit *, PlotState> m_layers;
};
