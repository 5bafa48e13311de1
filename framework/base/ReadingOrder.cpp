/*
 * Puts box indexes in reading order by cutting recursively: Read splits a part into columns by
 * Bands along x, else into rows along y, and reads each band in turn; a part no gap splits is
 * sorted by top, then left, and appended to the shared order.
 */
#include "ReadingOrder.h"

#include <algorithm>
#include <numeric>

namespace {
using Indexes = std::vector<size_t>;

// The boxes of part in bands along one axis: a band ends where no box of the
// part reaches over the gap to the next.
std::vector<Indexes> Bands(const std::vector<TBox>& boxes, Indexes part, int TBox::*start, int TBox::*end)
{
    std::stable_sort(part.begin(), part.end(),
                     [&](size_t a, size_t b) { return boxes[a].*start < boxes[b].*start; });
    std::vector<Indexes> bands;
    int reach = 0;
    for (const size_t index : part) {
        const TBox& box = boxes[index];
        // A box starting exactly at the reach opens a new band, so touching edges count as a gap:
        // x spans 0–10, 5–20, 20–30 give bands {0,1} and {2}.
        if (bands.empty() || box.*start >= reach) {
            bands.emplace_back();
            reach = box.*end;
        }
        bands.back().push_back(index);
        reach = std::max(reach, box.*end);
    }
    return bands;
}

void Read(const std::vector<TBox>& boxes, const Indexes& part, Indexes& order)
{
    if (part.size() > 1) {
        // Columns come before rows, so a column is read whole before the one beside it.
        for (const auto& [start, end] : {std::pair{&TBox::left, &TBox::right}, std::pair{&TBox::top, &TBox::bottom}}) {
            const std::vector<Indexes> bands = Bands(boxes, part, start, end);
            if (bands.size() > 1) {
                for (const Indexes& band : bands)
                    Read(boxes, band, order);
                return;
            }
        }
    }
    // Reached for a single box too, or when neither axis shows a gap.
    Indexes rest = part;
    std::stable_sort(rest.begin(), rest.end(), [&](size_t a, size_t b) {
        return boxes[a].top != boxes[b].top ? boxes[a].top < boxes[b].top : boxes[a].left < boxes[b].left;
    });
    order.insert(order.end(), rest.begin(), rest.end());
}
} // namespace

std::vector<size_t> ReadingOrder(const std::vector<TBox>& boxes)
{
    Indexes all(boxes.size());
    std::iota(all.begin(), all.end(), size_t{0});
    Indexes order;
    order.reserve(boxes.size());
    Read(boxes, all, order);
    return order;
}
