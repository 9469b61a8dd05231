#pragma once

#include "geometry/DeviceMapping.h"

#include <QSize>

// What a drawing pass is for. The device's printer flag is a separate fact.
enum class OutputMode { Screen = 0, Print = 1, ImageAsDisplayed = 2 };

// Width and height in millimetres of paper number kind (landscape sheets are
// wider than high); user paper takes userW x userH. False for an unknown kind.
bool PaperSizeMm(int kind, double userW, double userH, double &widthMm, double &heightMm);

// The paper rectangle of the screen pass: the area (scroll size, or the
// client when not magnified) inset by 10 pixels, fitted to the paper's
// proportions and centred; then centred in a client larger than the area.
DeviceRect ScreenPaperRect(QSize area, QSize client, double paperWmm, double paperHmm);

// The screen context for a paper rectangle.
DrawContext ScreenContext(const DeviceRect &paper, double paperWmm, double paperHmm, int plotScale, double zoom);

// The print context: true size, centred on the printable area.
DrawContext PrintContext(QSize printable, double dpiX, double dpiY, int plotScale);
