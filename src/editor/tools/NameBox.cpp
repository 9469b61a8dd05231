/*
 * Makes name boxes: a frame part read from a file, refitted around new text and inserted as a
 * group. FramePath finds the file and FrameUsable checks that it has a group, a text and a frame
 * shape. Build measures the part's text before and after the new string is put in, grows the frame
 * by the difference and recentres the text. It then moves the group's centre to the origin and
 * scales it. Place runs this from the palette in select mode, under one undo snapshot, and lets
 * the new group follow the cursor.
 */
#include "editor/tools/NameBox.h"

#include "editor/dialogs/TextPaletteParts.h"
#include "geometry/TextMetrics.h"
#include "geometry/Transforms.h"
#include "model/PartFile.h"
#include "model/VokUnit.h"
#include "platform/AppPaths.h"
#include "render/DrawContext.h"

#include <QFileInfo>

namespace NameBox {

namespace {

constexpr int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0xFF0000; // COLORREF of RGB(0, 0, 255)

// Width and height of a text's box in drawing units at ctx.
struct Extent
{
    double w = 0, h = 0;
};
// Measured at no less than 12 pixels per paper millimetre: at the small
// sizes of a zoomed-out view whole-pixel font sizes make widths so coarse
// that the box would not fit its text on paper.
Extent measure(const CVokText &t, const DrawContext &ctx)
{
    // Below 12 px/mm the text is measured k times larger and divided back by k. At 4 px/mm, k is
    // 3: widths are measured at 12 px/mm and divided by unitsX*3. Build has already rejected a
    // non-positive scale.
    const double k = ctx.pixelsPerMm < 12.0 ? 12.0 / ctx.pixelsPerMm : 1.0;
    const QSize px = TextMetrics::TextBox(t, ctx.pixelsPerMm * k);
    return {px.width() / (ctx.unitsX * k), px.height() / (ctx.unitsY * k)};
}

} // namespace

int32_t DefaultTextColour(int kind)
{
    // Kinds 2 and 3 draw white text on a blue box. Every other kind draws black text on a white
    // box.
    return kind == 2 || kind == 3 ? kWhite : kBlack;
}

int32_t DefaultBoxColour(int kind)
{
    return kind == 2 || kind == 3 ? kBlue : kWhite;
}

int SizePercent(int sizeIndex)
{
    static const int percent[5] = {50, 75, 100, 125, 150};
    // An index outside 0..4 falls back to 100. For example, index 4 gives 150.
    return sizeIndex >= 0 && sizeIndex < 5 ? percent[sizeIndex] : 100;
}

QString FramePath(int kind)
{
    const QString name = QStringLiteral("%1.vgp").arg(kind);
    const QString own = NameBoxFilePath(kind);
    if (QFileInfo(own).isFile())
        return own;
    const QString shared = AppPaths::SharedResourceFolder();
    if (!shared.isEmpty()) {
        const QString path = AppPaths::MixPath(AppPaths::MixPath(shared, QStringLiteral("NameBox")), name);
        if (QFileInfo(path).isFile())
            return path;
    }
    // When neither file exists, the program's own path is still returned, so the failed read in
    // Place names it in its message.
    return own;
}

bool FrameUsable(const CVokUnit &part, int kind)
{
    if (part.groups.size() == 0)
        return false;
    const CVokGroup &g = part.groups[0];
    // Only the first group is checked, together with its first text and first shape. Build edits
    // those same members.
    if (g.MGrpTextID.empty() || g.MGrpLineID.empty() || part.FindText(g.MGrpTextID.front()) < 0)
        return false;
    const int li = part.FindLine(g.MGrpLineID.front());
    if (li < 0)
        return false;
    const CVokLine &frame = part.lines[li];
    switch (kind) {
    case 1: return frame.MLinePnt.size() >= 4;
    // Kind 4 needs a type-3 shape with at least one point and one parameter, because Build widens
    // MLineParam[0] and centres the text on the first point.
    case 4: return frame.MLineType == 3 && !frame.MLinePnt.empty() && !frame.MLineParam.empty();
    default: return frame.MLinePnt.size() >= 2;
    }
}

int Build(CVokUnit &unit, CVokUnit &part, const CPlotInfo &plot, const Request &r, const DrawContext &ctx)
{
    // The !(x > 0) form also rejects NaN scales, which measure divides by.
    if (!FrameUsable(part, r.kind) || r.text.isEmpty() || !(ctx.unitsX > 0) || !(ctx.unitsY > 0) ||
        !(ctx.pixelsPerMm > 0))
        return -1;
    const int id = InsertPart(unit, part, plot);
    if (id < 0)
        return -1;
    const int gi = unit.FindGroup(id);
    const CVokGroup g = unit.groups[gi];
    // The text and frame references point into the unit's vectors and are used only up to the
    // bounds update.
    CVokText &text = unit.texts[unit.FindText(g.MGrpTextID.front())];
    CVokLine &frame = unit.lines[unit.FindLine(g.MGrpLineID.front())];

    text.MTextFontMenu.m_Color = r.textColour;
    // An empty face keeps the face that the frame part already has.
    if (!r.face.isEmpty())
        text.MTextFontMenu.lfFaceName = r.face;
    const bool vertical = r.kind == 1 && r.vertical;
    if (vertical)
        TextFaces::SetVertical(text.MTextFontMenu, true);
    // The old string measured in the box's own font, then the new one.
    const Extent old = measure(text, ctx);
    text.MTextstr = r.text;
    const Extent now = measure(text, ctx);
    frame.MLinebNakanuri = 1;
    frame.MLineNakaColor = r.boxColour;
    std::vector<CDbPoint> &p = frame.MLinePnt;
    // Corner 0 stays put while the box grows by the width difference. For example, old width 10
    // and new width 16 give dw 6. With p[0].x 0 and p[3].x 20, p[3].x becomes 26 and the text x
    // becomes 13 - 8 = 5, which centres it.
    const double dw = now.w - old.w;
    // Further lines make the box deeper (a single line changes nothing).
    const double dh = now.h - old.h;
    switch (r.kind) {
    case 1:
        if (!vertical) {
            p[2].x += dw;
            p[3].x += dw;
            p[1].y += dh;
            p[2].y += dh;
            text.MTextpntX = (p[0].x + p[3].x) / 2 - now.w / 2;
        } else {
            // For vertical text, the width runs down along y through points 1 and 2. The depth
            // grows along x through points 2 and 3, and the text is anchored half its height right
            // of the centre.
            p[1].y += dw;
            p[2].y += dw;
            p[2].x += dh;
            p[3].x += dh;
            text.MTextpntX = (p[0].x + p[3].x) / 2 + now.h / 2;
        }
        break;
    case 4: {
        // Half the width difference is added to the first parameter and to point 1's x, and the
        // text is centred on point 0.
        frame.MLineParam[0] += dw / 2;
        if (p.size() > 1)
            p[1].x += dw / 2;
        text.MTextpntX = p[0].x - now.w / 2;
        break;
    }
    // Other kinds centre the text between the frame's first and last points.
    default: text.MTextpntX = (p.front().x + p.back().x) / 2 - now.w / 2; break;
    }
    Transforms::UpdateGroupBounds(unit, id);
    {
        const CVokGroup &b = unit.groups[gi];
        // Bounds from x 10..30 and y 0..8 give a centre of (20, 4), so the members move by (-20,
        // -4). The bounds are then recomputed, because the move leaves them stale.
        const double cx = (b.MGrpminX + b.MGrpmaxX) / 2, cy = (b.MGrpminY + b.MGrpmaxY) / 2;
        Transforms::OffsetGroupMembers(unit, id, -cx, -cy);
    }
    Transforms::UpdateGroupBounds(unit, id);
    const int percent = SizePercent(r.sizeIndex);
    if (percent != 100) {
        CVokUnit before;
        before.Assign(unit);
        // The resize reads from a copy taken before it, and it is skipped at 100 per cent.
        Transforms::ResizeGroupByPercent(unit, before, id, percent, percent);
        Transforms::UpdateGroupBounds(unit, id);
    }
    return id;
}

} // namespace NameBox

#include "editor/PaletteSlots.h"
#include "editor/TesmorView.h"
#include "editor/dialogs/NameBoxDlg.h"
#include "model/TesmorDoc.h"
#include "platform/UiPrompter.h"

#include <QCoreApplication>

namespace NameBox {

bool Place(CTesmorView &view, UiPrompter &prompter, const Request &request)
{
    // Empty text fails before anything is cancelled or read.
    if (request.text.isEmpty())
        return false;
    // A box already following the cursor is dropped first, before the mode check.
    view.CancelPlacement();
    CTesmorDoc &doc = view.Document();
    if (doc.ToolMode != 0) {
        prompter.Message(QCoreApplication::translate("NameBox", "選択モードにしてください"));
        return false;
    }
    const QString path = FramePath(request.kind);
    CVokUnit part;
    if (!ReadPartFile(path, part) || !FrameUsable(part, request.kind)) {
        prompter.Message(QCoreApplication::translate("NameBox", "文字入り部品の枠ファイルが見つからないか、枠と文字がありません。\n%1")
                             .arg(path));
        return false;
    }
    // The snapshot comes before Build, so one undo removes the inserted box.
    view.PushUndoSnapshot();
    const int id = Build(doc.Unit(), part, doc.PlotInfo(), request, view.Context());
    if (id < 0)
        return false;
    CVokSelection &sel = doc.Selection();
    sel.Clear();
    // The new group becomes the only selection, which BeginPlacement then moves with the cursor.
    // The result is whatever PlacingPart holds after BeginPlacement.
    sel.Add(sel.GrpIds, id);
    doc.SetModified(true);
    view.BeginPlacement();
    return view.PlacingPart;
}

void RegisterPalette(CTesmorView &view, CPaletteSlots &palettes, SettingsStore &store, UiPrompter &prompter)
{
    // The view, store and prompter are captured by reference, so they must outlive the palette.
    // The connection's context is the dialog itself. The text is cleared only after a successful
    // placement, so a failed attempt keeps what was typed.
    palettes.SetFactory(PaletteSlot::NameBox, [&view, &store, &prompter](QWidget *parent, int) -> QWidget * {
        auto *dlg = new CNameBoxDlg(&store, parent);
        QObject::connect(dlg, &CNameBoxDlg::placeRequested, dlg, [dlg, &view, &prompter] {
            if (Place(view, prompter, dlg->Request()))
                dlg->ClearText();
        });
        return dlg;
    });
}

} // namespace NameBox
