// The contact dispatch after each step, when a "Collide" handler changes
// the world under it, and scenes full of physics replaced through the
// navigation controller.

#include "scene3d/physics/VxPhysicsFixture.h"

#include "core/VxLog.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/GLView.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityLinker.h"
#include "player/screens/VxNavigationController.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/entities/VxEntityLinkerCc.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs physics scenes built with the fixture and checks what is still in the world, or still
// reported, once bodies, sensors and constraints go away. Objects leave in three ways: from inside
// a contact handler, with a scene whose entities are still retained, and when the navigation
// controller reopens a model. Handlers hook in through onHeard(), which runs right after each line
// is recorded in collided(). The two teardown tests search the log for "objects left", so the
// capture has to span the scene's destruction.
class VxContactDispatchTest : public VxPhysicsFixture {};

// A level path shape's stand-in: a node whose static box names it as owner,
// taken out of the world when the node goes.
class PathShapeStandIn : public engine::Node {
public:
    explicit PathShapeStandIn(VxDiscreteDynamicsWorld* world)
        : object_(world, VxBodyOwner{nullptr, nullptr, this, nullptr}, btVector3(0, -1, 0), btVector3(5.0f, 0.5f, 5.0f))
    {
        // Gives the creation reference to the current autorelease pool, so once added the node
        // lives as long as its parent keeps it.
        autorelease();
    }

private:
    // Leaves the world in its destructor through a raw world pointer, so the node has to be
    // destroyed before the world.
    StandInObject object_;
};

} // namespace

TEST_F(VxContactDispatchTest, ReportsToReceiversThatLeftTheWorldAreDropped)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(0, 0, 0));
    auto floor = body(model, "Floor", "kStatic", engine::Vec3(0, -1, 0));
    // The gate reaches from -2 to 2 on each axis and so overlaps both boxes, while the crate's
    // bottom meets the floor's top at y = -0.5. One step therefore has several pairs to report.
    auto gate = sensor(model, "Gate", "kAll", engine::Vec3(0, 0, 0), engine::Vec3(2, 2, 2));
    VxScreenScene3D* scene = start(model);
    // The gate's first "Collide" turns the crate's physics off, takes the
    // floor's shape away (its body goes) and disables the gate itself.
    onHeard() = [&](const std::string& line) {
        if (line != "Gate 1") {
            return;
        }
        physicsOf(scene, crate)->setPhysics(false);
        VxComponentPhysics3D* floorPhysics = physicsOf(scene, floor);
        floorPhysics->shapeSettings().kind = "";
        floorPhysics->rebuildShape();
        // The gate is switched off while its own report is still being delivered.
        sensorOf(scene, gate)->setEnabled(false);
    };
    // Three steps, so that a report merely delayed to a later step would show up as well.
    run(scene, 3);
    EXPECT_EQ(collided(), (std::vector<std::string>{"Gate 1"}));
    EXPECT_EQ(physicsOf(scene, floor)->rigidBody(), nullptr);
    EXPECT_FALSE(physicsOf(scene, floor)->isPhysics());
    EXPECT_EQ(scene->physicsWorld()->getNumCollisionObjects(), 0);
}

TEST_F(VxContactDispatchTest, AnEntityThatOutlivesItsSceneTakesItsBodyAndSensorOutFirst)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(0, 0, 0));
    auto gate = sensor(model, "Gate", "kAll", engine::Vec3(0, 0, 0), engine::Vec3(2, 2, 2));
    VxScreenScene3D* scene = start(model);
    run(scene, 2);
    VxEntityCc* kept = entityOf(scene, crate);
    VxEntityCc* keptGate = entityOf(scene, gate);
    // The extra references keep both entities alive past the scene that made them.
    kept->retain();
    keptGate->retain();
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    // Destroys the scene while the log is captured. Google Test calls TearDown() again after the
    // test body, so it has to bear a second call.
    TearDown();
    captureLogLines(before);
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("objects left"), std::string::npos) << line;
    }
    EXPECT_FALSE(componentOf<VxComponentPhysics3D>(kept)->isInWorld());
    // Gives back the references taken above, only after the component has been read through the
    // entity.
    kept->release();
    keptGate->release();
}

TEST_F(VxContactDispatchTest, ScenesFullOfPhysicsReplacedThroughTheControllerLeaveNothingBehind)
{
    setEntityCreator(VxModelEntityLinker::staticTypeHash(),
                     [](const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene) -> VxEntityCc* {
                         return new VxEntityLinkerCc(model, scene);
                     });
    engine::GLView* view = new engine::GLView();
    view->setFrameSize(1136, 640);
    view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
    engine::Director::getInstance()->setOpenGLView(view);

    std::shared_ptr<VxModelScene> model = sceneModel("Physics replaced");
    child<VxModelCamera>(model, "Camera");
    auto a = body(model, "A", "kDynamic", engine::Vec3(0, 1, 0));
    auto b = body(model, "B", "kDynamic", engine::Vec3(1, 1, 0));
    body(model, "Lift", "kKinematic", engine::Vec3(3, 0, 0));
    body(model, "Floor", "kStatic", engine::Vec3(0, -1, 0), engine::Vec3(5, 0.5f, 5));
    sensor(model, "Gate", "kAll", engine::Vec3(0, 0, 0), engine::Vec3(2, 2, 2));
    sensor(model, "Paths", "-5", engine::Vec3(0, 0, 0), engine::Vec3(2, 2, 2));
    for (const char* type : {"kPoint", "kHinge", "kFixed"}) {
        auto linker = makeModel<VxModelEntityLinker>(type);
        setText(linker, "Type", type);
        setText(linker, "Hinge Axis", "kZ");
        // A and B are unit boxes at x = 0 and x = 1, so each linker sits in the middle of their
        // shared face.
        linker->setPosition(engine::Vec3(0.5f, 1, 0));
        linker->setEntities(a, b);
        model->addChild(linker, true);
    }
    VxNavigationController* navigation = VxNavigationController::getInstance();
    testing::internal::CaptureStderr();
    for (int round = 0; round < 20; ++round) {
        // A pool per round releases what the round autoreleased before the next scene opens.
        engine::AutoreleasePool pool;
        navigation->open(model);
        VxScreenScene3D* scene = navigation->scene3D();
        ASSERT_NE(scene, nullptr);
        scene->update(0.0f);
        entityOf(scene, a)->addChild(new PathShapeStandIn(scene->physicsWorld()));
        // One constraint for each of the three linker types.
        EXPECT_EQ(scene->physicsWorld()->getNumConstraints(), 3);
        run(scene, 5);
        engine::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
    }
    // The controller goes first, then an empty scene takes the place of the last one, all before
    // the captured log is read.
    VxNavigationController::installInstance(nullptr);
    {
        engine::AutoreleasePool pool;
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("objects left"), std::string::npos) << log;
    engine::Director::getInstance()->setOpenGLView(nullptr);
    // Pairs with the new above, after the director has let go of the view.
    view->release();
}
