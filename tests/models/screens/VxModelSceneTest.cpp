/*
 * Exercises the scene model: its attributes and their ranges, reading and writing of packed
 * records, navigation links, its entity list, and the cloning of a vector attribute for another
 * owner. Packed data takes two routes, either written by one scene and read by another, or built
 * by hand with msgpack to feed in chosen names and ids. Key names must be installed before either
 * route works, so the fixture installs the standard ones and tests that write a scene install that
 * scene's names too.
 */
#include "models/screens/VxModelScene.h"
#include "core/VxGameWriter.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/entities/VxModelCamera.h"
#include "models/screens/VxModelLevelSection.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Scene = std::shared_ptr<VxModelScene>;

class SceneModel : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        // The two names listed are ones these tests depend on: the navigation tests look up
        // "navAttrs" by name, and a packed "Speed" has to be recognised on reading.
        installStandardKeys({"navAttrs", "Speed"});
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    static Scene newScene() { return std::static_pointer_cast<VxModelScene>(createVxModelScene()); }
};

TEST_F(SceneModel, AttributesInOrderWithDefaults)
{
    const std::string full = " in [-3.40282e+38, 3.40282e+38]";
    const std::string fullInt = " in [-2147483648, 2147483647]";
    // The inherited rows are read from a live compound model, so a change to the base class needs
    // no edit here. The scene's own rows must follow them in this order.
    std::vector<std::string> expected = describeAttributes(*makeModel<VxModelCompound>(""));
    const std::vector<std::string> own = {
        "UI: VxAttribute role 2 single",
        "Load: VxAttribute role 1",
        "2D Mode: VxAttributeBool = false",
        "Essential Mode: VxAttributeBool = false",
        "Gravity: VxAttributeVector3D",
        "Speed: VxAttributeFloat = 0" + full,
        "Time Warp: VxAttributeFloat = 1 in [0.1, 10] variable 0.1",
        "Sub Steps: VxAttributeInt = 1 in [0, 20]",
        "Adding Threshold: VxAttributeInt = 3000" + fullInt,
        "Deletion Threshold: VxAttributeInt = 1000" + fullInt,
        "Background Color: VxAttributeColor",
        "Fog: VxAttributeBool = false",
        "Fog Start Distance: VxAttributeFloat = 3500 in [0, 3.40282e+38]",
        "Fog End Distance: VxAttributeFloat = 4000" + full,
        "Muted: VxAttributeBool = false",
        "Path Rotation: VxAttributeVector3D",
    };
    expected.insert(expected.end(), own.begin(), own.end());
    Scene scene = newScene();
    EXPECT_EQ(describeAttributes(*scene), expected);
    EXPECT_EQ(describeAttributes(*scene->clone(false, false)), expected);
    EXPECT_TRUE(scene->isKindOf(VxModelCompound::staticTypeHash()));
    // The values the list does not show.
    EXPECT_EQ(scene->gravity(), engine::Vec3(0.0f, -9.8f, 0.0f));
    EXPECT_EQ(scene->pathRotation(), engine::Vec3(0.0f, 0.0f, 0.0f));
    // Channels are held as 37 and 255, not as fractions of one, and are compared one by one as
    // floats.
    const engine::Color4F colour = scene->backgroundColor();
    EXPECT_EQ((std::vector<float>{colour.r, colour.g, colour.b, colour.a}), (std::vector<float>{37, 37, 37, 255}));
}

TEST_F(SceneModel, ClampedSettersKeepTheRanges)
{
    Scene scene = newScene();
    // Values outside a range move to its nearest end and are not rejected: time warp lies in [0.1,
    // 10], so 20 becomes 10 and 0 becomes 0.1. Sub steps lie in [0, 20], so -3 becomes 0.
    auto* timeWarp = static_cast<VxAttributeFloat*>(scene->attribute("Time Warp"));
    timeWarp->setValue(20.0f, true);
    EXPECT_FLOAT_EQ(scene->timeWarp(), 10.0f);
    timeWarp->setValue(0.0f, true);
    EXPECT_FLOAT_EQ(scene->timeWarp(), 0.1f);
    static_cast<VxAttributeInt*>(scene->attribute("Sub Steps"))->setValue(-3, true);
    EXPECT_EQ(scene->subSteps(), 0);
}

TEST_F(SceneModel, ReadingSetsTheSpeedBackToZeroWithOneNotice)
{
    Scene written = newScene();
    // A speed other than the default makes the test meaningful: the record is written from a scene
    // at 5, yet the scene that reads it must end at 0.
    static_cast<VxAttributeFloat*>(written->attribute("Speed"))->setValue(5.0f, true);
    VxGameWriter::installKeyNamesOf({written});
    // Packed objects live in the zone's memory. Declaring it before the context makes it outlive
    // the context, and it must also last until the other scene has read the record.
    msgpack::zone zone;
    VxPackContext context(&zone);
    written->packAttributes(context);

    Scene scene = newScene();
    VxRecordingListener listener;
    scene->addListener(&listener);
    scene->unpackAttributes(VxPackContext::fromObject(context.toObject()));
    scene->removeListener(&listener);
    EXPECT_FLOAT_EQ(scene->speed(), 0.0f);
    // One event is expected for the whole read, so neither a second speed notice nor a notice for
    // another attribute may appear.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"attribute Speed 0"}));
}

TEST_F(SceneModel, NavigationLinkNamesCarryThePrefix)
{
    Scene scene = newScene();
    // The record maps the navigation key to four pairs of component id and link name. The counts
    // given to pack_map must match the pairs that follow, or the reader would misread the rest.
    msgpack::object_handle record = packed([](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("navAttrs"));
        p.pack_map(4);
        p.pack(1u);
        p.pack(std::string("jump"));
        p.pack(2u);
        p.pack(std::string("vx-nav_jump"));
        p.pack(3u);
        p.pack(std::string("vx-nav"));
        p.pack(4u);
        p.pack(std::string(""));
    });
    scene->unpackAttributes(VxPackContext::fromObject(record.get()));
    // These components are never added to the scene; a matching id is enough for navAttributeFor
    // to find the link.
    auto component = [](std::uint32_t id) {
        auto model = VxTestModel::create();
        model->setId(id);
        return model;
    };
    // "jump" gains the prefix, while "vx-nav_jump" is not prefixed twice. "vx-nav" shows that a
    // name can be left as it is without the underscore.
    const std::vector<std::pair<std::uint32_t, std::string>> links = {
        {1, "vx-nav_jump"}, {2, "vx-nav_jump"}, {3, "vx-nav"}, {4, "vx-nav_"}};
    for (const auto& link : links) {
        VxBaseAttribute* found = scene->navAttributeFor(component(link.first));
        ASSERT_NE(found, nullptr) << link.first;
        // Ids 1 and 2 carry the same final name, so both must lead to the one attribute the scene
        // holds under it.
        EXPECT_EQ(found, scene->attribute(link.second)) << link.first;
        EXPECT_EQ(describeAttribute(*found), link.second + ": VxAttribute role 2 single");
    }
    // An id absent from the record gives null, and the name without its prefix does not exist as
    // an attribute.
    EXPECT_EQ(scene->navAttributeFor(component(5)), nullptr);
    EXPECT_EQ(scene->attribute("jump"), nullptr);

    auto copy = std::static_pointer_cast<VxModelScene>(scene->clone(false, false));
    // The clone needs both its own attribute and the id mapping. Finding the source's attribute
    // through the clone would tie the two scenes together.
    EXPECT_EQ(copy->navAttributeFor(component(1)), copy->attribute("vx-nav_jump"));
    EXPECT_NE(copy->attribute("vx-nav_jump"), scene->attribute("vx-nav_jump"));

    VxGameWriter::installKeyNamesOf({copy});
    msgpack::zone zone;
    VxPackContext written(&zone);
    copy->packAttributes(written);
    std::map<std::uint32_t, std::string> names;
    ASSERT_TRUE(written.get("navAttrs", names));
    // The final names are written, not those first read. Since a prefixed name stays unchanged on
    // reading, repeated saving and loading does not lengthen it.
    EXPECT_EQ(names, (std::map<std::uint32_t, std::string>{
                         {1, "vx-nav_jump"}, {2, "vx-nav_jump"}, {3, "vx-nav"}, {4, "vx-nav_"}}));
}

TEST_F(SceneModel, BadNavigationRecordsAreTypeErrors)
{
    Scene scene = newScene();
    msgpack::object_handle record = packed([](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("navAttrs"));
        p.pack_map(1);
        // Component ids are unsigned, so msgpack refuses to convert -4 and throws. The error must
        // reach the caller instead of the entry being skipped.
        p.pack(-4);
        p.pack(std::string("jump"));
    });
    EXPECT_THROW(scene->unpackAttributes(VxPackContext::fromObject(record.get())), msgpack::type_error);
}

TEST_F(SceneModel, EntitiesAreTheEntityChildrenOnly)
{
    Scene scene = newScene();
    auto camera = createVxModelCamera();
    scene->addChild(camera, true);
    // Sections and components may be children of a scene too, but they must not show up among its
    // entities.
    scene->addChild(createVxModelLevelSection(), true);
    scene->addChild(createVxModelComponentTimer(), true);
    EXPECT_EQ(scene->entities(), (std::vector<std::shared_ptr<VxModel>>{camera}));
}

TEST_F(SceneModel, AVectorClonedForAnotherOwnerKeepsItsSettings)
{
    Scene scene = newScene();
    Scene other = newScene();
    VxAttributeVector3D& vector = *new VxAttributeVector3D("Turn", scene.get(), 1);
    vector.setMinimum(engine::Vec3(-5.0f, -6.0f, -7.0f));
    vector.setMaximum(engine::Vec3(5.0f, 6.0f, 7.0f));
    vector.setValue(engine::Vec3(1.0f, 2.0f, 3.0f), true);
    vector.setVariableValue(engine::Vec3(0.5f, 0.25f, 0.125f), true);
    // A curve on axis 1 alone lets the checks below tell whether the clone keeps curves on their
    // own axis: one on axis 1, none on axis 0.
    vector.setAxisAnimation(1, new VxAnimationCurve(), 2);
    VxBaseAttribute* copy = vector.cloneForModel(other.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->className(), "VxAttributeVector3D");
    EXPECT_EQ(copy->model(), other.get());
    EXPECT_EQ(describeAttribute(*copy), describeAttribute(vector));
    auto* typed = static_cast<VxAttributeVector3D*>(copy);
    // The description of a vector attribute shows no limits, so equal descriptions do not prove
    // equal ranges and these are compared directly.
    EXPECT_EQ(typed->minimum(), vector.minimum());
    EXPECT_EQ(typed->maximum(), vector.maximum());
    EXPECT_EQ(typed->variableValue(), vector.variableValue());
    EXPECT_EQ(typed->curves(1).size(), 1u);
    EXPECT_TRUE(typed->curves(0).empty());
}

} // namespace
