#pragma once
// The order a person reads the controls of a window in, from where they
// stand: top to bottom and left to right, a column beside others read as a
// whole before the next (the buttons at a dialog's right after its content).
//
// The boxes are cut apart along the gaps that run right through them: first
// into columns by the vertical gaps, else into rows by the horizontal ones,
// and each part is read the same way. Boxes that no gap parts are read by
// their top, then their left edge.

#include <cstddef>
#include <vector>

struct TBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The indexes of boxes in reading order.
std::vector<size_t> ReadingOrder(const std::vector<TBox>& boxes);
