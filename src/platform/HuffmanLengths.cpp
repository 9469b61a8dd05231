#include "platform/HuffmanLengths.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

int HuffmanLengths(const uint32_t *freq, int n, int maxBits, uint8_t *len)
{
    std::fill(len, len + n, uint8_t(0));
    std::vector<int> used;
    for (int i = 0; i < n; ++i)
        if (freq[i])
            used.push_back(i);
    const int m = int(used.size());
    if (m < 2)
        return m;

    // Leaves are nodes 0..m-1, inner nodes follow; a parent's number is
    // always higher than its children's.
    const size_t nodes = size_t(2 * m - 1);
    std::vector<int> parent(nodes, -1);
    using Entry = std::pair<uint64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    for (int k = 0; k < m; ++k)
        heap.emplace(freq[used[size_t(k)]], k);
    for (int next = m; heap.size() > 1; ++next) {
        const Entry a = heap.top();
        heap.pop();
        const Entry b = heap.top();
        heap.pop();
        parent[size_t(a.second)] = next;
        parent[size_t(b.second)] = next;
        heap.emplace(a.first + b.first, next);
    }
    std::vector<int> depth(nodes, 0);
    for (int k = int(nodes) - 2; k >= 0; --k)
        depth[size_t(k)] = depth[size_t(parent[size_t(k)])] + 1;

    // Leaves per depth; depths beyond the limit are folded back while the
    // code stays complete: two leaves at the deepest level move up one level
    // (where one of them replaces their former parent) and the other one
    // hangs below a shallower leaf, which moves down one level with it.
    std::vector<int> count(size_t(std::max(m, maxBits) + 1), 0);
    int maxDepth = 0;
    for (int k = 0; k < m; ++k) {
        ++count[size_t(depth[size_t(k)])];
        maxDepth = std::max(maxDepth, depth[size_t(k)]);
    }
    for (int i = maxDepth; i > maxBits; --i) {
        while (count[size_t(i)] > 0) {
            int j = i - 2;
            while (count[size_t(j)] == 0)
                --j;
            count[size_t(i)] -= 2;
            count[size_t(i - 1)] += 1;
            count[size_t(j + 1)] += 2;
            count[size_t(j)] -= 1;
        }
    }

    // The most frequent symbols take the shortest lengths.
    std::stable_sort(used.begin(), used.end(), [freq](int a, int b) { return freq[a] > freq[b]; });
    size_t k = 0;
    for (int bits = 1; bits <= std::min(maxBits, maxDepth); ++bits)
        for (int c = 0; c < count[size_t(bits)]; ++c)
            len[used[k++]] = uint8_t(bits);
    return m;
}
