/*
 * Links RotateImage and TrimImage to their dialogs. Each passes a callback that opens the dialog
 * on the picture and returns its answer, or nothing on cancel, and each returns whatever the
 * operation returns.
 */
#include "editor/ImageCommands.h"

#include "editor/GazouKaitenDg.h"
#include "editor/GazouTrimDg.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ImageCommands
{

bool OnRotateImage(ImageEditTarget &target, QWidget *parent)
{
    // The Base colour of the parent's palette, or the application's when there is no parent, goes
    // to RotateImage; the dialog's preview likewise passes its own palette's Base colour to its
    // turn.
    const QPalette palette = parent ? parent->palette() : QApplication::palette();
    return RotateImage(
        target,
        [&](const QImage &picture) -> std::optional<double> {
            GazouKaitenDg dlg(picture, target.prompter, parent);
            if (dlg.exec() != QDialog::Accepted)
                return std::nullopt;
            // This is the angle the dialog took: the previewed one, or 0.
            return dlg.Angle();
        },
        palette.color(QPalette::Base).rgb());
}

bool OnTrimImage(ImageEditTarget &target, QWidget *parent)
{
    return TrimImage(target, [&](const QImage &picture) -> std::optional<ImageOps::CropFractions> {
        CGazouTrimDg dlg(picture, parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Fractions();
    });
}

} // namespace ImageCommands
