#pragma once

#include <QByteArray>
#include <QRect>
#include <QStringList>

#include <cstdint>

// What a metafile holds, as read back record by record.
struct EmfContents {
    QRect bounds; // device pixels, edges included
    QRect frame;  // hundredths of a millimetre
    uint32_t records = 0;
    int handles = 0; // the header's handle count
    int objectsMade = 0;
    int objectsDeleted = 0;
    int shapes = 0;    // polygon and polyline records
    int pictures = 0;  // bitmap records, opaque or blended
    QStringList texts; // the strings of the text records
};

// Reads an enhanced metafile with libuemf's record checks. False when a
// record is malformed or cut off, the header's counts disagree with the
// records, or the end record is missing.
bool ReadEmf(const QByteArray &bytes, EmfContents &out);
