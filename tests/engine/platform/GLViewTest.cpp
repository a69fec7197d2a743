/*
 * Checks the sizes a view derives from its frame size, design size and resolution policy, without
 * asking for a window. One test compares the full set of derived values for four policies in one
 * frame. The other keeps a single view and changes its frame, policy and zoom in turn, so each
 * step there depends on the state left by the steps before it.
 */
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

using engine::GLView;
using engine::ResolutionPolicy;

namespace {

struct PolicyCase {
    ResolutionPolicy policy;
    float winWidth, winHeight; // design size under the policy
    float visibleWidth, visibleHeight;
    float originX, originY;
    float scaleX, scaleY;
    float viewX, viewY, viewWidth, viewHeight; // design area in the frame
};

} // namespace

// The frame allows scales of 1280 / 1136 = 1.127 across and 1024 / 640 = 1.6 down. NO_BORDER uses
// the larger for both axes: the design area becomes 1136 * 1.6 = 1817.6 wide, starts at (1280 -
// 1817.6) / 2 = -268.8, and 1280 / 1.6 = 800 units stay visible from x = (1136 - 800) / 2 = 168.
// FIXED_WIDTH needs 1024 / 1.127 = 908.8 units of height and rounds up to 909, hence the small
// negative viewY.
TEST(GLView, DesignResolutionUnderEachPolicy)
{
    // Design 1136 × 640 in a 1280 × 1024 frame.
    const PolicyCase cases[] = {
        {ResolutionPolicy::NO_BORDER, 1136, 640, 800, 640, 168, 0, 1.6f, 1.6f, -268.8f, 0, 1817.6f, 1024},
        {ResolutionPolicy::FIXED_HEIGHT, 800, 640, 800, 640, 0, 0, 1.6f, 1.6f, 0, 0, 1280, 1024},
        {ResolutionPolicy::FIXED_WIDTH, 1136, 909, 1136, 908.8f, 0, 0.1f, 1280.0f / 1136, 1280.0f / 1136, 0,
         -0.1126760f, 1280, 1024.2253f},
        {ResolutionPolicy::EXACT_FIT, 1136, 640, 1136, 640, 0, 0, 1280.0f / 1136, 1.6f, 0, 0, 1280, 1024},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        // A fresh view per case keeps one policy's adjusted design size out of the next.
        GLView view;
        view.setFrameSize(1280, 1024);
        view.setDesignResolutionSize(1136, 640, c.policy);
        EXPECT_EQ(view.getResolutionPolicy(), c.policy);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, c.winWidth);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, c.winHeight);
        EXPECT_NEAR(view.getVisibleSize().width, c.visibleWidth, 1e-3);
        EXPECT_NEAR(view.getVisibleSize().height, c.visibleHeight, 1e-3);
        EXPECT_NEAR(view.getVisibleOrigin().x, c.originX, 1e-3);
        EXPECT_NEAR(view.getVisibleOrigin().y, c.originY, 1e-3);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY);
        EXPECT_NEAR(view.getViewPortRect().origin.x, c.viewX, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().origin.y, c.viewY, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().size.width, c.viewWidth, 1e-3);
        EXPECT_NEAR(view.getViewPortRect().size.height, c.viewHeight, 1e-3);
    }
}

TEST(GLView, SizesFollowEveryFrameAndPolicyChange)
{
    GLView view;
    view.setFrameSize(1136, 640);
    view.setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 1136);

    // Changing the frame alone must reapply the policy: the scale becomes 1024 / 640 = 1.6, so the
    // width drops to 1280 / 1.6 = 800.
    view.setFrameSize(1280, 1024);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 800);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, 640);

    // Switching policies starts again from the requested design size, not the adjusted one.
    view.setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 1136);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, 909);
    view.setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 800);

    // The zoom factor scales the window, not the frame.
    view.setFrameZoomFactor(2.0f);
    EXPECT_FLOAT_EQ(view.getFrameSize().width, 1280);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 800);
    // 1280 frame units at zoom 2 give 2560 pixels.
    EXPECT_FLOAT_EQ(view.getViewPortInPixels().size.width, 2560);

    // A zero design size is refused and changes nothing.
    view.setDesignResolutionSize(0, 640, ResolutionPolicy::NO_BORDER);
    EXPECT_EQ(view.getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT);
}
