#pragma once

// Clears the upper halves of the AVX registers (vzeroupper) where the
// processor has them; does nothing elsewhere.
//
// Some library routines return with those halves in use: Qt's image fills
// do, on this platform. Until the next vzeroupper, every SSE instruction then
// pays for merging them, which slows plain byte-pushing code (text
// formatting, copying, LHA coding) several times over. Long loops that may
// follow such calls begin with this.
void ClearUpperVectorState();
