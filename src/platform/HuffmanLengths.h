#pragma once

#include <cstdint>

// Huffman code lengths for freq[0..n), none longer than maxBits (at most 32;
// n must not exceed 2^maxBits). Unused symbols get length 0. Returns the
// number of symbols in use; with fewer than two every length is 0, for the
// caller to write such a tree as its single symbol.
int HuffmanLengths(const uint32_t *freq, int n, int maxBits, uint8_t *len);
