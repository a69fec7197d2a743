#include "engine/math/Size.h"
#include "player/VxPAppDelegate.h"

#include <gtest/gtest.h>

using engine::ResolutionPolicy;
using engine::Size;

namespace {

struct PolicyCase {
    int screenAdjustment;
    int orientation;
    Size windowSize;
    ResolutionPolicy policy;
};

class ResolutionPolicyFor : public testing::TestWithParam<PolicyCase> {};

} // namespace

TEST_P(ResolutionPolicyFor, FollowsTheScreenAdjustment)
{
    const PolicyCase& c = GetParam();
    EXPECT_EQ(VxPAppDelegate::resolutionPolicyFor(c.screenAdjustment, c.orientation, c.windowSize), c.policy)
        << "adjustment " << c.screenAdjustment << ", orientation " << c.orientation << ", window "
        << c.windowSize.width << " x " << c.windowSize.height;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolutionPolicyFor,
    testing::Values(
        // 0 to 2 whatever the window.
        PolicyCase{0, 1, Size(1136, 640), ResolutionPolicy::NO_BORDER},
        PolicyCase{0, 0, Size(640, 1136), ResolutionPolicy::NO_BORDER},
        PolicyCase{1, 1, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT},
        PolicyCase{1, 0, Size(640, 1136), ResolutionPolicy::FIXED_HEIGHT},
        PolicyCase{2, 1, Size(1136, 640), ResolutionPolicy::FIXED_WIDTH},
        PolicyCase{2, 0, Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
        // 3: by the aspect ratio, 1.775 at the design sizes.
        PolicyCase{3, 1, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT},
        PolicyCase{3, 0, Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
        PolicyCase{3, 1, Size(1280, 1024), ResolutionPolicy::FIXED_WIDTH},
        PolicyCase{3, 0, Size(1024, 1280), ResolutionPolicy::FIXED_HEIGHT},
        // Orientations other than 0 go by width over height.
        PolicyCase{3, 2, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT},
        // The ratio is taken in single precision and compared with 1.77 in
        // double: 177 / 100 falls just short of it.
        PolicyCase{3, 1, Size(178, 100), ResolutionPolicy::FIXED_HEIGHT},
        PolicyCase{3, 1, Size(177, 100), ResolutionPolicy::FIXED_WIDTH},
        // Values beyond 3 choose as 3 does.
        PolicyCase{7, 1, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT},
        PolicyCase{-1, 0, Size(640, 1136), ResolutionPolicy::FIXED_WIDTH}));
