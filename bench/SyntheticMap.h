#pragma once

// A synthetic drawing for benchmarks and sample files: roads, railways and
// rivers with many vertices, shapes of every type (dashed, filled, hatched),
// plain and decorated texts, placed parts and a few images, spread over
// several layers. The same count and seed always give the same drawing.
#include "model/VokUnit.h"

namespace SyntheticMap {

// Fills unit with about n records: 40% linear objects, 35% shapes, 20% texts
// and 5% parts (each part grouping two shapes and a text of the counts
// above). Images are added only when images > 0; their picture files go to
// the unit's temporary folder.
void Fill(CVokUnit &unit, int n, unsigned seed = 1, int images = 0);

// Fills unit with n linear objects of 30-60 vertices each, wandering
// smoothly over an A4 map at map size 10 on layers 1-4 of group 0: half
// roads with every marking, a quarter railways of each kind, a quarter
// rivers, every width class and end shape, one in ten raised.
void FillLinear(CVokUnit &unit, int n, unsigned seed = 1);

// The number of images a map of n objects gets from tesmor-mkmap: a few.
int DefaultImageCount(int n);

} // namespace SyntheticMap
