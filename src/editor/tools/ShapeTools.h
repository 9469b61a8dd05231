#pragma once

class CTesmorView;

// Gives the view the controllers of the shape drawing tools, each for its
// tool modes: lines and arrows (6), rectangles (7), polygons (8), circles
// (9), arcs (10), three-point arcs (23), ellipses (24), elliptic arcs (25),
// splines (26), Bezier curves (27), smooth polygons (40), double-line
// polygons (42), continuous lines (44), double lines (45), free curves (46)
// and rounded rectangles (47).
void RegisterShapeTools(CTesmorView &view);
