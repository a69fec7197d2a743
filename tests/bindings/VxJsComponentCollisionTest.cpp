/*
 * Drives the script class ComponentCollision through tables of calls and compares each result or
 * error text with the expected one. The tables run against a sensor named 'S' that script code
 * creates on the first Crate, and C++ then looks up the same component to check its settings or
 * feed it an overlap. Sensor state carries over from row to row, so the order of rows matters.
 */
#include "bindings/VxJsComponentCollision.h"

#include "ScriptSceneFixture.h"
#include "behaviours/world3d/VxComponentCollision.h"
#include "models/entities/VxModelLevelPath.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/path/VxEntityLevelPathCc.h"
#include "scene3d/physics/VxBodyOwner.h"

// A sensor made on the first Crate, `s` in each row.
class CollisionFunctions : public SceneFunctions {
protected:
    void SetUp() override
    {
        SceneFunctions::SetUp();
        crate_ = static_cast<VxEntityAssetCc*>(scene_->findEntities("Crate")[0]);
        define("crate", crate_->jsObject());
    }

    // Takes the rows by value because it rewrites their setup. The first row run creates S and
    // later ones find it again through component('S').
    void checkSensor(std::vector<Row> rows)
    {
        for (Row& row : rows) {
            row.setup = "var s = crate.component('S') || crate.createComponent('If Collide', 'S'); " + row.setup;
        }
        check(rows);
    }

    VxEntityAssetCc* crate_ = nullptr;
};

TEST_F(CollisionFunctions, ShapesAffectedAssetsAndTheEnteredEntity)
{
    constexpr ScriptOutcome kResult = ScriptOutcome::kResult;
    // A lone number is no position: setShapePosition(5) leaves 0, 0, 0, while three numbers or a
    // Vec3 object are taken.
    checkSensor({
        {"s instanceof ComponentCollision", "true"},
        {"s.collisionEntity()", "null"},
        {"s.collisionObject(1)", "Error: expecting 0 arguments", kEnded},
        {"s.shapePosition()", "JSVec3{x: 0, y: 0, z: 0}", kResult, "s.setShapePosition(5);"},
        {"s.shapePosition()", "JSVec3{x: 1, y: 2, z: 3}", kResult, "s.setShapePosition(1, 2, 3);"},
        {"Math.round(s.shapeRotation().y)", "90", kResult, "s.setShapeRotation(0, 90, 0);"},
        {"s.shapeScale()", "JSVec3{x: 2, y: 2, z: 2}", kResult, "s.setShapeScale({x: 2, y: 2, z: 2});"},
        {"s.setShapeScale(1, 2)", "Error: expecting 1 or 3 arguments - Vec3 or x,y,z", kEnded},
        {"s.shapeType()", "\"kCubeShape\"", kResult, "s.setShapeType('kCubeShape');"},
        {"s.affectedAsset()", "\"kCoin\"", kResult, "s.setAffectedAsset('kCoin');"},
        {"s.affectedAsset()", "\"kNone\"", kResult, "s.setAffectedAsset('whatever');"},
        {"s.setAffectedAsset(null)", "Error: asset cannot be null", kEnded},
        {"s.setAffectedAsset({})", "Error: argument 1 is not an Asset Model", kEnded},
        {"s.parentEntity() === crate", "true"},
        {"s.mesh()", "null"},
        {"s.isRemoved()", "false"},
        {"s.setActive()", "Error: expecting 1 argument - boolean", kEnded},
        {"s.rebuildShape()", "undefined"},
    });
    auto* sensor = dynamic_cast<VxComponentCollision*>(crate_->component("S"));
    ASSERT_NE(sensor, nullptr);
    // No later row moves the shape, so the 1, 2, 3 set by script must still stand in the native
    // settings.
    EXPECT_EQ(sensor->shapeSettings().position, engine::Vec3(1, 2, 3));
}

TEST_F(CollisionFunctions, ALevelPathEnteredReadsAsTheScenePath)
{
    // Also creates S, which the lookup below needs.
    checkSensor({{"s.collisionObject()", "null"}});
    auto* sensor = dynamic_cast<VxComponentCollision*>(crate_->component("S"));
    ASSERT_NE(sensor, nullptr);
    captureLog([this, sensor] {
        auto* track = new VxEntityLevelPathCc(makeModel<VxModelLevelPath>("Track"), scene_);
        scene_->addChild(track);
        track->release();
        // The owner lives only inside this lambda, while the rows below read the entered entity
        // after it is gone.
        VxBodyOwner owner;
        owner.entity = track;
        sensor->onOverlap(&owner);
    });
    checkSensor({
        {"[s.collisionObject() instanceof ScenePath, s.collisionEntity() instanceof ScenePath]", "[true, true]"},
        {"s.collisionObject().pathPosition() === scene.path().pathPosition()", "true"},
    });
}

TEST_F(CollisionFunctions, ARemovedSensorReportsNullReference)
{
    checkSensor({{"crate.removeComponent(s)", "undefined", ScriptOutcome::kResult, "globalThis.gone = s;"}});
    captureLog([this] {
        scene_->update(0.0f);
        pool_.clear();
    });
    // Uses check, since the setup of checkSensor would create a new S.
    check({{"gone.isRemoved()", "true"}, {"gone.shapeType()", "Error: null reference", kEnded}});
}
