/*
 * Checks the sub scene and keyframe animation component models and, along with them, reference
 * attributes of several other components. After lists and defaults, the tests follow a start flag
 * while its port is wired and unwired, feed references a record naming a model of the wrong class,
 * and trace which attributes a resource lists as referring to it when a component is cloned and
 * released. The key table must be in place before records are packed. Models and controller state
 * are reset around each test.
 */
#include "VxComponentModelTesting.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "models/attributes/VxAttributeKeyframeAnimation.h"
#include "models/attributes/VxAttributeSubScene.h"
#include "models/components/VxModelComponentKeyframeAnimation.h"
#include "models/components/VxModelComponentSubScene.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "models/resources/VxModelSubScene.h"
#include "support/KeyTableSupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using componenttest::created;

namespace {

class VxSubSceneModelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        // ReferencesWriteNoValueWhenEmptyAndRefuseOtherClasses packs a record by key id and needs
        // the id of "value" from this table.
        installStandardKeys();
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

} // namespace

TEST_F(VxSubSceneModelsTest, FreshModelsListTheirAttributes)
{
    componenttest::expectGoldenLists({
        {"VxModelComponentSubScene",
         {
             "Name: VxAttributeString = \"Sub Scene\"",
             "Self: VxAttribute role 2",
             "Scene: VxAttributeSubScene",
             "Enabled: VxAttributeBool = false role 1",
             "Animation: VxAttribute role 1",
             "Position: VxAttributeVector3D",
             "Rotation: VxAttributeVector3D",
             "Scale: VxAttributeVector3D",
         }},
        {"VxModelComponentKeyframeAnimation",
         {
             "Name: VxAttributeString = \"Keyframe Animation\"",
             "Self: VxAttribute role 2",
             "Animation: VxAttributeKeyframeAnimation",
             "Looped: VxAttributeBool = false",
             "Speed: VxAttributeFloat = 1 in [-3.40282e+38, 3.40282e+38]",
             "Transition Time: VxAttributeFloat = 0.5 in [0, 3.40282e+38]",
             "Play: VxAttributeBool = false role 1",
             "Stop: VxAttribute role 1",
             "End: VxAttribute role 2",
         }},
    });
    // The lists show no numbers for vectors, so their defaults are checked here; a scale of zero
    // would otherwise go unnoticed.
    componenttest::expectVectorDefaults({
        {"VxModelComponentSubScene", "Position", engine::Vec3(0.0f, 0.0f, 0.0f)},
        {"VxModelComponentSubScene", "Rotation", engine::Vec3(0.0f, 0.0f, 0.0f)},
        {"VxModelComponentSubScene", "Scale", engine::Vec3(1.0f, 1.0f, 1.0f)},
    });
    EXPECT_EQ(created<VxModelComponentSubScene>("VxModelComponentSubScene")->scale(), engine::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(created<VxModelComponentKeyframeAnimation>("VxModelComponentKeyframeAnimation")->speed(), 1.0f);
}

TEST_F(VxSubSceneModelsTest, StartFlagsAreOnOnlyWhenTrueAndUnwired)
{
    struct Case {
        const char* className;
        const char* port;
        // The two getters have different names and classes, so each row brings its own reader.
        // Lambdas without captures convert to this plain function pointer. Their casts are
        // unchecked, so className in a row must match the class its lambda casts to.
        bool (*onAtStart)(const VxModel&);
    };
    const Case cases[] = {
        {"VxModelComponentSubScene", "Enabled",
         [](const VxModel& m) { return static_cast<const VxModelComponentSubScene&>(m).enabledAtStart(); }},
        {"VxModelComponentKeyframeAnimation", "Play",
         [](const VxModel& m) { return static_cast<const VxModelComponentKeyframeAnimation&>(m).playAtStart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::shared_ptr<VxModel> model = created(c.className);
        std::shared_ptr<VxModel> other = created(c.className);
        auto* port = static_cast<VxAttributeBool*>(model->attribute(c.port));
        // The port goes through four states: false, true, true but wired, and true again after
        // unwiring. The flag must be off, on, off, on.
        EXPECT_FALSE(c.onAtStart(*model));
        port->setValue(true, true);
        EXPECT_TRUE(c.onAtStart(*model));
        other->attribute("Self")->connect(port, true);
        EXPECT_FALSE(c.onAtStart(*model));
        // Removing the wire brings the flag back without setting the value again, so connecting
        // hides the stored true and doesn't overwrite it.
        other->attribute("Self")->disconnect(port, true);
        EXPECT_TRUE(c.onAtStart(*model));
    }
}

TEST_F(VxSubSceneModelsTest, ReferencesWriteNoValueWhenEmptyAndRefuseOtherClasses)
{
    // Each row is one reference attribute, found by class and attribute name. A class can appear
    // more than once, as the two Health rows do.
    const struct {
        const char* className;
        const char* attribute;
    } cases[] = {
        {"VxModelComponentSubScene", "Scene"},
        {"VxModelComponentKeyframeAnimation", "Animation"},
        {"VxModelComponentAnimation3D", "Mesh"},
        {"VxModelComponentShape", "Collision Mesh"},
        {"VxModelComponentHealth", "Taking Damage Anim."},
        {"VxModelComponentHealth", "Taking Damage Sound"},
    };
    std::shared_ptr<VxTestModel> stranger = VxTestModel::create("Stranger");
    // The stranger is registered so that the id in the record belongs to a model the controller
    // knows. The refusal then has to come from its class, not from an unknown id.
    VxModelController::getInstance()->addModel(stranger, -1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.attribute);
        std::shared_ptr<VxModel> model = created(c.className);
        VxBaseAttribute* reference = model->attribute(c.attribute);
        ASSERT_NE(reference, nullptr);

        // Both contexts get their memory from this zone, so it is declared first and destroyed
        // last.
        msgpack::zone zone;
        VxPackContext written(&zone);
        reference->packConnections(written);
        // An empty reference leaves the key out altogether and doesn't write a null or a zero id.
        EXPECT_EQ(written.find("value"), nullptr);

        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack(stranger->id());
        });
        // The id is well formed but names a VxTestModel, which none of these references accept.
        reference->unpackConnections(VxPackContext::fromObject(record.get()));
        VxPackContext rewritten(&zone);
        reference->packConnections(rewritten);
        // Packing again shows that the refused id wasn't kept: the reference is still empty and
        // would be saved without a value.
        EXPECT_EQ(rewritten.find("value"), nullptr);
        // The refusal must leave no trace on the other side either, so the stranger isn't listed
        // as being referred to.
        EXPECT_TRUE(stranger->referringAttributes().empty());
    }
}

TEST_F(VxSubSceneModelsTest, ClonesReferToTheSameModels)
{
    auto scene = addNewModel<VxModelSubScene>("Robot");
    auto animation = addNewModel<VxModelKeyframeAnimation>("Walk");
    auto component = created<VxModelComponentSubScene>("VxModelComponentSubScene");
    auto player = created<VxModelComponentKeyframeAnimation>("VxModelComponentKeyframeAnimation");
    static_cast<VxAttributeSubScene*>(component->attribute("Scene"))->setValue(scene, true);
    static_cast<VxAttributeKeyframeAnimation*>(player->attribute("Animation"))->setValue(animation, true);

    // Cloning copies the reference and not the resource: the component is new, but both point to
    // the one scene.
    auto copy = std::static_pointer_cast<VxModelComponentSubScene>(component->clone(false, false));
    auto playerCopy = std::static_pointer_cast<VxModelComponentKeyframeAnimation>(player->clone(false, false));
    EXPECT_EQ(copy->scene(), scene);
    EXPECT_EQ(playerCopy->animation(), animation);
    // The clone's attribute registers itself with the scene too. Comparing whole vectors also
    // fixes the order, source first and clone second.
    EXPECT_EQ(scene->referringAttributes(),
              (std::vector<VxBaseAttribute*>{component->attribute("Scene"), copy->attribute("Scene")}));
    EXPECT_EQ(animation->referringAttributes().size(), 2u);
    // Releasing the clone must take its attribute off the scene's list. The list holds raw
    // pointers, so an entry left behind would point to a destroyed attribute.
    copy.reset();
    EXPECT_EQ(scene->referringAttributes(), (std::vector<VxBaseAttribute*>{component->attribute("Scene")}));
}
