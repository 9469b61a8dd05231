/*
 * Picks one band's colours from its record and the colour modes in a fixed order. Pale comes first
 * and overrides everything, then monochrome, then the record's own colours. The body colour is cut
 * to its low 24 bits before any use or comparison.
 */
#include "render/BandColours.h"

#include "model/LineObj.h"

namespace {

QColor Ref(int32_t c)
{
    return FromColorRef(c);
}

} // namespace

BandColours BandColours::For(const CLineObj &obj, const ColourModes &modes, bool shadows, bool riverWaves)
{
    BandColours c;
    if (modes.pale) {
        // Off the edited layer everything is the pale colour, bodies included.
        c.edge = c.body = c.shadow = c.dashLine = c.solidLine = c.rail = c.railBlocks = c.wave = Ref(kPale);
        return c;
    }
    const bool mono = modes.monochrome;
    const bool road = obj.MObjType == CLineObj::Road;
    // Masking drops the top byte, so the comparison with kWhite further down sees only the colour.
    const int32_t bodyRef = obj.MObjColor & 0xFFFFFF;
    if (mono)
        c.edge = Ref(kBlack);
    else if (road && shadows)
        c.edge = Ref(bodyRef);
    else
        c.edge = Ref(obj.MObjHuchi > 0 ? obj.MObjHuchiColor : bodyRef);
    if (!mono)
        c.body = Ref(bodyRef);
    else if (obj.MObjType == CLineObj::River && !riverWaves)
        c.body = Ref(kPale);
    else
        c.body = Ref(kWhite);
    c.shadow = Ref(mono ? kBlack : kShadowGrey);
    // Dashes are black on a white body and white on any other colour; monochrome makes them black.
    c.dashLine = Ref(mono || bodyRef == kWhite ? kBlack : kWhite);
    c.solidLine = Ref(mono ? kBlack : obj.MObjHuchiColor);
    c.rail = Ref(mono ? kBlack : bodyRef);
    c.railBlocks = Ref(kWhite);
    c.wave = Ref(kBlack);
    return c;
}
