#include "script/api/VxJsEntity.h"

#include "ScriptSceneFixture.h"
#include "components/world3d/VxComponentPhysics3D.h"
#include "engine/scene/Node.h"
#include "scene3d/entities/VxEntityAssetCc.h"

#include <LinearMath/btTransform.h>
#include <btBulletDynamicsCommon.h>

// The scene of the scene functions with `crate` (the first Crate), `ball`
// (Ball, dynamic body) and `other` (the second Crate) as script globals.
class EntityFunctions : public SceneFunctions {
protected:
    void SetUp() override
    {
        SceneFunctions::SetUp();
        crate_ = scene_->findEntities("Crate")[0];
        other_ = scene_->findEntities("Crate")[1];
        ball_ = scene_->findEntities("Ball")[0];
        define("crate", crate_->jsObject());
        define("other", other_->jsObject());
        define("ball", ball_->jsObject());
    }

    VxEntityCc* crate_ = nullptr;
    VxEntityCc* other_ = nullptr;
    VxEntityCc* ball_ = nullptr;
};

TEST_F(EntityFunctions, TransformIdentityAndComponents)
{
    check({
        {"crate.position()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult, "crate.setPosition(1, 2, 3);"},
        {"crate.rotation()", "JSVec3{x: -350, y: 0, z: 360}", ScriptOutcome::kResult,
         "crate.setRotation(370, 0, -720);"},
        {"crate.scale()", "JSVec3{x: 1, y: 2, z: 3}", ScriptOutcome::kResult, "crate.setScale(1, 2, 3);"},
        {"crate.setPosition(NaN, 0, 0)", "Error: argument 1 is not a finite number", kEnded},
        {"crate.setPosition(1)", "Error: expecting 3 arguments - x,y,z position", kEnded},
        {"crate.setAdditionalTransform(5)", "input is not Mat4", kWentOn},
        {"crate.transform() instanceof Mat4 && crate.rotationQuat() instanceof Quaternion", "true"},
        {"crate.name()", "\"Crate\""},
        {"crate.name(1)", "Error: expecting 0 arguments", kEnded},
        {"crate.isCharacter()", "false"},
        {"crate.component('Nothing')", "null"},
        {"crate.component()", "Error: expecting 1 arguments. name of a componnet", kEnded},
        {"crate.createComponent('Nope', 'N')", "null"},
        {"ball.physics()", "ComponentPhysics3D{}"},
        {"ball.physics() !== null", "true", ScriptOutcome::kResult, "ball.removeComponent(ball.physics());"},
        {"ball.removeComponent({})", "Error: null reference", kEnded},
        {"ball.components().length", "1"},
        {"crate.physics()", "null"},
        {"crate.isVisible()", "false", ScriptOutcome::kResult, "crate.setVisible(false);"},
        {"crate.camera()", "null"},
        {"crate.color()", "Object{r: 255, g: 255, b: 255}"},
        {"crate.setColor(1, 2)", "Error: expecting 3 (4) arguments - r,g,b (alpha optional)", kEnded},
        {"crate.setColor(1, 2, 3, 4)", "undefined"},
        {"crate.setTexture()", "Error: expecting 3 arguments - name of the texture", kEnded},
        {"crate.globalDepth()", "0", ScriptOutcome::kResult, "crate.setGlobalDepth(5);"},
        {"crate.levelName()", "\"\""},
        {"crate.component('M') === crate.createComponent('3D Model', 'M')", "false"},
        {"crate.component('M') instanceof Model3D", "true"},
        {"crate.parent()", "null"},
        {"crate.addRemoveCallback(null)", "", kEndedSilent},
    });
    EXPECT_EQ(crate_->getPosition3D(), engine::Vec3(50, 100, 150));
}

TEST_F(EntityFunctions, AQuaternionThatCannotBeReadWarnsThenFails)
{
    ASSERT_TRUE(host()->evaluate(kScriptShowFunction));
    EXPECT_EQ(runLoneComponent("function update() {\n\ncrate.setRotationQuat({x: NaN, y: 0, z: 0, w: 1});\n"
                               "log('went on');\n}"),
              scriptErrorLine(3, "[Quaternion] Error parsing arguments") + "\n" +
                  scriptErrorLine(3, "Error: parsing arguments error") + "\n");
}

TEST_F(EntityFunctions, ADynamicBodyFollowsTheNodeAtOnce)
{
    btRigidBody* body =
        dynamic_cast<VxComponentPhysics3D*>(static_cast<VxEntityAssetCc*>(ball_)->physics3DComponent())->rigidBody();
    ASSERT_NE(body, nullptr);
    const btVector3 before = body->getWorldTransform().getOrigin();
    const btQuaternion turnedBefore = body->getWorldTransform().getRotation();
    check({{"ball.setPosition(4, 0, 0)", "undefined"}});
    EXPECT_GT(body->getWorldTransform().getOrigin().distance(before), 0.0f);
    check({{"ball.setRotation(0, 90, 0)", "undefined"}});
    EXPECT_NE(body->getWorldTransform().getRotation(), turnedBefore);
}

TEST_F(EntityFunctions, ChildrenKeepTheirHolesAndCyclesAreRefused)
{
    auto* plain = new engine::Node();
    crate_->addChild(plain);
    plain->release();
    check({
        {"[crate.children().length, 2 in crate.children(), crate.children()[0] === ball]", "[3, false, true]",
         ScriptOutcome::kResult, "crate.addChild(ball); crate.addChild(other);"},
        {"ball.parent() === crate", "true"},
        {"ball.addChild(crate)", "Error: cannot add an entity to itself or to one of its children", kEnded},
        {"crate.addChild(crate)", "Error: cannot add an entity to itself or to one of its children", kEnded},
        {"crate.addChild(null)", "", kEndedSilent},
        {"crate.linkedEntities()", "[]"},
    });
}

TEST_F(EntityFunctions, ARemovedEntityReportsNullReference)
{
    check({{"other.remove()", "undefined"}, {"other.isRemoved()", "false"}});
    captureLog([this] {
        scene_->update(0.0f);
        pool_.clear();
    });
    check({
        {"other.isRemoved()", "true"},
        {"other.position()", "Error: null reference", kEnded},
        {"other.name()", "Error: null reference", kEnded},
        {"scene.entities().length", "2"},
    });
}
