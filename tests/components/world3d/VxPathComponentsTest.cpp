// The path components on asset entities of a running scene, against a
// stand-in scene path: the level-path placement and the one "Reached".

#include "scene3d/physics/VxPhysicsFixture.h"

#include "components/world3d/VxComponentDistance.h"
#include "components/world3d/VxComponentLevelPath.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/components/VxModelComponentDistance.h"
#include "models/components/VxModelComponentLevelPath.h"
#include "scene3d/VxScenePathQueries.h"
#include "support/KeyTableSupport.h"
#include "support/VxEntitySupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers from plain fields, so a test moves the path by assigning to them between updates. The
// entity and the flag passed to positionOnPath() are ignored: every entity gets the same distance.
class StandInPath : public VxScenePathQueries {
public:
    engine::Vec3 anchorPosition() const override { return anchor; }
    float pathPosition() const override { return position; }
    float positionOnPath(const VxEntityCc*, bool) const override
    {
        ++asked;
        return entityDistance;
    }

    engine::Vec3 anchor;
    float position = 0.0f;
    float entityDistance = 0.0f;
    // Counts the distance queries; mutable because positionOnPath() is const.
    mutable int asked = 0;
};

// What the entity's timer heard, as "<port> <values>".
std::vector<std::string>& heardLines()
{
    // Static because recorders are made by a plain creator function that has no link to the
    // fixture. The list therefore outlives a test and has to be cleared.
    static std::vector<std::string> lines;
    return lines;
}

// Stands where the timer component would be and writes down the bool and vector values that reach
// its inputs. A true on "Reached" becomes "Reached 1".
class Recorder : public VxComponent {
public:
    void onBool(VxComponent*, VxBaseAttribute* port, bool value) override
    {
        heardLines().push_back(port->name() + (value ? " 1" : " 0"));
    }
    void onVec3(VxComponent*, VxBaseAttribute* port, engine::Vec3 value) override
    {
        char text[96];
        // Four decimals give texts that can be compared exactly, and snprintf cuts a longer text
        // to the buffer.
        std::snprintf(text, sizeof text, " %.4f %.4f %.4f", value.x, value.y, value.z);
        heardLines().push_back(port->name() + text);
    }
};

// Models are wired by onEntity() before start() builds the scene from them; then run() makes
// updates whose outputs end up in heardLines().
class VxPathComponentsTest : public VxPhysicsFixture {
protected:
    void SetUp() override
    {
        VxPhysicsFixture::SetUp();
        heardLines().clear();
        // Replaces the creator for timer models, so the timer on each entity built afterwards is a
        // Recorder.
        setComponentCreator(VxModelComponentTimer::staticTypeHash(),
                            [](const std::shared_ptr<VxModelComponent>&) -> VxComponent* { return new Recorder(); });
        // hasPath is read at each call, so a test can take the path away while the scene runs.
        setScenePathProvider([this](const VxScreenScene3D*) { return hasPath ? &path : nullptr; });
    }
    void TearDown() override
    {
        // The provider captured this fixture, so it is removed before the fixture goes.
        setScenePathProvider(nullptr);
        installKeyNames({});
        VxPhysicsFixture::TearDown();
    }

    // A component model of the class on a new entity, whose outputs reach
    // the entity's timer on inputs of the same names.
    template <typename Model, typename Input>
    std::shared_ptr<Model> onEntity(const std::shared_ptr<VxModel>& scene, const std::string& name,
                                    const std::vector<std::string>& outputs)
    {
        auto entity = assetEntity(scene, name);
        auto model = makeModel<Model>(name + " node");
        entity->asset()->addChild(model, true);
        // The link needs a timer model among the asset's children. Without one nothing is
        // connected and no line is ever heard.
        for (const std::shared_ptr<VxModel>& child : entity->asset()->children()) {
            if (modelCast<VxModelComponentTimer>(child)) {
                for (const std::string& output : outputs) {
                    // The input takes the output's name, which is how a recorded line shows the
                    // output it came from. Input has to suit the output's value type.
                    auto* input = new Input(output, child.get());
                    input->setConnectionType(kConnectionInput, true);
                    model->attribute(output)->connect(input, true);
                }
            }
        }
        // The order of these calls gives the index that kindOf() takes; an index past the end
        // throws.
        entities.push_back(entity);
        return model;
    }

    template <typename Kind>
    Kind* kindOf(const VxScreenScene3D* scene, std::size_t index)
    {
        return componentOf<Kind>(scene, entities.at(index));
    }

    StandInPath path;
    bool hasPath = true;
    std::vector<std::shared_ptr<VxModelEntityAsset>> entities;
};

} // namespace

TEST_F(VxPathComponentsTest, LevelPathSendsThePlaceFromTheAnchorEveryUpdatePositionFirst)
{
    path.anchor = engine::Vec3(0, 0, 1000);
    std::shared_ptr<VxModelScene> model = stillScene();
    auto levelPath =
        onEntity<VxModelComponentLevelPath, VxAttributeVector3D>(model, "Rider", {"Position Out", "Rotation Out"});
    VxScreenScene3D* scene = start(model);
    auto* placer = kindOf<VxComponentLevelPath>(scene, 0);
    ASSERT_NE(placer, nullptr);
    // The anchor is added to the position: (50, 0, 0) with (0, 0, 1000) gives (50, 0, 1000). The
    // rotation comes out with its z turned round, 30 becoming -30.
    placer->onVec3(nullptr, levelPath->attribute("Position"), engine::Vec3(50, 0, 0));
    placer->onVec3(nullptr, levelPath->attribute("Rotation"), engine::Vec3(0, 0, 30));
    heardLines().clear();
    // No new input arrives between the two updates, so the repeated pair shows that sending
    // follows the update, not a change.
    run(scene, 2);
    const std::vector<std::string> expected = {
        "Position Out 50.0000 0.0000 1000.0000", "Rotation Out 0.0000 0.0000 -30.0000",
        "Position Out 50.0000 0.0000 1000.0000", "Rotation Out 0.0000 0.0000 -30.0000"};
    EXPECT_EQ(heardLines(), expected);

    hasPath = false;
    heardLines().clear();
    run(scene, 1);
    EXPECT_TRUE(heardLines().empty());
}

TEST_F(VxPathComponentsTest, DistanceSendsReachedOnceWhenThePathPassesTheEntityLessTarget)
{
    path.entityDistance = 5000.0f;
    std::shared_ptr<VxModelScene> model = stillScene();
    auto distance = onEntity<VxModelComponentDistance, VxAttributeBool>(model, "Gate", {"Reached"});
    static_cast<VxAttributeFloat*>(distance->attribute("Target"))->setValue(100.0f, true);
    VxScreenScene3D* scene = start(model);
    heardLines().clear();
    // Reached is due past 5000 - 100 = 4900. Standing exactly at 4900 is not enough.
    path.position = 4900.0f;
    run(scene, 2);
    EXPECT_TRUE(heardLines().empty());
    auto* gate = kindOf<VxComponentDistance>(scene, 0);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isEnabled());
    // Measured once: moving the entity's place changes nothing.
    path.entityDistance = 90000.0f;
    // If the distance were measured again the mark would be 89900 and 4900.5 would send nothing.
    path.position = 4900.5f;
    run(scene, 1);
    EXPECT_EQ(heardLines(), std::vector<std::string>{"Reached 1"});
    path.position = 6000.0f;
    run(scene, 3);
    EXPECT_EQ(heardLines().size(), 1u);
    // One query over all six updates: the first measurement is kept.
    EXPECT_EQ(path.asked, 1);
}

TEST_F(VxPathComponentsTest, DistanceWhoseReachedIsOverriddenWithAnotherTypeSendsNothing)
{
    path.position = 10.0f;
    std::shared_ptr<VxModelScene> model = stillScene();
    auto distance = onEntity<VxModelComponentDistance, VxAttributeBool>(model, "Gate", {"Reached"});
    // Declared before start(), since the components are built from the entity's model there. The
    // override gives the bool output a float type.
    declareOverrides(entities[0], {{makeLinkedAttributeName(distance.get(), "Reached"), "VxAttributeFloat"}});
    VxScreenScene3D* scene = start(model);
    heardLines().clear();
    run(scene, 2);
    auto* gate = kindOf<VxComponentDistance>(scene, 0);
    ASSERT_NE(gate, nullptr);
    // Shows that the silence is not for want of reaching: the state is set although nothing could
    // be sent.
    EXPECT_TRUE(gate->reached());
    EXPECT_TRUE(heardLines().empty());
}
