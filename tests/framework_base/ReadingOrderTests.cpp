// The order controls are read in, from their boxes alone.
#include "ReadingOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct Layout {
    const char* name;
    std::vector<TBox> boxes;
    std::vector<size_t> order;
};

const Layout Layouts[] = {
    // A row read left to right, then the row below, whatever the boxes' order.
    {"rows", {{90, 40, 160, 60}, {10, 40, 80, 60}, {10, 8, 300, 30}}, {2, 1, 0}},
    // Text boxes with a column of buttons beside them: the boxes, then the
    // buttons, though the first button stands level with the first box.
    {"buttons beside", {{200, 8, 275, 33}, {10, 8, 190, 29}, {200, 38, 275, 63}, {10, 38, 190, 59}}, {1, 3, 0, 2}},
    // A heading across the whole width parts the columns into rows again:
    // a list, the radio pair under it, then the buttons below those.
    {"heading across",
     {{128, 172, 203, 197}, {16, 130, 246, 147}, {12, 44, 363, 124}, {16, 150, 246, 167}, {8, 8, 360, 21}},
     {4, 2, 1, 3, 0}},
    // Boxes that overlap everywhere: by top, then left.
    {"overlapping", {{20, 10, 100, 50}, {0, 0, 80, 40}, {5, 10, 90, 45}}, {1, 2, 0}},
    {"none", {}, {}},
};
} // namespace

TEST(ReadingOrder, ReadsTopToBottomAndLeftToRightAColumnBesideOthersAsAWhole)
{
    for (const Layout& layout : Layouts)
        EXPECT_EQ(ReadingOrder(layout.boxes), layout.order) << layout.name;
}
