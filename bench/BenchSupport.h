#pragma once

// What the benchmark programs share: synthetic maps made once per size, and
// a main() body for benchmarks that draw text (a GUI application on the
// offscreen platform, with the font substitutions of the editor).
#include "model/PlotInfo.h"
#include "model/VokUnit.h"

namespace BenchSupport {

// A synthetic map of about n records (SyntheticMap::Fill) with default plot
// settings, made on first use and kept for the program's life.
struct Map
{
    CVokUnit unit;
    CPlotInfo plot;
};
Map &SharedMap(int n);

// Runs the benchmarks named on the command line inside a GUI application.
int RunWithGui(int argc, char **argv);

} // namespace BenchSupport
