/*
 * Turns text typed on the options pages into stored values. Each rule trims the text, parses it
 * through NumberText, and then returns either a value within its range or a fallback, which is the
 * previous value or a fixed one.
 */
#include "editor/dialogs/OptionRules.h"

#include "model/Grid.h"
#include "platform/NumberText.h"

#include <cmath>

namespace OptionRules {

namespace {

// Only the surrounding whitespace is removed, so " 12 " is parsed as "12".
QByteArray digits(const QString &typed)
{
    return typed.trimmed().toLatin1();
}

} // namespace

int UndoCount(const QString &typed, int previous)
{
    bool ok = false;
    const int v = NumberText::parseInt(digits(typed), &ok);
    return ok && v >= 2 && v <= 99 ? v : previous;
}

int JpegQuality(const QString &typed)
{
    bool ok = false;
    const int v = NumberText::parseInt(digits(typed), &ok);
    return ok && v >= 1 && v <= 100 ? v : 100;
}

int ExportSizePx(const QString &typed)
{
    const int v = NumberText::parseInt(digits(typed));
    if (v <= 0)
        return 0;
    // Sizes from 1 to 50000 pass unchanged, so 40000 stays 40000, while 60000 becomes 20000.
    return v > 50000 ? 20000 : v;
}

bool ApplyGrid(CGrid &grid, const QString &typedW, const QString &typedD, int memori, int memoriType)
{
    const int w = NumberText::parseInt(digits(typedW));
    const int d = NumberText::parseInt(digits(typedD));
    if (w <= 0)
        return false;
    grid.GridW = w;
    // A vertical spacing of 0 leaves GridD and both mark settings as they were, yet the call still
    // returns true because GridW was taken.
    if (d > 0) {
        grid.GridD = d;
        grid.GridMemori = memori;
        grid.GridMemoriType = memoriType;
    }
    return true;
}

double PositiveOr(const QString &typed, double previous, double max)
{
    const double v = NumberText::parseDouble(digits(typed));
    return std::isfinite(v) && v > 0 && v <= max ? v : previous;
}

} // namespace OptionRules
