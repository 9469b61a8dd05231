#pragma once

#include "render/DrawContext.h"

class CVokImage;

// The device rectangle of an image: its millimetre size around its centre,
// each half truncated, so that left and right lie equally far from the centre.
DeviceRect ImageDeviceRect(const DrawContext &ctx, const CVokImage &image);
