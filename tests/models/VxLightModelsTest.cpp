/*
 * Checks the sun, point and spot light models against golden attribute lists and then their
 * colours and limits. Values reach a light in two ways that behave differently: a packed record is
 * taken as read, while setValue clamps to the attribute's range. The sun keeps its colour under
 * another attribute name than the other two, so copying and reading it are tested separately. The
 * fixture installs the key names before a light is created or a record is packed.
 */
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/entities/VxModelEntitySpotLight.h"
#include "models/entities/VxModelLightSun.h"
#include "support/VxAttributeDescription.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color4F;

// Shared by the three rows, as each light has the same intensity default and range.
const std::string kIntensity = "Intensity: VxAttributeFloat = 1 in [0, 1000]";

class VxLightModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        // "Color" and "Light Color" are both installed, because one test packs a "Color" entry for
        // the sun, which has no such attribute.
        installStandardKeys(withEntityAttributeNames({"Color", "Light Color", "Intensity", "Range", "Cut Off Angle"}));
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Gives access to a float attribute by name. Neither the lookup nor the cast is checked, so
    // the name must exist on the model and belong to a VxAttributeFloat.
    static VxAttributeFloat& number(VxModel& model, const std::string& name)
    {
        return *static_cast<VxAttributeFloat*>(model.attribute(name));
    }
};

// One expected light. The "own" lines follow those that entityLines supplies for an entity of the
// given default name.
struct LightRow {
    const char* className;
    std::function<std::shared_ptr<VxModel>()> create;
    const char* defaultName;
    std::vector<std::string> own;
};

// The sun differs from the others in having "Light Color" where they have "Color", and in having
// no "Range".
const LightRow kLights[] = {
    {"VxModelLightSun",
     createVxModelLightSun,
     "Sun",
     {"Light Color: VxAttributeColor", kIntensity, "Ambient Color: VxAttributeColor",
      "Shadow Distance: VxAttributeFloat = 2500 in [-3.40282e+38, 3.40282e+38]",
      "Shadow Intensity: VxAttributeFloat = 0.65 in [0, 3]"}},
    {"VxModelEntityPointLight",
     createVxModelEntityPointLight,
     "Point Light",
     {"Color: VxAttributeColor", kIntensity, "Range: VxAttributeFloat = 10 in [0, 3.40282e+38]"}},
    {"VxModelEntitySpotLight",
     createVxModelEntitySpotLight,
     "Spot Light",
     {"Color: VxAttributeColor", kIntensity, "Range: VxAttributeFloat = 50 in [0, 3.40282e+38]",
      "Cut Off Angle: VxAttributeFloat = 45 in [0, 180]"}},
};

} // namespace

TEST_F(VxLightModelsTest, LightsHaveTheirGoldenAttributesAndWhiteLight)
{
    for (const LightRow& row : kLights) {
        SCOPED_TRACE(row.className);
        auto light = std::static_pointer_cast<VxBaseModelEntityLight>(row.create());
        EXPECT_EQ(light->className(), row.className);
        EXPECT_EQ(describeAttributes(*light), entityLines(row.defaultName, row.own));
        // The colour lines in the golden list show no value, so the white default is checked
        // through color(), which also covers the sun's differently named attribute.
        EXPECT_EQ(light->color(), Color4F(255, 255, 255, 255));
        EXPECT_TRUE(light->isKindOf(VxBaseModelEntityLight::staticTypeHash()));
        auto copy = std::static_pointer_cast<VxBaseModelEntityLight>(light->clone(false, false));
        EXPECT_EQ(describeAttributes(*copy), describeAttributes(*light));
    }
    auto sun = std::static_pointer_cast<VxModelLightSun>(createVxModelLightSun());
    EXPECT_FALSE(sun->hasAttribute("Color"));
    EXPECT_EQ(sun->ambientColor(), Color4F(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(sun->shadowDistance(), 2500);
    EXPECT_FLOAT_EQ(sun->shadowIntensity(), 0.65f);
}

TEST_F(VxLightModelsTest, ACopiedSunShinesInItsLightColor)
{
    auto sun = std::static_pointer_cast<VxModelLightSun>(createVxModelLightSun());
    // Written through the reference from value(), so the original holds a colour that is not the
    // default; a copy answering from anything but its own copied "Light Color" would not return
    // it.
    static_cast<VxAttributeColor*>(sun->attribute("Light Color"))->value() = Color4F(10, 20, 30, 40);
    auto copy = std::static_pointer_cast<VxModelLightSun>(sun->clone(false, false));
    EXPECT_EQ(copy->color(), Color4F(10, 20, 30, 40));
    EXPECT_EQ(copy->ambientColor(), Color4F(0, 0, 0, 255));
}

TEST_F(VxLightModelsTest, ASunRecordsColorIsNotItsLightColor)
{
    auto sun = std::static_pointer_cast<VxModelLightSun>(createVxModelLightSun());
    // A colour is packed as an array of four numbers, here 7 for each component.
    const auto color = [](auto& packer) {
        packer.pack_array(4);
        for (int i = 0; i < 4; ++i) {
            packer.pack(7);
        }
    };
    // The sun has no "Color" attribute, so this entry leaves it white. The same data under "Light
    // Color" gives (7, 7, 7, 7).
    unpackRecord(*sun, {{"Color", color}});
    EXPECT_EQ(sun->color(), Color4F(255, 255, 255, 255));
    unpackRecord(*sun, {{"Light Color", color}});
    EXPECT_EQ(sun->color(), Color4F(7, 7, 7, 7));
}

TEST_F(VxLightModelsTest, ReadValuesStayAsReadWhileSettersClamp)
{
    auto spot = std::static_pointer_cast<VxModelEntitySpotLight>(createVxModelEntitySpotLight());
    // Both values lie beyond their limits of 1000 and 180 and are still kept as they were read.
    unpackRecord(*spot, {{"Intensity", [](auto& packer) { packer.pack(5000.0f); }},
                         {"Cut Off Angle", [](auto& packer) { packer.pack(200.0f); }}});
    EXPECT_FLOAT_EQ(spot->intensity(), 5000);
    EXPECT_FLOAT_EQ(spot->cutOffAngle(), 200);

    // The same numbers through the setter are clamped: 5000 becomes 1000, 200 becomes 180, and a
    // range of -1 becomes 0.
    number(*spot, "Intensity").setValue(5000, false);
    number(*spot, "Cut Off Angle").setValue(200, false);
    number(*spot, "Range").setValue(-1, false);
    EXPECT_FLOAT_EQ(spot->intensity(), 1000);
    EXPECT_FLOAT_EQ(spot->cutOffAngle(), 180);
    EXPECT_FLOAT_EQ(spot->range(), 0);

    auto point = std::static_pointer_cast<VxModelEntityPointLight>(createVxModelEntityPointLight());
    number(*point, "Range").setValue(-5, false);
    EXPECT_FLOAT_EQ(point->range(), 0);
    // The range has no upper limit short of the largest float, so 1e9 passes unchanged.
    number(*point, "Range").setValue(1e9f, false);
    EXPECT_FLOAT_EQ(point->range(), 1e9f);
}
