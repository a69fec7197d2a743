/*
 * Pins down the attribute lists and defaults of the level path, follow and joystick models, then
 * checks two getters whose results aren't obvious from the stored data. Models are made by class
 * name through the shared component test helpers, attributes are changed by name, and the typed
 * getters are read back. The singleton controller is emptied around each test.
 */
#include "VxComponentModelTesting.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/components/VxModelComponentFollow.h"
#include "models/components/VxModelComponentJoystick.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using componenttest::created;

namespace {

class VxPathModelsTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

} // namespace

TEST_F(VxPathModelsTest, FreshModelsListTheirAttributes)
{
    // The largest finite float printed with six significant digits, which is how an unrestricted
    // float attribute shows its limits.
    const std::string all = " in [-3.40282e+38, 3.40282e+38]";
    componenttest::expectGoldenLists({
        {"VxModelComponentLevelPath",
         {
             "Name: VxAttributeString = \"Move Path\"",
             "Self: VxAttribute role 2",
             "Position: VxAttributeVector3D role 1",
             "Rotation: VxAttributeVector3D role 1",
             "Position Out: VxAttributeVector3D role 2",
             "Rotation Out: VxAttributeVector3D role 2",
         }},
        {"VxModelComponentFollow",
         {
             "Name: VxAttributeString = \"Follow\"",
             "Self: VxAttribute role 2",
             "Model To Copy: VxAttributeStringList = \"\"",
             "Copies: VxAttributeFloat = 0" + all + " role 1",
             "Space: VxAttributeFloat = 0" + all,
         }},
        {"VxModelComponentJoystick",
         {
             "Name: VxAttributeString = \"Touch Move\"",
             "Self: VxAttribute role 2",
             "X: VxAttributeFloat = 0" + all + " role 2",
             "Y: VxAttributeFloat = 0" + all + " role 2",
             "Scale: VxAttributePoint = (1, 1)",
             "Offest: VxAttributePoint = (0, 0)",
             "Control Style: VxAttributeStringList = \"\"",
         }},
    });
    // The vector lines above carry no default value, so the zeros have to be checked separately
    // here.
    const engine::Vec3 zero(0.0f, 0.0f, 0.0f);
    componenttest::expectVectorDefaults({
        {"VxModelComponentLevelPath", "Position", zero},
        {"VxModelComponentLevelPath", "Rotation", zero},
        {"VxModelComponentLevelPath", "Position Out", zero},
        {"VxModelComponentLevelPath", "Rotation Out", zero},
    });
}

TEST_F(VxPathModelsTest, CopiesAreCutTowardZero)
{
    // The fraction is dropped, not rounded: 3.99 gives 3, and -1.5 gives -1 where rounding down
    // would give -2. 1e20 doesn't fit an int, and converting it directly would be undefined in
    // C++, so the getter has to stop at the largest int. Negative counts are passed on, not raised
    // to 0.
    const struct {
        float stored;
        int copies;
    } cases[] = {{0.0f, 0}, {2.9f, 2}, {3.99f, 3}, {-1.5f, -1}, {1e20f, std::numeric_limits<int>::max()}};
    auto follow = created<VxModelComponentFollow>("VxModelComponentFollow");
    EXPECT_EQ(follow->copies(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        static_cast<VxAttributeFloat*>(follow->attribute("Copies"))->setValue(c.stored, true);
        EXPECT_EQ(follow->copies(), c.copies);
    }
    static_cast<VxAttributeStringList*>(follow->attribute("Model To Copy"))->setValue("Trail", true);
    EXPECT_EQ(follow->modelToCopy(), "Trail");
}

TEST_F(VxPathModelsTest, TheJoystickOffsetIsStoredAsOffest)
{
    auto joystick = created<VxModelComponentJoystick>("VxModelComponentJoystick");
    // The attribute exists just under the spelling "Offest", while the getter is called offset.
    // Correcting the text in one place would break lookups by name.
    EXPECT_EQ(joystick->attribute("Offset"), nullptr);
    static_cast<VxAttributePoint*>(joystick->attribute("Offest"))->setValue(engine::Vec2(3.0f, -4.0f), true);
    EXPECT_EQ(joystick->offset(), engine::Vec2(3.0f, -4.0f));
    // Scale keeps its default of (1, 1), so the write above reached the offset alone.
    EXPECT_EQ(joystick->scale(), engine::Vec2(1.0f, 1.0f));
}
