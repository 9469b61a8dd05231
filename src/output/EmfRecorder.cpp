/*
 * Builds an enhanced metafile in memory by appending records made by uemf's record makers to one
 * byte array. append takes ownership of each record and frees it, and it marks the recorder
 * invalid when a record is null or would push the total past the size limit. Pens, brushes and
 * fonts are described by packed byte keys, and object() finds or creates each one in a per-kind
 * least-recently-used cache. select() writes a SelectObject only when the handle differs from the
 * tracked current one. Clipping is a SaveDC/RestoreDC pair around stock objects, and Finish must
 * come last: it lifts the clip, deletes every cached object, writes EOF and patches the header's
 * counts.
 */
#include "output/EmfRecorder.h"

#include <QHash>

#include <uemf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{

// Objects of each kind kept for reuse before the oldest is deleted.
constexpr size_t kCachedObjects = 64;
// The largest metafile we let grow in memory.
constexpr qsizetype kMaxBytes = qsizetype(1) << 30;

// Chooses the key layout and creation record in object(); FontKind is taken by the default branch.
enum Kind { PenKind, BrushKind, FontKind };

U_COLORREF colourRef(QRgb c)
{
    // Alpha is dropped, since a GDI colour reference holds only red, green and blue.
    return colorref3_set(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

U_POINTL pointL(QPoint p)
{
    return point32_set(p.x(), p.y());
}

U_RECTL rectL(int left, int top, int right, int bottom)
{
    U_RECTL r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// Inclusive bounds of the points.
U_RECTL boundsOf(const std::vector<QPoint> &points)
{
    if (points.empty())
        return rectL(0, 0, -1, -1);
    // Bounds are inclusive: the points (2,5) and (7,1) give left 2, top 1, right 7, bottom 5.
    int l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (const QPoint &p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return rectL(l, t, r, b);
}

bool fitsShort(const std::vector<QPoint> &points)
{
    // The 16-bit record form is used only when every coordinate lies in -32768..32767; one point
    // outside that range makes the whole call use 32-bit points.
    constexpr int lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
    return std::all_of(points.begin(), points.end(), [](const QPoint &p) {
        return p.x() >= lo && p.x() <= hi && p.y() >= lo && p.y() <= hi;
    });
}

std::vector<U_POINT16> shortPoints(const std::vector<QPoint> &points)
{
    std::vector<U_POINT16> out;
    out.reserve(points.size());
    for (const QPoint &p : points)
        out.push_back(point16_set(int16_t(p.x()), int16_t(p.y())));
    return out;
}

std::vector<U_POINTL> longPoints(const std::vector<QPoint> &points)
{
    std::vector<U_POINTL> out;
    out.reserve(points.size());
    for (const QPoint &p : points)
        out.push_back(pointL(p));
    return out;
}

// A UTF-16 name padded with zeros to n units, cut to n - 1.
std::vector<uint16_t> utf16Padded(const QString &s, size_t n)
{
    // The last unit is always zero, because len caps the copy at n - 1. With n = 4, "Arial"
    // becomes A, r, i, 0.
    std::vector<uint16_t> out(n, 0);
    const size_t len = std::min(size_t(s.size()), n - 1);
    for (size_t i = 0; i < len; ++i)
        out[i] = s.at(qsizetype(i)).unicode();
    return out;
}

// A device-independent bitmap: the rows bottom-up, each padded to four bytes
// (as QImage lays them out).
struct Dib {
    // The vertical mirror puts the image's bottom row first, as a bottom-up DIB with positive
    // height stores it.
    QImage rows;
    PU_BITMAPINFO info = nullptr;
    Dib(const QImage &image, QImage::Format format, uint16_t bits)
        : rows(image.convertToFormat(format).mirrored(false, true))
    {
        // When the conversion fails, info stays null, and both callers treat that as a failure of
        // the recorder.
        if (rows.isNull())
            return;
        // The image size field is the converted image's whole byte count, row padding included;
        // the compression is plain RGB with no colour table.
        const U_BITMAPINFOHEADER h = bitmapinfoheader_set(rows.width(), rows.height(), 1, bits, U_BI_RGB,
                                                          uint32_t(rows.sizeInBytes()), 0, 0, 0, 0);
        // info is heap memory from uemf, released with free in the destructor; copying is deleted
        // so it is freed exactly once.
        info = bitmapinfo_set(h, nullptr);
    }
    ~Dib() { std::free(info); }
    Dib(const Dib &) = delete;
    Dib &operator=(const Dib &) = delete;
    char *pixels() { return reinterpret_cast<char *>(rows.bits()); }
    uint32_t bytes() const { return uint32_t(rows.sizeInBytes()); }
};

} // namespace

struct EmfRecorder::Handles {
    // uemf's handle table hands out object numbers and tracks the highest one in use, which Finish
    // writes to the header.
    EMFHANDLES *table = nullptr;
};

// Recently used objects of one kind by their description.
struct EmfRecorder::Cache {
    // used holds the recorder's clock at the entry's last lookup; the smallest value marks the
    // least recently used entry.
    struct Entry {
        QByteArray key;
        uint32_t handle = 0;
        uint64_t used = 0;
    };
    // Maps a key to its position in entries. Positions shift when an entry is erased, so object()
    // rebuilds this index then.
    QHash<QByteArray, size_t> index;
    std::vector<Entry> entries;
};

EmfRecorder::EmfRecorder(QSize size, QRect frame, QSize refPixels, QSize refMm, const QString &description)
    : m_handles(std::make_unique<Handles>()), m_pens(std::make_unique<Cache>()),
      m_brushes(std::make_unique<Cache>()), m_fonts(std::make_unique<Cache>())
{
    // Without a handle table no object numbers can be given out, so the recorder starts invalid.
    if (htable_create(128, 128, &m_handles->table) != 0) {
        m_valid = false;
        return;
    }
    // The description is two strings, each ended by a zero, and one more zero.
    std::vector<uint16_t> desc;
    for (const QChar c : QStringLiteral("Tesmor"))
        desc.push_back(c.unicode());
    desc.push_back(0);
    for (const QChar c : description)
        desc.push_back(c.unicode());
    desc.push_back(0);
    desc.push_back(0);
    // Inclusive device bounds: a 100 by 50 picture gives 0,0 to 99,49, and the max keeps a zero
    // size from giving -1.
    const U_RECTL bounds = rectL(0, 0, std::max(0, size.width() - 1), std::max(0, size.height() - 1));
    // The frame's right is left + width, unlike QRect::right, which is left + width - 1.
    const U_RECTL rclFrame =
        rectL(frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height());
    // The header is the first bytes of m_data, and Finish later overwrites its size, record and
    // handle counts in place.
    append(U_EMRHEADER_set(bounds, rclFrame, nullptr, U_CBSTR(desc.size()), desc.data(),
                           sizel_set(refPixels.width(), refPixels.height()),
                           sizel_set(refMm.width(), refMm.height()), 0));
    // Initial playback state: miter limit 10, transparent text background, text placed by its
    // baseline's left end, and colour-on-colour stretching for pictures.
    append(U_EMRSETMITERLIMIT_set(10));
    append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | U_TA_LEFT));
    append(U_EMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR));
    // m_winding starts at -1, so this call always writes an alternate fill mode record.
    SetWinding(false);
}

EmfRecorder::~EmfRecorder()
{
    if (m_handles->table)
        htable_free(&m_handles->table);
}

bool EmfRecorder::append(char *record)
{
    // uemf returns a null record when it cannot make one, and that makes the whole metafile
    // invalid.
    if (!record) {
        m_valid = false;
        return false;
    }
    const uint32_t size = reinterpret_cast<const U_EMR *>(record)->nSize;
    // Once the recorder is invalid or finished nothing more is added, yet the record is still
    // freed below; the size cap is 2^30 bytes in all.
    if (m_valid && !m_finished && m_data.size() + qsizetype(size) <= kMaxBytes) {
        m_data.append(record, qsizetype(size));
        ++m_records;
    } else {
        m_valid = false;
    }
    std::free(record);
    return m_valid;
}

void EmfRecorder::select(uint32_t handle, uint32_t &current)
{
    // Selecting the current handle again is skipped. When the record cannot be appended, current
    // keeps its old value.
    if (handle == current || !m_valid)
        return;
    if (append(selectobject_set(handle, m_handles->table)))
        current = handle;
}

// The handle of the object described by key, made when it is not cached.
uint32_t EmfRecorder::object(Cache &cache, const QByteArray &key, int kind)
{
    // Every lookup advances the clock, so a cache hit also makes its entry the most recent.
    const uint64_t now = ++m_clock;
    if (const auto it = cache.index.constFind(key); it != cache.index.constEnd()) {
        cache.entries[*it].used = now;
        return cache.entries[*it].handle;
    }
    size_t slot = cache.entries.size();
    if (slot >= kCachedObjects) {
        // Delete the least recently used object; it is not selected, since
        // the selected one was used last.
        slot = 0;
        for (size_t i = 1; i < cache.entries.size(); ++i)
            if (cache.entries[i].used < cache.entries[slot].used)
                slot = i;
        Cache::Entry &old = cache.entries[slot];
        uint32_t handle = old.handle;
        // When the oldest object is still selected, nothing is made and 0 is returned, and callers
        // then keep their current selection.
        if (handle == m_pen || handle == m_brush || handle == m_font)
            return 0;
        // The old key leaves the index before its object is deleted, and its slot is then reused
        // for the new object.
        cache.index.remove(old.key);
        if (!append(deleteobject_set(&handle, m_handles->table)))
            return 0;
    } else {
        // A new slot at the end; if creation fails, the slot is erased again below.
        cache.entries.emplace_back();
    }
    uint32_t handle = 0;
    char *record = nullptr;
    const char *d = key.constData();
    switch (kind) {
    case PenKind: {
        // Key: colour, width, dash, cap, join.
        int32_t pen[5];
        // The key's bytes are copied into aligned integers rather than read in place.
        std::memcpy(pen, d, sizeof pen);
        static constexpr uint32_t dashes[] = {U_PS_SOLID, U_PS_DASH, U_PS_DOT, U_PS_DASHDOT, U_PS_DASHDOTDOT};
        static constexpr uint32_t caps[] = {U_PS_ENDCAP_ROUND, U_PS_ENDCAP_SQUARE, U_PS_ENDCAP_FLAT};
        static constexpr uint32_t joins[] = {U_PS_JOIN_ROUND, U_PS_JOIN_BEVEL, U_PS_JOIN_MITER};
        // The enum values index these tables directly: Dash::DashDot is 3, giving U_PS_DASHDOT,
        // and Cap::Flat is 2, giving U_PS_ENDCAP_FLAT.
        uint32_t style = dashes[pen[2]];
        // A positive width makes a geometric pen with the chosen cap and join. Width 0 makes a
        // cosmetic pen, created with width 1 by the max below.
        style |= pen[1] > 0 ? U_PS_GEOMETRIC | caps[pen[3]] | joins[pen[4]] : U_PS_COSMETIC;
        PU_EXTLOGPEN elp = extlogpen_set(style, uint32_t(std::max(1, pen[1])), U_BS_SOLID,
                                         colourRef(QRgb(pen[0])), 0, 0, nullptr);
        if (elp)
            record = extcreatepen_set(&handle, m_handles->table, nullptr, 0, nullptr, elp);
        // The pen description is freed whether or not a record was made; a null record is caught
        // by append below.
        std::free(elp);
        break;
    }
    case BrushKind: {
        // Key: colour, hatch.
        int32_t brush[2];
        std::memcpy(brush, d, sizeof brush);
        // Hatch::None is -1, so any value from 0 up is passed as the hatch style, and a solid
        // brush passes 0.
        const bool hatched = brush[1] >= 0;
        record = createbrushindirect_set(&handle, m_handles->table,
                                         logbrush_set(hatched ? U_BS_HATCHED : U_BS_SOLID,
                                                      colourRef(QRgb(brush[0])), hatched ? brush[1] : 0));
        break;
    }
    default: {
        // Key: the fixed fields, then the face's UTF-16 units.
        int32_t f[4];
        std::memcpy(f, d, sizeof f);
        // The face is the key's bytes after the 16 bytes of fixed fields, two bytes per UTF-16
        // unit.
        const QString face = QString(reinterpret_cast<const QChar *>(d + sizeof f),
                                     (key.size() - qsizetype(sizeof f)) / qsizetype(sizeof(QChar)));
        std::vector<uint16_t> name = utf16Padded(face, U_LF_FACESIZE);
        std::vector<uint16_t> full = utf16Padded(face, U_LF_FULLFACESIZE);
        std::vector<uint16_t> style(U_LF_FACESIZE, 0);
        // The em height is negated because a negative LOGFONT height asks for character height
        // rather than cell height; f[1] serves as both escapement and orientation.
        const U_LOGFONT lf = logfont_set(-f[0], 0, f[1], f[1], f[2], uint8_t(f[3]), 0, 0, U_DEFAULT_CHARSET,
                                         U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                                         U_DEFAULT_PITCH | U_FF_DONTCARE, name.data());
        U_PANOSE panose;
        std::memset(&panose, 0, sizeof panose);
        U_LOGFONT_PANOSE elfw = logfont_panose_set(lf, full.data(), style.data(), 0, panose);
        record = extcreatefontindirectw_set(&handle, m_handles->table, nullptr,
                                            reinterpret_cast<const char *>(&elfw));
        break;
    }
    }
    // On failure the new slot is erased and the index rebuilt, since erasing shifts later
    // positions. After an eviction the old object's delete record has already been written, so
    // that object is gone too.
    if (!append(record)) {
        cache.entries.erase(cache.entries.begin() + qsizetype(slot));
        cache.index.clear();
        for (size_t i = 0; i < cache.entries.size(); ++i)
            cache.index.insert(cache.entries[i].key, i);
        return 0;
    }
    // The slot gets the key, the new handle and the current clock value.
    cache.entries[slot] = {key, handle, now};
    cache.index.insert(key, slot);
    return handle;
}

void EmfRecorder::SelectPen(const EmfPen &pen)
{
    // The colour key drops alpha, so colours that differ only in alpha share one pen; the width is
    // clamped to 0..100000.
    const int32_t k[5] = {int32_t(pen.colour & 0xFFFFFF), std::clamp(pen.width, 0, 100000), int32_t(pen.dash),
                          int32_t(pen.cap), int32_t(pen.join)};
    // A zero handle means the pen could not be made or the oldest one could not be evicted, and
    // the previous pen stays selected.
    if (const uint32_t h = object(*m_pens, QByteArray(reinterpret_cast<const char *>(k), sizeof k), PenKind))
        select(h, m_pen);
}

void EmfRecorder::SelectNoPen()
{
    select(U_NULL_PEN, m_pen);
}

void EmfRecorder::SelectBrush(const EmfBrush &brush)
{
    // The same scheme as pens: colour without alpha, then the hatch as -1 to 5.
    const int32_t k[2] = {int32_t(brush.colour & 0xFFFFFF), int32_t(brush.hatch)};
    if (const uint32_t h =
            object(*m_brushes, QByteArray(reinterpret_cast<const char *>(k), sizeof k), BrushKind))
        select(h, m_brush);
}

void EmfRecorder::SelectNoBrush()
{
    select(U_NULL_BRUSH, m_brush);
}

void EmfRecorder::SetWinding(bool winding)
{
    // m_winding is -1 while the fill mode is unknown, so the first call always writes a record.
    if (m_winding == int(winding))
        return;
    // The tracked mode changes only when the record was appended.
    if (append(U_EMRSETPOLYFILLMODE_set(winding ? U_WINDING : U_ALTERNATE)))
        m_winding = int(winding);
}

void EmfRecorder::PolyPolygon(const std::vector<QPoint> &points, const std::vector<uint32_t> &counts)
{
    if (points.empty() || counts.empty() || !m_valid)
        return;
    // The bounds come from the original points, the same for both record forms.
    const U_RECTL bounds = boundsOf(points);
    if (fitsShort(points)) {
        const std::vector<U_POINT16> pts = shortPoints(points);
        append(U_EMRPOLYPOLYGON16_set(bounds, uint32_t(counts.size()), counts.data(), uint32_t(pts.size()),
                                      pts.data()));
    } else {
        const std::vector<U_POINTL> pts = longPoints(points);
        append(U_EMRPOLYPOLYGON_set(bounds, uint32_t(counts.size()), counts.data(), uint32_t(pts.size()),
                                    pts.data()));
    }
}

void EmfRecorder::PolyPolyline(const std::vector<QPoint> &points, const std::vector<uint32_t> &counts)
{
    if (points.empty() || counts.empty() || !m_valid)
        return;
    const U_RECTL bounds = boundsOf(points);
    if (fitsShort(points)) {
        const std::vector<U_POINT16> pts = shortPoints(points);
        append(U_EMRPOLYPOLYLINE16_set(bounds, uint32_t(counts.size()), counts.data(), uint32_t(pts.size()),
                                       pts.data()));
    } else {
        const std::vector<U_POINTL> pts = longPoints(points);
        append(U_EMRPOLYPOLYLINE_set(bounds, uint32_t(counts.size()), counts.data(), uint32_t(pts.size()),
                                     pts.data()));
    }
}

void EmfRecorder::Text(QPoint origin, const QString &text, const std::vector<int32_t> &advances,
                       const EmfFont &font, QRgb colour)
{
    // advances must hold exactly one entry per UTF-16 unit, or no text is written.
    if (text.isEmpty() || advances.size() != size_t(text.size()) || !m_valid)
        return;
    // Font key: em height clamped to 1..100000, escapement as given, weight clamped to 0..1000,
    // italic 0 or 1. The face follows, cut to U_LF_FACESIZE - 1 units, so faces that differ only
    // after that share one font.
    const int32_t fields[4] = {std::clamp(font.emHeight, 1, 100000), font.escapement,
                               std::clamp(font.weight, 0, 1000), font.italic};
    QByteArray key(reinterpret_cast<const char *>(fields), sizeof fields);
    const QString face = font.face.left(U_LF_FACESIZE - 1);
    key.append(reinterpret_cast<const char *>(face.constData()), face.size() * qsizetype(sizeof(QChar)));
    const uint32_t h = object(*m_fonts, key, FontKind);
    if (!h)
        return;
    select(h, m_font);
    // Text colour is compared without alpha. m_textColour starts at 0xFFFFFFFF, which no masked
    // colour equals, so the first text always sets the colour.
    if ((colour & 0xFFFFFF) != m_textColour) {
        if (!append(U_EMRSETTEXTCOLOR_set(colourRef(colour))))
            return;
        m_textColour = colour & 0xFFFFFF;
    }
    // One extra zero unit ends the string.
    std::vector<uint16_t> units(size_t(text.size()) + 1, 0);
    for (qsizetype i = 0; i < text.size(); ++i)
        units[size_t(i)] = text.at(i).unicode();
    // The per-unit advances become the dx spacing array of the text record.
    std::vector<uint32_t> dx(advances.begin(), advances.end());
    char *emrtext = emrtext_set(pointL(origin), uint32_t(text.size()), 2, units.data(), U_ETO_NONE,
                                rectL(0, 0, -1, -1), dx.data());
    if (!emrtext) {
        m_valid = false;
        return;
    }
    append(U_EMREXTTEXTOUTW_set(rectL(0, 0, -1, -1), U_GM_COMPATIBLE, 1.0f, 1.0f,
                                reinterpret_cast<PU_EMRTEXT>(emrtext)));
    std::free(emrtext);
}

void EmfRecorder::Picture(const QRect &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty() || !m_valid)
        return;
    // 24-bit BGR rows match a DIB's blue, green, red byte order without alpha.
    Dib dib(image, QImage::Format_BGR888, 24);
    if (!dib.info) {
        m_valid = false;
        return;
    }
    const U_RECTL bounds = rectL(target.left(), target.top(), target.right(), target.bottom());
    // The source is the whole image from 0,0, so a 10 by 10 image in a 40 by 40 target is
    // stretched four times each way.
    append(U_EMRSTRETCHDIBITS_set(bounds, pointL(target.topLeft()),
                                  point32_set(target.width(), target.height()), point32_set(0, 0),
                                  point32_set(dib.rows.width(), dib.rows.height()), U_DIB_RGB_COLORS,
                                  U_SRCCOPY, dib.info, dib.bytes(), dib.pixels()));
}

void EmfRecorder::BlendedPicture(const QRect &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty() || !m_valid)
        return;
    // Source-alpha blending needs premultiplied 32-bit pixels, which this format provides.
    Dib dib(image, QImage::Format_ARGB32_Premultiplied, 32);
    if (!dib.info) {
        m_valid = false;
        return;
    }
    U_BLEND blend;
    blend.Operation = 0;
    blend.Flags = 0;
    // A global factor of 255 leaves per-pixel alpha as the only transparency.
    blend.Global = 255;
    blend.Op = U_AC_SRC_ALPHA;
    const U_RECTL bounds = rectL(target.left(), target.top(), target.right(), target.bottom());
    append(U_EMRALPHABLEND_set(bounds, pointL(target.topLeft()), point32_set(target.width(), target.height()),
                               point32_set(0, 0), point32_set(dib.rows.width(), dib.rows.height()),
                               xform_set(1, 0, 0, 1, 0, 0), colourRef(0), U_DIB_RGB_COLORS, blend, dib.info,
                               dib.bytes(), dib.pixels()));
}

void EmfRecorder::SetClip(const QRegion &region)
{
    if (!m_valid)
        return;
    // A clip is set inside a saved state and lifted by restoring it; the
    // saved state holds stock objects only, so restoring never selects an
    // object deleted meanwhile.
    if (m_clipSaved) {
        // Restoring pops the state saved below and so lifts the clip. The tracked selections
        // return to the stock objects chosen before that save, and the text colour and fill mode
        // return to their saved values.
        if (!append(U_EMRRESTOREDC_set(-1)))
            return;
        m_clipSaved = false;
        m_pen = U_BLACK_PEN;
        m_brush = U_WHITE_BRUSH;
        m_font = U_DEVICE_DEFAULT_FONT;
        m_textColour = m_savedTextColour;
        m_winding = m_savedWinding;
    }
    // An empty region only lifts the clip.
    if (region.isEmpty())
        return;
    // Stock objects are selected before the save, so the saved state holds no cached object.
    select(U_BLACK_PEN, m_pen);
    select(U_WHITE_BRUSH, m_brush);
    select(U_DEVICE_DEFAULT_FONT, m_font);
    if (!append(U_EMRSAVEDC_set()))
        return;
    m_clipSaved = true;
    m_savedTextColour = m_textColour;
    m_savedWinding = m_winding;
    // The state was just restored, so intersecting with one rectangle clips against the unclipped
    // device.
    if (region.rectCount() == 1) {
        // Right and bottom edges are outside, as GDI's rectangles have them.
        const QRect q = region.boundingRect();
        // A pixel rectangle at x 10 with width 5 has right() 14, so the record's right edge is 15.
        append(U_EMRINTERSECTCLIPRECT_set(rectL(q.left(), q.top(), q.right() + 1, q.bottom() + 1)));
        return;
    }
    std::vector<U_RECTL> rects;
    rects.reserve(size_t(region.rectCount()));
    for (const QRect &q : region)
        rects.push_back(rectL(q.left(), q.top(), q.right() + 1, q.bottom() + 1));
    // The region header's bounding rectangle uses the same exclusive right and bottom edges.
    const QRect b = region.boundingRect();
    const U_RGNDATAHEADER header =
        rgndataheader_set(uint32_t(rects.size()), rectL(b.left(), b.top(), b.right() + 1, b.bottom() + 1));
    PU_RGNDATA data = rgndata_set(header, rects.data());
    if (!data) {
        m_valid = false;
        return;
    }
    append(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, data));
    std::free(data);
}

QByteArray EmfRecorder::Finish()
{
    // A later call returns the same bytes again, and an invalid recorder returns empty bytes.
    if (m_finished || !m_valid)
        return m_valid ? m_data : QByteArray();
    // Put stock objects in, then delete every object made.
    SetClip(QRegion());
    // Each cached object is deselected first, so none is deleted while selected.
    select(U_BLACK_PEN, m_pen);
    select(U_WHITE_BRUSH, m_brush);
    select(U_DEVICE_DEFAULT_FONT, m_font);
    for (Cache *cache : {m_pens.get(), m_brushes.get(), m_fonts.get()}) {
        for (Cache::Entry &e : cache->entries)
            append(deleteobject_set(&e.handle, m_handles->table));
        cache->entries.clear();
        cache->index.clear();
    }
    EMFTRACK track;
    std::memset(&track, 0, sizeof track);
    append(U_EMREOF_set(0, nullptr, &track));
    m_finished = true;
    // A failure while finishing still yields empty bytes, even though m_finished is now set.
    if (!m_valid)
        return {};
    auto *header = reinterpret_cast<U_EMRHEADER *>(m_data.data());
    header->nBytes = uint32_t(m_data.size());
    header->nRecords = m_records;
    // The handle count is the highest handle in use plus one, counting the reserved handle 0,
    // capped to 16 bits.
    header->nHandles = uint16_t(std::min<uint32_t>(m_handles->table->peak + 1, 0xFFFF));
    header->nPalEntries = 0;
    return m_data;
}
