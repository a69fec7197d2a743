/*
 * Checks the camera model: its golden attributes, how follow texts are converted on reading, which
 * vectors are scaled, and whether a copy keeps all of it. The fixture creates a fresh camera for
 * each test, after clearing the store and installing the key names that the records use. Follow
 * texts go in through readFollow, which unpacks a record, because the conversion is tested on that
 * path; other values are set directly on the attributes.
 */
#include "models/entities/VxModelCamera.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "support/VxAttributeDescription.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

class VxModelCameraTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        installStandardKeys(withEntityAttributeNames({"Position Follow", "Rotation Follow", "Rotation Advance"}));
        camera = std::static_pointer_cast<VxModelCamera>(createVxModelCamera());
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Reads both follow texts from one record, the way stored data arrives, instead of calling a
    // setter.
    void readFollow(const std::string& position, const std::string& rotation)
    {
        unpackRecord(*camera, {{"Position Follow", [&](auto& packer) { packer.pack(position); }},
                               {"Rotation Follow", [&](auto& packer) { packer.pack(rotation); }}});
    }

    std::shared_ptr<VxModelCamera> camera;
};

} // namespace

TEST_F(VxModelCameraTest, ACameraHasItsGoldenAttributes)
{
    // The variable part appears only where the minimum is above 0: "Field Of View" starts at 10
    // and shows "variable 10", while "Near Render Distance" starts at 0 and shows none.
    const std::string full = " in [-3.40282e+38, 3.40282e+38]";
    // A minimum above 0 also lifts the variable value to it.
    EXPECT_EQ(describeAttributes(*camera),
              entityLines("", {
                                  "Projection: VxAttributeStringList = \"\"",
                                  "Position Follow: VxAttributeStringList = \"\"",
                                  "Rotation Follow: VxAttributeStringList = \"\"",
                                  "Rotation Advance: VxAttributeFloat = 0" + full,
                                  "Leaning Factor: VxAttributeFloat = 0" + full,
                                  "Follow Force: VxAttributeVector3D",
                                  "Follow Threshold: VxAttributeVector3D",
                                  "Follow Offset: VxAttributeVector3D",
                                  "Field Of View: VxAttributeFloat = 60 in [10, 175] variable 10",
                                  "Orthographic Scale: VxAttributeFloat = 1 in [0.01, 100] variable 0.01",
                                  "Render Distance: VxAttributeFloat = 4000 in [100, 100000] variable 100",
                                  "Near Render Distance: VxAttributeFloat = 1 in [0, 5000]",
                              }));
    // The vector lines in the list carry no numbers, so the defaults are checked here: a force of
    // 1 on each axis and an offset whose x is 0.
    const Vec3 force = camera->followForce();
    EXPECT_EQ(std::vector<float>({force.x, force.y, force.z}), std::vector<float>({1, 1, 1}));
    EXPECT_EQ(camera->followOffset().x, 0);
}

TEST_F(VxModelCameraTest, OlderFollowTextsBecomeNumbersSilently)
{
    // The same text is read into both attributes, but the expected results are separate because
    // the two convert differently.
    struct Case {
        const char* read;
        const char* position;
        const char* rotation;
    };
    // "kCharacter" becomes -2 for the position but -3 for the rotation, where -2 already stands
    // for "kPathHorizontal". The position does not convert that last text at all. Matching is
    // exact, so another case or a trailing space leaves the text alone, as does a text that is
    // already a number.
    const Case cases[] = {
        {"kNone", "0", "0"},
        {"kPath", "-1", "-1"},
        {"kCharacter", "-2", "-3"},
        {"kPathHorizontal", "kPathHorizontal", "-2"},
        {"kcharacter", "kcharacter", "kcharacter"},
        {"kCharacter ", "kCharacter ", "kCharacter "},
        {"-1", "-1", "-1"},
        {"", "", ""},
    };
    VxRecordingListener listener;
    camera->addListener(&listener);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        readFollow(c.read, c.read);
        EXPECT_EQ(camera->positionFollow(), c.position);
        EXPECT_EQ(camera->rotationFollow(), c.rotation);
    }
    // The listener is a local variable while the camera belongs to the fixture and outlives it, so
    // it has to be taken off before the test returns. The checks in the loop are EXPECT and not
    // ASSERT, so a failing case still gets here.
    camera->removeListener(&listener);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(VxModelCameraTest, ThresholdAndOffsetAreScaledAndForceIsNot)
{
    for (const char* name : {"Follow Force", "Follow Threshold", "Follow Offset"}) {
        static_cast<VxAttributeVector3D*>(camera->attribute(name))->setValue(Vec3(1, 2, 3), true);
    }
    const Vec3 offset = camera->followOffset();
    const Vec3 threshold = camera->followThreshold();
    const Vec3 force = camera->followForce();
    // Offset and threshold come back multiplied by 50, so (1, 2, 3) reads as (50, 100, 150), while
    // the force comes back as it was set. Callers must not scale the first two again.
    EXPECT_EQ(std::vector<float>({offset.x, offset.y, offset.z}), std::vector<float>({50, 100, 150}));
    EXPECT_EQ(std::vector<float>({threshold.x, threshold.y, threshold.z}), std::vector<float>({50, 100, 150}));
    EXPECT_EQ(std::vector<float>({force.x, force.y, force.z}), std::vector<float>({1, 2, 3}));
}

TEST_F(VxModelCameraTest, ACopyAnswersWithTheCopiedValues)
{
    static_cast<VxAttributeFloat*>(camera->attribute("Rotation Advance"))->setValue(0.25f, true);
    static_cast<VxAttributeFloat*>(camera->attribute("Leaning Factor"))->setValue(-2, true);
    // Above the maximum of 175, so the attribute is clamped before the copy is made and the copy
    // answers 175.
    static_cast<VxAttributeFloat*>(camera->attribute("Field Of View"))->setValue(500, true);
    // These are converted while being read, so the copy receives "-1" and "-3" and not the older
    // texts.
    readFollow("kPath", "kCharacter");
    auto copy = std::static_pointer_cast<VxModelCamera>(camera->clone(false, false));
    EXPECT_FLOAT_EQ(copy->rotationAdvance(), 0.25f);
    EXPECT_FLOAT_EQ(copy->leaningFactor(), -2);
    EXPECT_FLOAT_EQ(copy->fieldOfView(), 175);
    EXPECT_EQ(copy->positionFollow(), "-1");
    EXPECT_EQ(copy->rotationFollow(), "-3");
    EXPECT_EQ(describeAttributes(*copy), describeAttributes(*camera));
}
