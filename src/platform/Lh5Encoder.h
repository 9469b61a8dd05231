#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The -lh5- compressor of LHA: LZSS over an 8 KiB window (matches of up to 256
// bytes found through short hash chains of 4-byte prefixes, with one step of
// lazy matching), coded in blocks that each carry their own static Huffman
// trees.
//
// Writes the compressed stream to out and returns true, or returns false as
// soon as the output grows beyond limit bytes (out is then unspecified).
bool Lh5Compress(QByteArrayView data, qsizetype limit, QByteArray &out);
