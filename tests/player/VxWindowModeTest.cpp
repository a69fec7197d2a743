/*
 * Checks windowedPlacement against a table of displays: each row gives a display rectangle, an
 * orientation and the window expected on it, and one parameterised test compares the four numbers.
 */
#include "player/VxWindowMode.h"

#include <gtest/gtest.h>

namespace {

// gtest takes the name into the test's own name, so it must be unique among the rows and hold just
// letters, digits and underscores.
struct PlacementCase {
    const char* name;
    engine::Rect display;
    bool landscape;
    int x, y, width, height;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowedPlacement : public testing::TestWithParam<PlacementCase> {};

} // namespace

TEST_P(WindowedPlacement, IsHalfTheDisplayCentred)
{
    const PlacementCase& c = GetParam();
    VxWindowPlacement placement = windowedPlacement(c.display, c.landscape);
    EXPECT_EQ(placement.x, c.x);
    EXPECT_EQ(placement.y, c.y);
    EXPECT_EQ(placement.width, c.width);
    EXPECT_EQ(placement.height, c.height);
}

// For PortraitOdd the halves 683 and 384 swap to a 384 × 683 window; x is (1367 - 384) / 2 = 491
// and y is (769 - 683) / 2 = 43.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowedPlacement,
    testing::Values(PlacementCase{"LandscapeFullHd", engine::Rect(0, 0, 1920, 1080), true, 480, 270, 960, 540},
                    // Portrait frames are centred with their own, upright size.
                    PlacementCase{"PortraitFullHd", engine::Rect(0, 0, 1920, 1080), false, 690, 60, 540, 960},
                    // A second display to the right of the first.
                    PlacementCase{"LandscapeOffset", engine::Rect(1920, 0, 1280, 1024), true, 2240, 256, 640, 512},
                    PlacementCase{"PortraitOffset", engine::Rect(1920, 0, 1280, 1024), false, 2304, 192, 512, 640},
                    // Odd sizes: halves truncate, the centring divides in integers.
                    PlacementCase{"LandscapeOdd", engine::Rect(0, 0, 1367, 769), true, 342, 192, 683, 384},
                    PlacementCase{"PortraitOdd", engine::Rect(0, 0, 1367, 769), false, 491, 43, 384, 683}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });
