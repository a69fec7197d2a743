/*
 * Drives the script class for 3D physics components through tables of calls, checking results and
 * error texts, and then reads the native component and its Bullet body to confirm what the scripts
 * did. The rows work on the component of the first Ball, so a setting made in one row is still
 * there in later ones. Two tests leave the plain pattern: one removes the entity and uses the
 * script object left behind, the other searches the log for refused shape settings.
 */
#include "bindings/VxJsComponentPhysics3D.h"

#include "ScriptSceneFixture.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "core/VxLog.h"
#include "scene3d/entities/VxEntityAssetCc.h"

#include <btBulletDynamicsCommon.h>

// The scene of the scene functions; `ball` (dynamic body) and `crate` (no
// physics component) as script globals, `p` the ball's physics in each row.
class Physics3DFunctions : public SceneFunctions {
protected:
    void SetUp() override
    {
        SceneFunctions::SetUp();
        ball_ = static_cast<VxEntityAssetCc*>(scene_->findEntities("Ball")[0]);
        define("ball", ball_->jsObject());
        define("crate", scene_->findEntities("Crate")[0]->jsObject());
    }

    // Puts the declaration of p in front of each row's own setup, which may therefore use p
    // already. The rows are a copy, so the caller's table is not touched.
    void checkPhysics(std::vector<Row> rows)
    {
        for (Row& row : rows) {
            row.setup = "var p = ball.physics(); " + row.setup;
        }
        check(rows);
    }

    // Looks the component up on each call and gives null if the entity has none of this type.
    VxComponentPhysics3D* physics() const { return dynamic_cast<VxComponentPhysics3D*>(ball_->physics3DComponent()); }

    VxEntityAssetCc* ball_ = nullptr;
};

TEST_F(Physics3DFunctions, TypesFactorsShapesAndContacts)
{
    constexpr ScriptOutcome kResult = ScriptOutcome::kResult;
    // Type names are case sensitive: 'kdynamic' ends the script with an error where 'kDynamic' is
    // taken.
    checkPhysics({
        {"p.type()", "\"kNone\"", kResult, "p.setType('kNo');"},
        {"p.setType('kdynamic')", "Error: uknown type", kEnded},
        {"p.type()", "\"kDynamic\"", kResult, "p.setType('kDynamic');"},
        {"p.setType()", "Error: expecting 1 argument - string", kEnded},
        {"p.angularFactor()", "JSVec3{x: 1, y: 1, z: 1}", kResult, "p.setAngularFactor(0, 0, 0);"},
        {"p.disableDeactivation(false)", "undefined", kResult, "p.disableDeactivation(true);"},
    });
    ASSERT_NE(physics()->rigidBody(), nullptr);
    // The last row passes true in its setup and then false in the call itself, and the body must
    // still never fall asleep: a later false does not take the setting back.
    EXPECT_EQ(physics()->rigidBody()->getActivationState(), DISABLE_DEACTIVATION);
    // With no argument collisionData() gives a list, empty here, but for one entity without
    // contact it gives null. A negative mass reads back as 0, and an unknown asset name as
    // "kNone".
    checkPhysics({
        {"p.collisionData()", "[]"},
        {"p.collisionData(crate)", "null"},
        {"p.hasCollision(crate)", "false"},
        {"p.hasCollision(5)", "Error: argument 1 is not an Entity", kEnded},
        {"p.mass()", "0", kResult, "p.setMass(-3);"},
        {"p.setLinearVelocity(NaN, 0, 0)", "Error: argument 1 is not a finite number", kEnded},
        {"p.setLinearVelocity(1)", "Error: expecting 3 arguments - x,y,z velocity", kEnded},
        {"p.shapePosition()", "JSVec3{x: 0, y: 0, z: 0}", kResult, "p.setShapePosition(5);"},
        {"p.shapeScale()", "JSVec3{x: 2, y: 2, z: 2}", kResult, "p.setShapeScale({x: 2, y: 2, z: 2});"},
        {"p.setShapeScale(1, 2)", "Error: expecting 1 or 3 arguments - Vec3 or x,y,z", kEnded},
        {"p.shapeType()", "\"kSphereShape\"", kResult, "p.setShapeType('kSphereShape');"},
        {"p.affectedAsset()", "\"kCoin\"", kResult, "p.setAffectedAsset('kCoin');"},
        {"p.affectedAsset()", "\"kNone\"", kResult, "p.setAffectedAsset('whatever');"},
        {"p.setAffectedAsset(null)", "Error: asset cannot be null", kEnded},
        {"p.parentEntity() === ball", "true"},
        {"p.mesh()", "null"},
        {"p.restitution()", "0.5", kResult, "p.setRestitution(0.5);"},
    });
    EXPECT_EQ(physics()->shapeSettings().kind, "kSphereShape");
}

TEST_F(Physics3DFunctions, AKinematicBodyStaysKinematicAcrossSetActive)
{
    // The setup runs in this order before the type is read: neither switching the component off
    // nor setDynamic(true) may turn a kinematic body into a dynamic one.
    checkPhysics({{"p.type()", "\"kKinematic\"", ScriptOutcome::kResult,
                   "p.setType('kKinematic'); p.setActive(false); p.setDynamic(true);"}});
    ASSERT_NE(physics()->rigidBody(), nullptr);
    EXPECT_TRUE(physics()->rigidBody()->isKinematicObject());
}

TEST_F(Physics3DFunctions, TheComponentOfARemovedEntityReportsNullReference)
{
    // The setup stores the component in a global before the row removes the ball, so the script
    // object can still be reached afterwards.
    check({{"ball.remove()", "undefined", ScriptOutcome::kResult, "globalThis.gone = ball.physics();"}});
    captureLog([this] {
        scene_->update(0.0f);
        pool_.clear();
    });
    // Uses check, because checkPhysics would first call physics() on the removed ball.
    check({{"gone.type()", "Error: null reference", kEnded}, {"ball.isRemoved()", "true"}});
}

TEST_F(Physics3DFunctions, ShapeSettingsBeyondThePhysicsBoundsAreRefusedWithOneLine)
{
    // For scale and position an accepted call comes before the refused ones, so the rows below can
    // tell a kept value from a default one.
    const std::string log =
        run("var p = ball.physics();\n"
            "p.setShapeScale(2, 2, 2); p.setShapeScale(1e38, 1e38, 1e38); p.setShapeScale(1e7, 1, 1);\n"
            "p.setShapePosition(1, 0, 0); p.setShapePosition({x: 0, y: -2e6, z: 0});\n"
            "p.setShapeRotation(0, 1e30, 0);\n");
    // The last row shows that 1e6 is still accepted, while 1e7 was refused above.
    checkPhysics({
        {"p.shapeScale()", "JSVec3{x: 2, y: 2, z: 2}"},
        {"p.shapePosition()", "JSVec3{x: 1, y: 0, z: 0}"},
        {"p.shapeRotation().y", "0"},
        {"p.shapeScale()", "JSVec3{x: 1000000, y: 1, z: 1}", ScriptOutcome::kResult, "p.setShapeScale(1e6, 1, 1);"},
    });
    const std::string prefix = "[VxPhysicsGuard3D] VxModelComponentPhysics3D " +
                               std::to_string(physics()->model()->id()) + " \"" + physics()->model()->name() + "\": ";
    // setShapeScale was refused twice in the script, yet its line may appear once.
    for (const char* call : {"setShapeScale", "setShapePosition", "setShapeRotation"}) {
        const std::string line = prefix + call + " refused: a number that is not finite or beyond the physics bounds";
        EXPECT_NE(log.find(line), std::string::npos) << call << "\n" << log;
        // First and last match at the same place mean a single line. Both searches also agree when
        // nothing is found, which is why the check above is needed.
        EXPECT_EQ(log.find(line), log.rfind(line)) << call << " logged more than once";
    }
}
