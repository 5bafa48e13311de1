#include "TabOrder.h"

#include "ReadingOrder.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {
struct Visit {
    HWND window;
    bool tabStop;
};

bool Reachable(HWND window)
{
    const auto style = GetWindowLongPtrA(window, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The shown children of container in reading order. Disabled ones count
// for the layout, so that enabling a control does not reorder the rest.
std::vector<HWND> ShownChildrenInReadingOrder(HWND container)
{
    std::vector<HWND> children;
    std::vector<TBox> boxes;
    for (HWND child = GetWindow(container, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT bounds{};
        GetWindowRect(child, &bounds);
        MapWindowPoints(nullptr, container, reinterpret_cast<POINT*>(&bounds), 2);
        children.push_back(child);
        boxes.push_back({bounds.left, bounds.top, bounds.right, bounds.bottom});
    }
    std::vector<HWND> ordered;
    ordered.reserve(children.size());
    for (const size_t index : ReadingOrder(boxes))
        ordered.push_back(children[index]);
    return ordered;
}

// Every reachable window below container, a container before what it holds.
void Walk(HWND container, std::vector<Visit>& visits)
{
    for (HWND child : ShownChildrenInReadingOrder(container)) {
        if (!Reachable(child))
            continue;
        visits.push_back({child, (GetWindowLongPtrA(child, GWL_STYLE) & WS_TABSTOP) != 0});
        if (GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            Walk(child, visits);
    }
}
} // namespace

HWND NextTabStop(HWND container, HWND from, bool forward)
{
    std::vector<Visit> visits;
    Walk(container, visits);
    const auto count = static_cast<std::ptrdiff_t>(visits.size());
    if (count == 0)
        return nullptr;
    const auto found =
        std::find_if(visits.begin(), visits.end(), [from](const Visit& visit) { return visit.window == from; });
    // Without a known start, the walk starts just outside either end.
    const std::ptrdiff_t start = found != visits.end() ? std::distance(visits.begin(), found) : forward ? -1 : count;
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t at = ((start + (forward ? step : -step)) % count + count) % count;
        if (visits[static_cast<size_t>(at)].tabStop)
            return visits[static_cast<size_t>(at)].window;
    }
    return nullptr;
}
