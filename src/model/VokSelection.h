#pragma once

#include <algorithm>
#include <vector>

// The document's selection: record numbers per kind, and the handle of the
// single selected object that the last button-down grabbed. Grouped shapes
// and texts are never listed themselves; their group is.
class CVokSelection
{
public:
    int Count = 0;
    std::vector<int> ObjIds;   // linear objects
    std::vector<int> GrpIds;   // groups (placed parts)
    std::vector<int> LineIds;  // ungrouped shapes
    std::vector<int> TextIds;  // ungrouped texts
    std::vector<int> ImageIds; // images
    int DragMode = 0;
    int DragIndex = 0;

    void Clear()
    {
        Count = DragMode = DragIndex = 0;
        ObjIds.clear();
        GrpIds.clear();
        LineIds.clear();
        TextIds.clear();
        ImageIds.clear();
    }

    bool IsEmpty() const { return Count == 0; }

    static bool Has(const std::vector<int> &ids, int id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // Appends id to a list and counts it.
    void Add(std::vector<int> &ids, int id)
    {
        ids.push_back(id);
        ++Count;
    }

    // Removes the first occurrence of id; true when it was there.
    bool Remove(std::vector<int> &ids, int id)
    {
        const auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end())
            return false;
        ids.erase(it);
        Count = std::max(0, Count - 1);
        return true;
    }

    bool operator==(const CVokSelection &) const = default;
};
