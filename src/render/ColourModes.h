#pragma once

#include <QColor>

#include <cstdint>

// Colours of records are Windows COLORREF values: 0x00BBGGRR.
inline QColor FromColorRef(int32_t c, int alpha = 255)
{
    const uint32_t u = uint32_t(c);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), alpha);
}

inline int32_t ToColorRef(const QColor &c)
{
    return int32_t(uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16));
}

inline constexpr int32_t kBlack = 0x000000;
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kPale = 200 | (200 << 8) | (200 << 16);
inline constexpr int32_t kShadowGrey = 128 | (128 << 8) | (128 << 16);

// The document-wide colour rules as they apply to one object.
struct ColourModes
{
    bool monochrome = false;
    bool whiteStaysWhite = false; // monochrome keeps exact white
    bool pale = false;            // the object is off the edited layer on the screen
    bool gradients = true;        // gradient display

    // A line or text colour under the modes.
    int32_t Line(int32_t c) const
    {
        if (monochrome)
            return whiteStaysWhite && (c & 0xFFFFFF) == kWhite ? kWhite : kBlack;
        if (pale)
            return kPale;
        return c;
    }

    // A fill colour under the modes.
    int32_t Fill(int32_t c) const
    {
        if (monochrome)
            return (c & 0xFFFFFF) == kBlack ? kBlack : kWhite;
        if (pale)
            return kWhite;
        return c;
    }

    // Whether gradients and translucency are drawn.
    bool UseGradients() const { return gradients && !monochrome && !pale; }
};
