/*
 * Checks which lights are picked for a sprite and in what order. Lists of light records go to
 * selectLights with the sprite's position and mask, and the pointers it returns, which lead back
 * into the list, are compared with the expected choice. One test covers order, ties and the limit
 * of seven, another the lights that are left out. The last covers the change of model colours into
 * the range 0 to 1.
 */
#include "scene3d/rendering/VxLightSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// On the x axis the distance from the origin is just |x|. The other fields keep their defaults,
// which must leave a light eligible for sprite mask 1.
VxLightRecord pointAt(float x, int kind = VxLightRecord::POINT)
{
    VxLightRecord light;
    light.kind = kind;
    light.position = engine::Vec3(x, 0, 0);
    return light;
}

// The positions' x of the chosen lights, in order.
std::vector<float> chosenX(const std::vector<VxLightRecord>& lights, unsigned int mask = 1)
{
    std::vector<float> xs;
    for (const VxLightRecord* light : selectLights(lights, engine::Vec3(0, 0, 0), mask)) {
        xs.push_back(light->position.x);
    }
    return xs;
}

} // namespace

TEST(VxLightSelectionTest, DirectionalLightsComeFirstThenTheNearestUpToSeven)
{
    // Eight point lights at 1 … 8 listed out of order, the sun listed after some of them.
    std::vector<VxLightRecord> lights = {
        pointAt(5),  pointAt(-3), pointAt(8), pointAt(1000, VxLightRecord::DIRECTIONAL), pointAt(1), pointAt(7),
        pointAt(-2), pointAt(4),  pointAt(6)};
    // The sun takes one of the seven places, so of the eight point lights 7 and 8 drop out.
    EXPECT_EQ(chosenX(lights), (std::vector<float>{1000, 1, -2, -3, 4, 5, 6}));

    // Equal distances keep the list's order, among directional lights too.
    std::vector<VxLightRecord> ties = {pointAt(2),
                                       pointAt(-2),
                                       pointAt(0, VxLightRecord::SPOT),
                                       pointAt(9, VxLightRecord::DIRECTIONAL),
                                       pointAt(2),
                                       pointAt(3, VxLightRecord::DIRECTIONAL)};
    // Greater intensity must not move a light ahead of an equally near one.
    ties[4].intensity = 2;
    const std::vector<const VxLightRecord*> chosen = selectLights(ties, engine::Vec3(0, 0, 0), 1);
    ASSERT_EQ(chosen.size(), 6u);
    const int order[] = {3, 5, 2, 0, 1, 4};
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // Compared by address, because entries 0 and 4 share the same position.
        EXPECT_EQ(chosen[i], &ties[order[i]]) << i;
    }
}

TEST(VxLightSelectionTest, HiddenUnmaskedAndRangelessLightsAreNeverChosen)
{
    struct Case {
        const char* what;
        VxLightRecord light;
        unsigned int spriteMask;
        bool chosen;
    };
    VxLightRecord hidden = pointAt(1);
    hidden.visible = false;
    VxLightRecord otherMask = pointAt(1);
    otherMask.lightMask = 2;
    VxLightRecord noRange = pointAt(1);
    noRange.range = 0;
    VxLightRecord negativeSpot = pointAt(1, VxLightRecord::SPOT);
    negativeSpot.range = -5;
    VxLightRecord nanRange = pointAt(1);
    // Comparisons with NaN are false, so a test for "range ≤ 0" alone would let this light
    // through.
    nanRange.range = std::nanf("");
    VxLightRecord sunNoRange = pointAt(1, VxLightRecord::DIRECTIONAL);
    sunNoRange.range = 0;
    VxLightRecord far = pointAt(1e6f);
    far.range = 0.001f;
    const Case cases[] = {
        {"hidden", hidden, 1, false},
        {"no shared mask bit", otherMask, 1, false},
        {"a shared bit of several", otherMask, 6, true},
        {"range 0", noRange, 1, false},
        {"negative range", negativeSpot, 1, false},
        {"range not a number", nanRange, 1, false},
        {"a sun has no range", sunNoRange, 1, true},
        {"far beyond its range still counts", far, 1, true},
    };
    for (const Case& c : cases) {
        // The list is a temporary and the returned pointers die with it, so only the size is
        // taken, within the same expression.
        EXPECT_EQ(selectLights({c.light}, engine::Vec3(0, 0, 0), c.spriteMask).size(), c.chosen ? 1u : 0u) << c.what;
    }
}

TEST(VxLightSelectionTest, ModelColoursBecomeUnitColours)
{
    const engine::Vec3 colour = lightColorFromModel(255, 128, 0);
    EXPECT_FLOAT_EQ(colour.x, 1.0f);
    // 128 / 255 = 0.50196.
    EXPECT_NEAR(colour.y, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(colour.z, 0.0f);
}
