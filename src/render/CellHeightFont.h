#pragma once

#include <QFont>
#include <QString>

// A font of a face named in a document whose cell (ascent plus descent)
// is cellHeight device pixels, as a Windows font of that height would be:
// the largest pixel size whose metrics height does not pass it. The face
// goes through the font substitutions; results are cached per thread.
QFont CellHeightFont(const QString &faceName, int cellHeight, int weight = 400);
