// The path components on asset entities of a running scene, against a
// stand-in scene path and the scene's own: the level-path placement and the
// one "Reached".

#include "scene3d/physics/VxPhysicsFixture.h"

#include "behaviours/world3d/VxComponentDistance.h"
#include "behaviours/world3d/VxComponentLevelPath.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/components/VxModelComponentDistance.h"
#include "models/components/VxModelComponentLevelPath.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/screens/VxModelLevelSection.h"
#include "scene3d/VxScenePathQueries.h"
#include "scene3d/path/VxScenePath.h"
#include "support/KeyTableSupport.h"
#include "support/VxEntitySupport.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers each path query from a plain field, so a test moves the path or the entity by assigning
// a number and no level sections are needed.
class StandInPath : public VxScenePathQueries {
public:
    engine::Vec3 anchorPosition() const override { return anchor; }
    float pathPosition() const override { return position; }
    float positionOnPath(const VxEntityCc*, bool) const override
    {
        // Counted so that a test can prove how often the entity's place is measured; the counter
        // is mutable because the query is const.
        ++asked;
        return entityDistance;
    }

    engine::Vec3 anchor;
    float position = 0.0f;
    float entityDistance = 0.0f;
    mutable int asked = 0;
};

// What the entity's timer heard, as "<port> <values>".
std::vector<std::string>& heardLines()
{
    // One list shared by the recorders and the test body, since the scene makes the recorders
    // itself. It outlives a test, so SetUp has to empty it.
    static std::vector<std::string> lines;
    return lines;
}

// Takes the place of the entity's timer component and writes down what arrives on its inputs. It
// overrides the bool and the vector receivers, the two value types these tests connect.
class Recorder : public VxComponent {
public:
    void receiveBool(VxComponent*, VxBaseAttribute* port, bool value) override
    {
        heardLines().push_back(port->name() + (value ? " 1" : " 0"));
    }
    void receiveVec3(VxComponent*, VxBaseAttribute* port, engine::Vec3 value) override
    {
        char text[96];
        // Four fixed decimals make the lines comparable as exact text: 50 becomes "50.0000".
        // snprintf cuts a longer text off at the buffer's size.
        std::snprintf(text, sizeof text, " %.4f %.4f %.4f", value.x, value.y, value.z);
        heardLines().push_back(port->name() + text);
    }
};

class VxPathComponentsTest : public VxPhysicsFixture {
protected:
    void SetUp() override
    {
        VxPhysicsFixture::SetUp();
        heardLines().clear();
        // From here on a timer model of a started scene gets a Recorder, so this must be in place
        // before a test calls start().
        setComponentCreator(VxModelComponentTimer::staticTypeHash(),
                            [](const std::shared_ptr<VxModelComponent>&) -> VxComponent* { return new Recorder(); });
        // The lambda reads hasPath at each call, so a test can take the path away from a scene
        // that is already running.
        setScenePathProvider([this](const VxScreenScene3D*) { return hasPath ? &path : nullptr; });
    }
    void TearDown() override
    {
        // The provider captured this fixture, so it is dropped before the fixture's members go
        // away.
        setScenePathProvider(nullptr);
        installKeyNames({});
        VxPhysicsFixture::TearDown();
        for (const std::shared_ptr<VxModel>& model : registered) {
            VxModelController::getInstance()->removeModel(model);
        }
    }

    // A component model of the class on a new entity, whose outputs reach
    // the entity's timer on inputs of the same names.
    template <typename Model, typename Input>
    std::shared_ptr<Model> receiveEntity(const std::shared_ptr<VxModel>& scene, const std::string& name,
                                         const std::vector<std::string>& outputs)
    {
        // The tests need the entity to come with a timer child: the loop below connects outputs to
        // timers alone and passes over other children, the new model included.
        auto entity = assetEntity(scene, name);
        auto model = makeModel<Model>(name + " node");
        entity->asset()->addChild(model, true);
        for (const std::shared_ptr<VxModel>& child : entity->asset()->children()) {
            if (modelCast<VxModelComponentTimer>(child)) {
                for (const std::string& output : outputs) {
                    // The input carries the output's own name because the recorder prints the name
                    // of the port it receives on; that is how "Reached" shows up in the heard
                    // lines.
                    auto* input = new Input(output, child.get());
                    input->setConnectionType(kConnectionInput, true);
                    model->attribute(output)->connect(input, true);
                }
            }
        }
        // The order of the receiveEntity calls is the index that kindOf takes: the first entity
        // made is 0.
        entities.push_back(entity);
        return model;
    }

    template <typename Kind>
    Kind* kindOf(const VxScreenScene3D* scene, std::size_t index)
    {
        // at() throws for an index without an entity, and the callers check the returned component
        // for null before they use it.
        return componentOf<Kind>(scene, entities.at(index));
    }

    StandInPath path;
    bool hasPath = true;
    std::vector<std::shared_ptr<VxModelEntityAsset>> entities;
    // Models added to the store, taken out at tear-down.
    std::vector<std::shared_ptr<VxModel>> registered;
};

} // namespace

TEST_F(VxPathComponentsTest, LevelPathSendsThePlaceFromTheAnchorEveryUpdatePositionFirst)
{
    // The sent place is the anchor plus "Position": (0, 0, 1000) + (50, 0, 0) gives (50, 0, 1000).
    // The rotation goes out with its z negated, 30 becoming -30.
    path.anchor = engine::Vec3(0, 0, 1000);
    std::shared_ptr<VxModelScene> model = stillScene();
    auto levelPath =
        receiveEntity<VxModelComponentLevelPath, VxAttributeVector3D>(model, "Rider", {"Position Out", "Rotation Out"});
    VxScreenScene3D* scene = start(model);
    auto* placer = kindOf<VxComponentLevelPath>(scene, 0);
    ASSERT_NE(placer, nullptr);
    // The inputs are fed straight to the component with no sender; the attribute passed tells it
    // which port is meant.
    placer->receiveVec3(nullptr, levelPath->attribute("Position"), engine::Vec3(50, 0, 0));
    placer->receiveVec3(nullptr, levelPath->attribute("Rotation"), engine::Vec3(0, 0, 30));
    // Drops what was heard during the start and the two inputs, so that the list holds the two
    // updates alone: two lines each, four in all.
    heardLines().clear();
    run(scene, 2);
    const std::vector<std::string> expected = {
        "Position Out 50.0000 0.0000 1000.0000", "Rotation Out 0.0000 0.0000 -30.0000",
        "Position Out 50.0000 0.0000 1000.0000", "Rotation Out 0.0000 0.0000 -30.0000"};
    EXPECT_EQ(heardLines(), expected);

    // Without a path there is no anchor to add to, and the component sends neither line, though
    // its inputs are still set.
    hasPath = false;
    heardLines().clear();
    run(scene, 1);
    EXPECT_TRUE(heardLines().empty());
}

TEST_F(VxPathComponentsTest, DistanceSendsReachedOnceWhenThePathPassesTheEntityLessTarget)
{
    // With the entity at 5000 and a "Target" of 100, the mark to pass is 5000 - 100 = 4900.
    path.entityDistance = 5000.0f;
    std::shared_ptr<VxModelScene> model = stillScene();
    auto distance = receiveEntity<VxModelComponentDistance, VxAttributeBool>(model, "Gate", {"Reached"});
    static_cast<VxAttributeFloat*>(distance->attribute("Target"))->setValue(100.0f, true);
    VxScreenScene3D* scene = start(model);
    heardLines().clear();
    // Exactly on the mark is not past it: two updates at 4900 send nothing, and half a unit more
    // sends "Reached".
    path.position = 4900.0f;
    run(scene, 2);
    EXPECT_TRUE(heardLines().empty());
    auto* gate = kindOf<VxComponentDistance>(scene, 0);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isEnabled());
    // Measured once: moving the entity's place changes nothing.
    path.entityDistance = 90000.0f;
    // Had the entity been measured again, the mark would now be 90000 - 100 = 89900 and 4900.5
    // would send nothing.
    path.position = 4900.5f;
    run(scene, 1);
    EXPECT_EQ(heardLines(), std::vector<std::string>{"Reached 1"});
    // Far past the mark, three more updates add no second line. Over all six updates the path was
    // asked for the entity's place once.
    path.position = 6000.0f;
    run(scene, 3);
    EXPECT_EQ(heardLines().size(), 1u);
    EXPECT_EQ(path.asked, 1);
}

TEST_F(VxPathComponentsTest, DistanceWhoseReachedIsOverriddenWithAnotherTypeSendsNothing)
{
    path.position = 10.0f;
    std::shared_ptr<VxModelScene> model = stillScene();
    auto distance = receiveEntity<VxModelComponentDistance, VxAttributeBool>(model, "Gate", {"Reached"});
    // The override gives the linked "Reached" attribute the type float instead of bool, and it is
    // declared before the scene starts.
    declareOverrides(entities[0], {{makeLinkedAttributeName(distance.get(), "Reached"), "VxAttributeFloat"}});
    VxScreenScene3D* scene = start(model);
    heardLines().clear();
    run(scene, 2);
    auto* gate = kindOf<VxComponentDistance>(scene, 0);
    ASSERT_NE(gate, nullptr);
    // The component did pass its mark, so the silence checked next comes from the overridden type
    // and not from a path that stopped short.
    EXPECT_TRUE(gate->reached());
    EXPECT_TRUE(heardLines().empty());
}

// The scene's own path: one level section straight along -z from the
// origin, 200 model units (10,000 node units) long; the rider places, the
// gate stands 100 model units (5000 node units) along.
TEST_F(VxPathComponentsTest, TheScenesOwnPathAnswersBothComponents)
{
    setScenePathProvider(nullptr);
    std::shared_ptr<VxModelScene> model = stillScene();
    auto section = addNewModel<VxModelLevelSection>("Straight");
    registered.push_back(section);
    model->addChild(section, true);
    for (int i = 0; i < 2; ++i) {
        auto border = child<VxModelLevelBorder>(section, "Straight border " + std::to_string(i));
        // Border 0 lies at the origin and border 1 at z = -200; the same i also serves as border
        // type and border index.
        border->setPosition(engine::Vec3(0.0f, 0.0f, -200.0f * i));
        static_cast<VxAttributeInt*>(border->attribute("Border Type"))->setValue(i, true);
        static_cast<VxAttributeInt*>(border->attribute("Border Index"))->setValue(i, true);
    }
    auto levelPath = receiveEntity<VxModelComponentLevelPath, VxAttributeVector3D>(model, "Rider", {"Position Out"});
    auto distance = receiveEntity<VxModelComponentDistance, VxAttributeBool>(model, "Gate", {"Reached"});
    entities[1]->setPosition(engine::Vec3(0.0f, 0.0f, -100.0f));
    static_cast<VxAttributeFloat*>(distance->attribute("Target"))->setValue(100.0f, true);
    VxScreenScene3D* scene = start(model);
    VxScenePath* path = scene->scenePath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->sections().size(), 1u);
    auto* placer = kindOf<VxComponentLevelPath>(scene, 0);
    ASSERT_NE(placer, nullptr);
    placer->receiveVec3(nullptr, levelPath->attribute("Position"), engine::Vec3(50, 0, 0));

    path->setPathPosition(1000.0f);
    run(scene, 2);
    // The path runs along -z, so position 1000 puts the anchor at z = -1000. It is computed from
    // the borders, hence the tolerance.
    EXPECT_NEAR(path->anchorPosition().z, -1000.0f, 0.01f);
    ASSERT_FALSE(heardLines().empty());
    // The anchor plus "Position".
    const engine::Vec3 anchor = path->anchorPosition();
    char expected[96];
    std::snprintf(expected, sizeof expected, "Position Out %.4f %.4f %.4f", anchor.x + 50.0f, anchor.y, anchor.z);
    // The text must match to four decimals, so it is built from the anchor just read and not from
    // the ideal -1000.
    EXPECT_EQ(heardLines().back(), expected);

    // The list is not cleared in this test, so the count covers the whole run: it must go from 0
    // to 1 and stay there.
    auto reachedCount = [] { return std::count(heardLines().begin(), heardLines().end(), std::string("Reached 1")); };
    // 4899 and 4901 keep one unit away from the mark at 4900 on either side, so a small rounding
    // error in the measured place cannot change the outcome.
    path->setPathPosition(4899.0f);
    run(scene, 2);
    EXPECT_EQ(reachedCount(), 0);
    path->setPathPosition(4901.0f);
    run(scene, 1);
    EXPECT_EQ(reachedCount(), 1);
    path->setPathPosition(6000.0f);
    run(scene, 3);
    EXPECT_EQ(reachedCount(), 1);
}
