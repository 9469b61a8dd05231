#pragma once

#include "render/DrawContext.h"

#include <QRect>

class TaskProgress;

// Everything a drawing pass needs to know beyond the drawing and its plot
// settings: what the pass is for, what the device can do, and the
// application settings that change pictures. Built once per pass.
struct RenderConfig
{
    OutputMode mode = OutputMode::Screen;
    bool printer = false;           // the device is a printer: print width table
    bool canStretchBitmaps = true;  // images are drawn only where bitmaps stretch
    bool placingPart = false;       // the last group follows the mouse
    bool stretchRotate = true;      // app_strechmode: rotation handles are marked
    // Device rectangle that will be seen; objects wholly outside it are
    // skipped. Empty: draw everything.
    QRect visible;
    // Device point from which fill patterns and hatches are laid: the
    // device origin, or on the screen the scrolled drawing's top left, so
    // that patterns move with the drawing.
    QPoint patternOrigin;

    // Application settings (section QV_T_UTILITY unless noted).
    bool imagesBelow = false;        // app_gazousita: images under everything else
    bool whiteStaysWhite = false;    // app_text_sirokuro_wit
    bool printAuxFilled = true;      // app_hojonuriprt
    bool patternPrintEnlarge = false; // app_pattern_printbai
    bool printRealMode = false;      // app_printrealmode
    bool riverWaves = false;         // kasen_nami
    bool widthsOnPaper = false;      // objhabascale: band widths fixed on paper
    int dpiAware = 96;               // app_dpiaware

    // Long passes (exports, printing) report how far they are here and stop
    // early, leaving the picture unfinished, once it is cancelled. None: the
    // pass runs to the end.
    TaskProgress *progress = nullptr;

    // Size of a selection mark, scaled on high-resolution screens.
    int MarkSize() const { return dpiAware > 144 ? 8 * dpiAware / 96 : 8; }

    bool operator==(const RenderConfig &) const = default;
};
