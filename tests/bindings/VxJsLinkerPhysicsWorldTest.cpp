// The script classes Linker and Physics World on a running 3D scene with a
// real Bullet world: the scene's objects are handed to the call tables as
// globals.

#include "bindings/VxComponentScript.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsModelWrapper.h"
#include "models/entities/VxModelEntityLinker.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/physics/VxPhysicsFixture.h"
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"
#include "support/TestPaths.h"

#include <jsapi.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Row = ScriptCallRow;
constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;

// The printed form of a query that hits nothing: both lists are there, but empty. Queries that
// cannot hit, such as one with a negative radius, give the same result and no error.
const char* const kNothing = "Object{bodies: [], sensors: []}";

} // namespace

// Joins the physics fixture, which runs the scene, with a script host that it sets up itself.
// Scripts are stored as models under an id, and the host finds them through a lookup into models_.
class LinkerAndWorld : public VxPhysicsFixture {
protected:
    void SetUp() override
    {
        VxPhysicsFixture::SetUp();
        // The startup folder is set while no host exists, so the getInstance that follows already
        // builds the new one with it.
        VxScriptController::destroyInstance();
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        captureLog([this] { host_ = VxScriptController::getInstance(); });
        // An unknown id gives null. The function holds this, so the host must not outlive the
        // fixture; TearDown destroys it for that reason too.
        host_->setComponentModelLookup([this](uint32_t id) -> std::shared_ptr<VxComponentScriptSource> {
            auto found = models_.find(id);
            return found != models_.end() ? found->second : nullptr;
        });
        // Tells the scene how to make the entity for a linker model, looked up by the model's type
        // hash. It must be registered before start builds the scene.
        setEntityCreator(VxModelEntityLinker::staticTypeHash(),
                         [](const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene) -> VxEntityCc* {
                             return new VxEntityLinkerCc(model, scene);
                         });
        model_ = stillScene();
    }
    void TearDown() override
    {
        // The scene goes first, while the host still exists: the twins of its objects live in the
        // host's context and are emptied as the objects die. One test has already called this base
        // method itself, so it has to bear a second call.
        VxPhysicsFixture::TearDown();
        VxScriptController::destroyInstance();
        VxScriptController::setStartupScriptFolder("");
    }

    // A linker model of the type, with no entities.
    std::shared_ptr<VxModelEntityLinker> linker(const std::string& type)
    {
        // The type is set before the model joins the scene. Call this before start, as entityOf
        // later looks for the entity built from the model.
        auto model = makeModel<VxModelEntityLinker>(type + " linker");
        setText(model, "Type", type);
        model_->addChild(model, true);
        return model;
    }

    // Makes the object's twin (or null) the global of that name.
    void expose(const char* name, const VxJsObject* object)
    {
        // The realm of the global is entered before its properties are touched, and the handles
        // are rooted so that a garbage collection cannot take or move them. The global then keeps
        // the twin alive after its object has died, which is how the tests can look at an emptied
        // twin.
        JSAutoRealm realm(host_->context(), host_->global());
        JS::RootedObject global(host_->context(), host_->global());
        JS::RootedValue value(host_->context(), twinValue(object));
        ASSERT_TRUE(JS_SetProperty(host_->context(), global, name, value));
    }
    void exposeAsset(const char* name, const std::shared_ptr<VxModel>& asset)
    {
        JSContext* cx = host_->context();
        JSAutoRealm realm(cx, host_->global());
        JS::RootedObject global(cx, host_->global());
        // wrap must not return null here, since its result is dereferenced at once. The value is
        // rooted because setting the property may allocate and so start a collection.
        JS::RootedValue value(
            cx, JS::ObjectValue(*VxJsModelWrapper::wrap(cx, VxJsModelWrapper::assetModelClass(), asset.get())));
        ASSERT_TRUE(JS_SetProperty(cx, global, name, value));
    }

    std::string runScript(const std::string& script)
    {
        auto model = std::make_shared<FakeScriptModel>();
        // A new id for each script keeps earlier models in the map untouched.
        model->id = nextId_++;
        model->script = script;
        // Stored before the component is created, so the host's lookup can already find the model
        // by its id.
        models_[model->id] = model;
        return captureLog([&] {
            // The component may be null; then nothing is updated and the log tells why. It is
            // destroyed inside the capture, so text logged on its way out is part of the result.
            std::unique_ptr<VxComponentScript> component(host_->createComponentScript(model));
            if (component) {
                // One update runs the script's update function once, with a quarter second as the
                // elapsed time.
                component->update(0.25f);
            }
        });
    }
    void check(const std::vector<Row>& rows)
    {
        checkCallRows(host_, rows, [this](const std::string& script) { return runScript(script); });
    }

    VxScriptController* host_ = nullptr;
    // Keeps the script models alive until the fixture goes, also after their components are
    // destroyed.
    std::map<uint32_t, std::shared_ptr<FakeScriptModel>> models_;
    uint32_t nextId_ = 1000;
    std::shared_ptr<VxModelScene> model_;
};

TEST_F(LinkerAndWorld, LinkerBuildsAndDrivesAHinge)
{
    // All three bodies are dynamic and can move, which the hinge check further down needs. The
    // three linkers start without entities; scripts join them.
    auto a = body(model_, "A", "kDynamic", engine::Vec3(0, 0, 0));
    auto b = body(model_, "B", "kDynamic", engine::Vec3(2, 0, 0));
    auto c = body(model_, "C", "kDynamic", engine::Vec3(0, 5, 0));
    auto hinge = linker("kHinge");
    auto point = linker("kPoint");
    auto loop = linker("kFixed");
    VxScreenScene3D* scene = start(model_);
    // One frame runs before the twins are exposed, so the entities are in place when entityOf
    // looks for them.
    run(scene, 1);
    expose("a", entityOf(scene, a));
    expose("b", entityOf(scene, b));
    expose("c", entityOf(scene, c));
    expose("hinge", entityOf(scene, hinge));
    expose("point", entityOf(scene, point));
    expose("loop", entityOf(scene, loop));
    // The rows build on one another. Motor setters are dropped until setEntities and init have
    // made a joint, and again on the point linker, whose joint has no motor. setEntities looks for
    // null before it checks classes: null with 5 reports the null, while a with 5 reports argument
    // 2. A linker is listed for its entities as soon as setEntities names them: loop appears
    // without init. The list for c is empty because the row before moved point from c back to a
    // and b.
    check({
        {"[hinge.type(), hinge.entityA(), hinge.entityB(), hinge.isRemoved()]", "[\"kHinge\", null, null, false]"},
        {"(hinge.setPosition(5), hinge.position())", "JSVec3{x: 0, y: 0, z: 0}"},
        {"(hinge.setType('kHinge'), hinge.setPosition({x: 1}), hinge.setHingeAxis({y: 1}),"
         " [hinge.position(), hinge.hingeAxis()])",
         "[JSVec3{x: 1, y: 0, z: 0}, JSVec3{x: 0, y: 1, z: 0}]"},
        // Before a joint: the motor does nothing.
        {"(hinge.enableMotor(1), [hinge.isMotorEnabled(), hinge.motorVelocity(), hinge.maxMotorImpulse()])",
         "[false, 0, 0]"},
        {"hinge.setEntities(a, null)", "Error: one of argument is null", kEnded},
        {"hinge.setEntities(null, 5)", "Error: one of argument is null", kEnded},
        {"hinge.setEntities(a, 5)", "Error: argument 2 is not an Entity", kEnded},
        {"hinge.setEntities(point, a)", "Error: argument 1 is not an Entity", kEnded},
        {"hinge.setEntities(a)", "Error: expecting 2 argument - entityA, entityB", kEnded},
        {"(hinge.setEntities(a, b), hinge.init(), hinge.enableMotor(1), hinge.setMotorVelocity(3),"
         " hinge.setMaxMotorImpulse(10),"
         " [hinge.isMotorEnabled(), hinge.motorVelocity(), hinge.maxMotorImpulse(), hinge.entityA() === a,"
         " hinge.entityB() === b])",
         "[true, 3, 10, true, true]"},
        {"(point.setEntities(a, b), point.init(), point.enableMotor(true), point.setMotorVelocity(3),"
         " [point.isMotorEnabled(), point.motorVelocity(), point.maxMotorImpulse()])",
         "[false, 0, 0]"},
        // The loop joins a to itself: listed once.
        {"(loop.setEntities(a, a), Linker.entityLinkers(a).map(function (l) {"
         " return l === hinge ? 'hinge' : l === point ? 'point' : l === loop ? 'loop' : '?'; }))",
         "[\"hinge\", \"point\", \"loop\"]"},
        // In the scene's order, though the point lets go of a and takes it
        // again last.
        {"(point.setEntities(b, c), point.init(), point.setEntities(a, b), point.init(),"
         " Linker.entityLinkers(a).map(function (l) {"
         " return l === hinge ? 'hinge' : l === point ? 'point' : l === loop ? 'loop' : '?'; }))",
         "[\"hinge\", \"point\", \"loop\"]"},
        {"Linker.entityLinkers(c)", "[]"},
        {"Linker.entityLinkers()", "Error: expecting 1 arguments - entity", kEnded},
        {"Linker.entityLinkers(5)", "Error: argument 1 is not an Entity", kEnded},
        {"hinge.setType(5)", "Error: argument 1 is not a string", kEnded},
        {"hinge.setType()", "Error: expecting 1 argument - type", kEnded},
        {"hinge.setPosition()", "Error: expecting 1 argument - pos", kEnded},
        {"hinge.setHingeAxis(1, 2)", "Error: expecting 1 argument - axis", kEnded},
        {"hinge.enableMotor()", "Error: expecting 1 arguments - bool", kEnded},
        {"hinge.setMotorVelocity()", "Error: expecting 1 argument - float", kEnded},
        {"hinge.setMaxMotorImpulse()", "Error: expecting 1 arguments - float", kEnded},
        {"hinge.type(1)", "Error: expecting 0 arguments", kEnded},
        {"hinge.remove(1)", "Error: expecting 0 arguments", kEnded},
        {"hinge.init(1)", "Error: expecting 0 arguments", kEnded},
    });

    btRigidBody* bodyB = physicsOf(scene, b)->rigidBody();
    // Taken before the simulation goes on, as the start for the angle measured after 30 frames.
    const btQuaternion before = bodyB->getOrientation();
    run(scene, 30);
    // The angle is in radians, so 0.2 is about 11 degrees. The limit is low on purpose of the
    // setup: the motor's impulse is capped at 10, and a is dynamic as well, so b takes just a part
    // of the turn.
    EXPECT_GT(std::abs(bodyB->getOrientation().angleShortestPath(before)), 0.2f);

    // A removed entity's twin and a removed linker's twin are empty. isRemoved
    // tells whether the linker is gone: not while it waits for the next frame.
    entityOf(scene, c)->remove();
    EXPECT_EQ(runScript("function update() { point.remove(); log(point.isRemoved()); }"), "JS Log: false \n");
    // This frame lets go of both c, removed from C++, and point, removed by script.
    run(scene, 1);
    // isRemoved(1) still complains about its argument, so the count is checked even on an empty
    // twin. hinge itself is alive: its null reference comes from c, passed as an argument. The
    // linkers left for a are hinge and loop, hence 2.
    check({
        {"point.isRemoved()", "true"},
        {"point.isRemoved(1)", "Error: expecting 0 arguments", kEnded},
        {"hinge.setEntities(a, c)", "Error: null reference", kEnded},
        {"Linker.entityLinkers(c)", "Error: null reference", kEnded},
        {"point.type()", "Error: null reference", kEnded},
        {"Linker.entityLinkers(a).length", "2"},
    });
}

TEST_F(LinkerAndWorld, PhysicsWorldTimes)
{
    VxScreenScene3D* scene = start(model_);
    // The world is there as soon as the scene has started; no frame is needed before its twin is
    // exposed.
    expose("world", scene->physicsWorld());
    // The warp and the time step are one value under two names: setting either to 0.5 or 2 shows
    // in both getters. Sub-steps are kept as a number with its fraction, so 3.5 is not rounded.
    check({
        {"(world.setTimeWarp(0.5), [world.timeWarp(), world.timeStep()])", "[0.5, 0.5]"},
        {"(world.setTimeStep(2), [world.timeWarp(), world.timeStep()])", "[2, 2]"},
        {"(world.setSubSteps(3.5), world.subSteps())", "3.5"},
        {"world.timeWarp(1)", "Error: expecting 0 arguments", kEnded},
        {"world.subSteps(1)", "Error: expecting 0 arguments", kEnded},
        {"world.timeStep(1)", "Error: expecting 0 arguments", kEnded},
        {"world.setTimeWarp()", "Error: expecting 1 argument - timeWarp", kEnded},
        {"world.setSubSteps()", "Error: expecting 1 argument - steps", kEnded},
        {"world.setTimeStep(1, 2)", "Error: expecting 1 argument - timeStep", kEnded},
    });
    // The scene goes; the kept world's twin is empty.
    VxPhysicsFixture::TearDown();
    // Scripts still run here because only the base TearDown was called and the host is alive. The
    // global holds the world's twin, which now refuses its calls.
    check({{"world.timeWarp()", "Error: null reference", kEnded},
           {"world.checkSphereCollision({x: 0, y: 0, z: 0}, 1)", "Error: null reference", kEnded}});
}

TEST_F(LinkerAndWorld, PhysicsWorldQueries)
{
    // a and b stand 3 apart on the x axis, and the sensor is 5 above a, so a query can reach one,
    // two or none of them by its centre and radius.
    auto a = body(model_, "A", "kDynamic", engine::Vec3(0, 0, 0));
    auto b = body(model_, "B", "kDynamic", engine::Vec3(3, 0, 0));
    auto s = sensor(model_, "S", "kAll", engine::Vec3(0, 5, 0));
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    expose("world", scene->physicsWorld());
    expose("a", entityOf(scene, a));
    expose("b", entityOf(scene, b));
    // Hits name the physics body or sensor and not the entity, so their twins are exposed too,
    // under names of their own. The entities a and b serve as filters.
    expose("aBody", physicsOf(scene, a));
    expose("bBody", physicsOf(scene, b));
    expose("sSensor", sensorOf(scene, s));
    exposeAsset("aAsset", a->asset());
    // Turns hits into letters. A hit on a body wraps it in h.object, while a sensor is listed
    // directly, so both forms are accepted. An unexpected object becomes '?' and shows up in the
    // result.
    const std::string names = "function (h) { var c = h.object || h; return c === aBody ? 'A' : c === bBody ? 'B' :"
                              " c === sSensor ? 'S' : '?'; }";
    const std::string bodies = ".bodies.map(" + names + ")";
    // The hit at x = -0.5 puts the body's surface half a unit from its centre. A sphere at 1.5
    // with radius 2 spans -0.5 to 3.5 and so meets A at 0 and B at 3. A filter may be a group
    // name, an entity or an asset; with b as the filter the ray passes A and reports B alone.
    // Leaving the filter out is allowed, but an explicit null is an error, like a number or the
    // world. A ray without length, a negative radius and NaN find nothing.
    check({
        {"world.getSphereCollisions({x: 100, y: 100, z: 100}, 1)", kNothing},
        {"world.checkSphereCollision({x: 0, y: 0, z: 0}, 1)", "true"},
        // The dynamic body is outside the ground's group of spheres, not of
        // segments.
        {"world.checkSphereCollision({x: 0, y: 0, z: 0}, 1, 'kGround')", "false"},
        {"world.rayTest({x: -5, y: 0, z: 0}, {x: 0, y: 0, z: 0}, 'kGround').bodies.map(function (h) {"
         " return [h.object === aBody, h.hitPoint]; })",
         "[[true, JSVec3{x: -0.5, y: 0, z: 0}]]"},
        {"world.rayTest({x: -5, y: 0, z: 0}, {x: 5, y: 0, z: 0})" + bodies, "[\"A\", \"B\"]"},
        {"world.rayTest({x: -5, y: 0, z: 0}, {x: 5, y: 0, z: 0}, b)" + bodies, "[\"B\"]"},
        {"world.getSphereCollisions({x: 1.5, y: 0, z: 0}, 2)" + bodies, "[\"A\", \"B\"]"},
        {"world.getSphereCollisions({x: 1.5, y: 0, z: 0}, 2, aAsset)" + bodies, "[\"A\"]"},
        {"world.getSphereCollisions({x: 1.5, y: 0, z: 0}, 2, b)" + bodies, "[\"B\"]"},
        {"world.getSphereCollisions({x: 0, y: 5, z: 0}, 1).sensors.map(" + names + ")", "[\"S\"]"},
        {"[world.checkSphereCollision({x: 3, y: 0, z: 0}, 1, a), world.checkSphereCollision({x: 3, y: 0, z: 0}, 1,"
         " b)]",
         "[false, true]"},
        {"world.rayTest({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: 0})", kNothing},
        {"[world.checkSphereCollision({x: 0, y: 0, z: 0}, NaN), world.checkSphereCollision({x: 0, y: 0, z: 0}, -1),"
         " world.checkSphereCollision({x: NaN, y: 0, z: 0}, 1)]",
         "[false, false, false]"},
        {"world.getSphereCollisions({x: 0, y: 0, z: 0}, -1)", kNothing},
        {"world.checkSphereCollision({x: 0, y: 0, z: 0}, 1, 5)", "Error: invalid filter", kEnded},
        {"world.getSphereCollisions({x: 0, y: 0, z: 0}, 1, null)", "Error: invalid filter", kEnded},
        {"world.rayTest({x: 0, y: 0, z: 0}, {x: 1, y: 0, z: 0}, world)", "Error: invalid filter", kEnded},
        {"world.checkSphereCollision({x: 0, y: 0, z: 0})",
         "Error: expecting 2 arguments. position, radius, filter:optional", kEnded},
        {"world.getSphereCollisions(1, 2, 3, 4)", "Error: expecting 2 arguments. position, radius, filter:optional",
         kEnded},
        {"world.rayTest({})", "Error: expecting 3 arguments. from, to, filter:optional", kEnded},
    });
}
