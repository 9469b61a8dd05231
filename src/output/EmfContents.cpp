/*
 * Parses an EMF byte buffer into counts. It checks the header, including that the header's byte
 * count equals the buffer size, then walks the records with libuemf's size and safety checks.
 * Along the way it tallies object creations and deletions, shapes and pictures, and copies each
 * text record's string. Success needs an end record that finishes exactly at the buffer's end and
 * a record count equal to the header's.
 */
#include "output/EmfContents.h"

#include <QString>

#include <uemf.h>
#include <uemf_endian.h>
#include <uemf_safe.h>

#include <cstring>

bool ReadEmf(const QByteArray &bytes, EmfContents &out)
{
    out = EmfContents();
    const char *const begin = bytes.constData();
    const char *const limit = begin + bytes.size();
    // A buffer shorter than the header fails before any field is read through the cast.
    if (bytes.size() < qsizetype(sizeof(U_EMRHEADER)))
        return false;
    const auto *header = reinterpret_cast<const U_EMRHEADER *>(begin);
    if (header->emr.iType != U_EMR_HEADER || header->dSignature != U_ENHMETA_SIGNATURE ||
        header->nBytes != uint32_t(bytes.size()))
        return false;
    // The two-point QRect takes both edges inclusive, as the header's bounds are stored. The frame
    // is built as width = right - left.
    out.bounds = QRect(QPoint(header->rclBounds.left, header->rclBounds.top),
                       QPoint(header->rclBounds.right, header->rclBounds.bottom));
    out.frame =
        QRect(header->rclFrame.left, header->rclFrame.top, header->rclFrame.right - header->rclFrame.left,
              header->rclFrame.bottom - header->rclFrame.top);
    out.handles = header->nHandles;
    bool ended = false;
    for (const char *at = begin; at < limit && !ended;) {
        uint32_t size = 0, type = 0;
        // torev 1: the record is in this machine's (little-endian) order.
        if (!U_emf_record_sizeok(at, limit, &size, &type, 1) || !U_emf_record_safe(at))
            return false;
        ++out.records;
        switch (type) {
        case U_EMR_EXTCREATEPEN:
        case U_EMR_CREATEBRUSHINDIRECT:
        case U_EMR_EXTCREATEFONTINDIRECTW:
            ++out.objectsMade;
            break;
        case U_EMR_DELETEOBJECT:
            ++out.objectsDeleted;
            break;
        case U_EMR_POLYPOLYGON16:
        case U_EMR_POLYPOLYLINE16:
        case U_EMR_POLYPOLYGON:
        case U_EMR_POLYPOLYLINE:
            ++out.shapes;
            break;
        case U_EMR_STRETCHDIBITS:
        case U_EMR_ALPHABLEND:
            ++out.pictures;
            break;
        case U_EMR_EXTTEXTOUTW: {
            const auto *text = reinterpret_cast<const U_EMREXTTEXTOUTW *>(at);
            // 64-bit arithmetic keeps offset + 2 × nChars from wrapping, and the string must lie
            // inside its record.
            const uint64_t end = uint64_t(text->emrtext.offString) + uint64_t(text->emrtext.nChars) * 2;
            if (end > size)
                return false;
            QString s(qsizetype(text->emrtext.nChars), Qt::Uninitialized);
            // The UTF-16 code units are copied straight into QString's storage, which uses the
            // same unit size.
            std::memcpy(s.data(), at + text->emrtext.offString, size_t(text->emrtext.nChars) * 2);
            out.texts << s;
            break;
        }
        case U_EMR_EOF:
            // The end record stops the walk, but counts as an end only when its bytes finish the
            // buffer; with bytes after it the result is false.
            ended = at + size == limit;
            break;
        default:
            break;
        }
        at += size;
    }
    return ended && out.records == header->nRecords;
}
