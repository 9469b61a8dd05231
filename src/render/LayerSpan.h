#pragma once

#include <algorithm>

class CVokUnit;
class CVokSelection;

// A range of layer pairs, as index group * 16 + layer, both ends included.
// A span whose first pair lies after its last is empty.
struct LayerSpan
{
    int first = 0;
    int last = 255;

    static int Index(int group, int layer) { return group * 16 + layer; }
    // No pair at all.
    static LayerSpan None() { return {256, -1}; }
    static LayerSpan All() { return {0, 255}; }
    static LayerSpan Pair(int group, int layer) { return {Index(group, layer), Index(group, layer)}; }

    bool IsEmpty() const { return first > last; }
    bool Contains(const LayerSpan &o) const { return o.IsEmpty() || (first <= o.first && o.last <= last); }
    // The smallest span holding both.
    LayerSpan United(const LayerSpan &o) const
    {
        return {std::min(first, o.first), std::max(last, o.last)};
    }
    bool operator==(const LayerSpan &) const = default;
};

// The pairs on which the selected objects are drawn: linear objects, shapes,
// texts and images by their own pairs, a group by its pair and its members'
// (those carrying its number and those it lists).
// Objects on pairs outside the 16 x 16 drawn ones are left out (the pass never
// draws them).
LayerSpan SpanOfSelection(const CVokUnit &unit, const CVokSelection &selection);
