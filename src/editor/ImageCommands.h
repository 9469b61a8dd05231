#pragma once

#include "geometry/ImageEdit.h"

class QWidget;

// The image context menu's picture commands that open a dialog:
// "選択画像の回転..." and "選択画像のトリミング..." ("選択画像を左90度回転" and
// "選択画像を右90度回転" are RotateImage90 itself). Each returns true when the
// drawing changed (the caller then redraws).
namespace ImageCommands
{

bool OnRotateImage(ImageEditTarget &target, QWidget *parent);
bool OnTrimImage(ImageEditTarget &target, QWidget *parent);

} // namespace ImageCommands
