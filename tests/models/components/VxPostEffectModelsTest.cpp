/*
 * Checks the post effect, simple effect and Gaussian blur models: first their attribute lists and
 * the defaults seen through typed getters, then the rule for effects being on at the start. That
 * rule joins a stored flag with the wiring of its port, so the second test builds a pair of models
 * and connects them where needed. The singleton controller is emptied around each test.
 */
#include "VxComponentModelTesting.h"

#include "core/attributes/VxAttributeBool.h"
#include "models/components/VxModelComponentGaussianBlurEffect.h"
#include "models/components/VxModelComponentPostEffects.h"
#include "models/components/VxModelComponentSimpleEffects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using componenttest::created;

namespace {

class VxPostEffectModelsTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

} // namespace

TEST_F(VxPostEffectModelsTest, FreshModelsListTheirAttributes)
{
    // Names are matched as stored, including "Passets Count", which belongs with the getter
    // passesCount. The two UInt attributes span the full 32-bit unsigned range, so 0 is within
    // their limits.
    componenttest::expectGoldenLists({
        {"VxModelComponentPostEffects",
         {
             "Name: VxAttributeString = \"Post Effects\"",
             "Self: VxAttribute role 2",
             "Enabled: VxAttributeBool = true role 1",
         }},
        {"VxModelComponentSimpleEffects",
         {
             "Name: VxAttributeString = \"Simple Effects\"",
             "Self: VxAttribute role 2",
             "Kernel Effect: VxAttributeStringList = \"\"",
             "Kernel Offset: VxAttributeFloat = 0 in [-3.40282e+38, 3.40282e+38]",
             "Grayscale: VxAttributeBool = false",
             "Pixelate Amount: VxAttributePoint = (0, 0)",
         }},
        {"VxModelComponentGaussianBlurEffect",
         {
             "Name: VxAttributeString = \"Gaussian Blur\"",
             "Self: VxAttribute role 2",
             "Passets Count: VxAttributeUInt = 5 in [0, 4294967295]",
             "Blur Size: VxAttributeUInt = 5 in [0, 4294967295]",
             "Horizontal Offset: VxAttributePoint = (1, 1)",
             "Vertical Offset: VxAttributePoint = (1, 1)",
         }},
    });
    // The lists above compare printed text; these calls check that the typed getters report the
    // same defaults, such as 5 for both counts and (1, 1) for both offsets.
    auto blur = created<VxModelComponentGaussianBlurEffect>("VxModelComponentGaussianBlurEffect");
    EXPECT_EQ(blur->passesCount(), 5u);
    EXPECT_EQ(blur->blurSize(), 5u);
    EXPECT_EQ(blur->horizontalOffset(), engine::Vec2(1.0f, 1.0f));
    EXPECT_EQ(blur->verticalOffset(), engine::Vec2(1.0f, 1.0f));
    auto simple = created<VxModelComponentSimpleEffects>("VxModelComponentSimpleEffects");
    EXPECT_EQ(simple->kernelEffect(), "");
    EXPECT_EQ(simple->kernelOffset(), 0.0f);
    EXPECT_FALSE(simple->grayscale());
    EXPECT_EQ(simple->pixelateAmount(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(VxPostEffectModelsTest, EffectsAreOnAtStartOnlyWhenEnabledAndUnwired)
{
    // The result is enabled and not wired. With a wire on the port the stored true no longer
    // counts, so of the four combinations just the first is on at the start.
    const struct {
        bool enabled;
        bool wired;
        bool onAtStart;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", wired " << c.wired);
        // Both models are built anew for each row, so a wire made in the second row can't reach
        // the third.
        auto effects = created<VxModelComponentPostEffects>("VxModelComponentPostEffects");
        auto other = created<VxModelComponentPostEffects>("VxModelComponentPostEffects");
        auto* enabled = static_cast<VxAttributeBool*>(effects->attribute("Enabled"));
        enabled->setValue(c.enabled, true);
        if (c.wired) {
            // The wire runs from an output of the second model, "Self" with role 2, to the
            // "Enabled" port with role 1. Being connected is enough to change the answer; no
            // signal is sent.
            other->attribute("Self")->connect(enabled, true);
        }
        EXPECT_EQ(effects->enabledAtStart(), c.onAtStart);
    }
}
