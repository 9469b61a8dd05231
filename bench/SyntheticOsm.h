#pragma once

#include <QString>

// A synthetic town as OpenStreetMap XML: a grid of streets in blocks of about
// 160 m (each block side its own way, so that streets must be joined), main
// roads every few blocks, a winding river crossed by bridges, a JR line with
// stations, a private line, a subway and a lake. Deterministic for a seed;
// about `ways` ways. buildingsPerBlock adds that many buildings to each
// block, closed ways of four nodes of their own that an import leaves out, as
// in real extracts, where most nodes belong to buildings. Returns false when
// the file cannot be written.
bool WriteSyntheticOsm(const QString &path, int ways, unsigned seed = 1, int buildingsPerBlock = 0);
