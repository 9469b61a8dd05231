#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A GDI pen as an enhanced metafile keeps it.
struct EmfPen {
    enum class Dash : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot };
    enum class Cap : uint8_t { Round, Square, Flat };
    enum class Join : uint8_t { Round, Bevel, Miter };
    QRgb colour = 0;
    int width = 0; // device pixels; 0 draws one pixel wide at any scale
    Dash dash = Dash::Solid;
    Cap cap = Cap::Round;
    Join join = Join::Round;
};

// A GDI brush: a solid colour or a hatch in a colour.
struct EmfBrush {
    enum class Hatch : int8_t {
        None = -1,
        Horizontal,
        Vertical,
        ForwardDiagonal,
        BackwardDiagonal,
        Cross,
        DiagonalCross
    };
    QRgb colour = 0;
    Hatch hatch = Hatch::None;
};

// A GDI font: face, em height in device pixels, rotation and style.
struct EmfFont {
    QString face;
    int emHeight = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool operator==(const EmfFont &) const = default;
};

// Collects the records of one enhanced metafile in memory. Pens, brushes
// and fonts that repeat are selected again from a small cache of objects
// instead of being created anew; the cache's oldest objects are deleted when
// it is full, so a picture of any number of objects uses few handles. All
// coordinates are device pixels of the picture.
class EmfRecorder
{
public:
    // The picture is size pixels; frame is its extent in hundredths of a
    // millimetre; the reference device is refPixels large and refMm
    // millimetres.
    EmfRecorder(QSize size, QRect frame, QSize refPixels, QSize refMm, const QString &description);
    ~EmfRecorder();
    EmfRecorder(const EmfRecorder &) = delete;
    EmfRecorder &operator=(const EmfRecorder &) = delete;

    // False once a record could not be made (out of memory, too large).
    bool IsValid() const { return m_valid; }

    void SelectPen(const EmfPen &pen);
    void SelectNoPen();
    void SelectBrush(const EmfBrush &brush);
    void SelectNoBrush();
    void SetWinding(bool winding);

    // Closed outlines filled with the brush and edged with the pen; counts
    // gives each outline's number of points.
    void PolyPolygon(const std::vector<QPoint> &points, const std::vector<uint32_t> &counts);
    // Open lines drawn with the pen.
    void PolyPolyline(const std::vector<QPoint> &points, const std::vector<uint32_t> &counts);
    // Text with its baseline's left end at origin; advances holds each UTF-16
    // unit's advance along the baseline.
    void Text(QPoint origin, const QString &text, const std::vector<int32_t> &advances, const EmfFont &font,
              QRgb colour);
    // An opaque picture stretched into target (24-bit device-independent
    // bitmap).
    void Picture(const QRect &target, const QImage &image);
    // A picture with an alpha channel blended over what is below.
    void BlendedPicture(const QRect &target, const QImage &image);
    // Restricts drawing to the region (device pixels); an empty region lifts
    // the restriction.
    void SetClip(const QRegion &region);

    // Ends the metafile and returns its bytes (empty when it is not valid).
    QByteArray Finish();

private:
    struct Cache;
    bool append(char *record);
    uint32_t object(Cache &cache, const QByteArray &key, int kind);
    void select(uint32_t handle, uint32_t &current);

    QByteArray m_data;
    uint32_t m_records = 0;
    bool m_valid = true;
    bool m_finished = false;
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    std::unique_ptr<Cache> m_pens, m_brushes, m_fonts;
    uint32_t m_pen = 0, m_brush = 0, m_font = 0;
    uint64_t m_clock = 0;
    int m_winding = -1;
    QRgb m_textColour = 0xFFFFFFFF;
    bool m_clipSaved = false;
    int m_savedWinding = -1;
    QRgb m_savedTextColour = 0xFFFFFFFF;
};
