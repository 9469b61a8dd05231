#pragma once

// What the benchmark programs share: synthetic maps made once per size, and
// a main() body for benchmarks that draw text (a GUI application on the
// offscreen platform, with the font substitutions of the editor).
#include "model/PlotInfo.h"
#include "model/VokUnit.h"

#include <QGuiApplication>

namespace BenchSupport {

// A synthetic map of about n records (SyntheticMap::Fill) with default plot
// settings, made on first use and kept for the program's life.
struct Map
{
    CVokUnit unit;
    CPlotInfo plot;
};
Map &SharedMap(int n);

// Runs the benchmarks named on the command line with the editor's font
// substitutions, inside an application made by the caller.
int RunBenchmarks(int argc, char **argv);

// The same inside a GUI application of type App on the offscreen platform
// (QApplication for benchmarks of widgets).
template <class App = QGuiApplication> int RunWithGui(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    return RunBenchmarks(argc, argv);
}

} // namespace BenchSupport
