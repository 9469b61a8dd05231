#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Decoding of the static-Huffman LZSS methods of LHA archives: -lh4- to
// -lh7-, one algorithm that differs only in its window (4, 8, 32 and 64 KiB)
// and so in the alphabet of its distance codes.
//
// The whole member is decoded into memory, so the window is the output
// itself; a reference before the first byte reads spaces, as the window of
// the original archivers starts filled with them.

// The window of a method ("-lh5-" gives 13 bits), or 0 when the method is
// not one of these.
int LhWindowBits(QByteArrayView method);

enum class LhDecodeResult {
    Ok,
    BadData, // a tree or a code that no encoder writes, or the data ran out
};

// Decodes packed (the member's data) into out, which receives exactly length
// bytes on Ok and is cleared otherwise. windowBits is 12, 13, 15 or 16. The
// output grows as it is decoded rather than at once to length, so that a
// header claiming far more than its data holds costs no more memory than the
// data make.
LhDecodeResult LhDecode(QByteArrayView packed, int windowBits, qsizetype length, QByteArray &out);

// Room a buffer for LhDecodeInto needs after its length bytes.
constexpr qsizetype kLhDecodeSlack = 256 + 8;

// Decodes packed into buffer (length + kLhDecodeSlack bytes), handing each
// stretch on as it is done: decoded(n) says the first n bytes are final and
// returns false to stop. Returns how many bytes were decoded: length when
// all of them were (and decoded(length) was told), less when the data are
// bad or decoded stopped the work.
qsizetype LhDecodeInto(QByteArrayView packed, int windowBits, qsizetype length, char *buffer, qsizetype stretch,
                       const std::function<bool(qsizetype)> &decoded);
