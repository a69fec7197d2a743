/*
 * Drives the entity functions from scripts and compares the printed results and errors with
 * expected text, then looks at the native entity, body or node where the script cannot see the
 * effect. Two fixtures publish scene entities as script globals, one on a plain scene and one on a
 * scene with 2D animations. A row for check holds an expression, its expected text and, where
 * needed, the outcome and statements to run first. Rows share the same entities, so a change made
 * by one row is still there for the next.
 */
#include "script/api/VxJsEntity.h"

#include "ScriptPlacedSceneFixture.h"
#include "components/world3d/VxComponentAnimation.h"
#include "components/world3d/VxComponentPhysics3D.h"
#include "engine/base/Color3B.h"
#include "engine/scene/Node.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "player/world2d/VxPAnimationObject.h"
#include "scene3d/entities/VxEntityAssetCc.h"

#include <LinearMath/btTransform.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

// The scene of the scene functions with `crate` (the first Crate), `ball`
// (Ball, dynamic body) and `other` (the second Crate) as script globals.
class EntityFunctions : public SceneFunctions {
protected:
    // The base has to run first: it builds the scene that the entities are looked up in.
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

    // Looked up in the scene and not released here. After a script removes an entity and the scene
    // drops it, its pointer must not be used again.
    VxEntityCc* crate_ = nullptr;
    VxEntityCc* other_ = nullptr;
    VxEntityCc* ball_ = nullptr;
};

TEST_F(EntityFunctions, TransformIdentityAndComponents)
{
    // Angles need not read back as written: 370 returns as -350 and -720 as 360, which are the
    // same turns. Refusals differ in how they end: a bad argument count stops the script with an
    // error, a value that is not a Mat4 only leaves a message, and a null callback stops it
    // without any text.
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
    // Script units are 50 times larger than scene units: (1, 2, 3) became (50, 100, 150). The two
    // refused setPosition calls after it left the position alone.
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
    // The body belongs to the physics component; the test only looks at it.
    btRigidBody* body =
        dynamic_cast<VxComponentPhysics3D*>(static_cast<VxEntityAssetCc*>(ball_)->physics3DComponent())->rigidBody();
    ASSERT_NE(body, nullptr);
    // Copies, not references: the body's own transform changes under the calls below.
    const btVector3 before = body->getWorldTransform().getOrigin();
    const btQuaternion turnedBefore = body->getWorldTransform().getRotation();
    check({{"ball.setPosition(4, 0, 0)", "undefined"}});
    // No scene update runs between the script call and this line, so the setter itself must have
    // moved the body.
    EXPECT_GT(body->getWorldTransform().getOrigin().distance(before), 0.0f);
    check({{"ball.setRotation(0, 90, 0)", "undefined"}});
    EXPECT_NE(body->getWorldTransform().getRotation(), turnedBefore);
}

TEST_F(EntityFunctions, ChildrenKeepTheirHolesAndCyclesAreRefused)
{
    // An engine node that is no entity, placed among the children before any entity.
    auto* plain = new engine::Node();
    crate_->addChild(plain);
    // Gives up the reference that came with new; the crate keeps the node as its child.
    plain->release();
    // The length counts all three children, but only the two entities are filled in, from index 0.
    // Index 2 therefore stays a hole, which is why 2 in children() is false. The refusals below
    // cover a direct cycle (ball is already under crate) and an entity added to itself.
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

// A refused call that a script repeats every frame: at most a line a
// second, naming the entity and the value, with the count since the line
// before (all the refusals are counted, none is told twice).
TEST_F(EntityFunctions, ARepeatedRefusalIsToldOnceASecondNamingTheEntityAndTheValue)
{
    // The arguments in repeated are refused a thousand times, those in last once after the pause.
    // The text in told must be found in the first logged line.
    struct Case {
        const char* call;
        const char* repeated;
        const char* last;
        const char* told;
    };
    // The numbers are printed in short form, so 2e6 appears in the message as 2e+06.
    const Case cases[] = {
        {"setPosition", "2e6, 0, 0", "0, 0, -3e6",
         "\"Crate 1\": setPosition(2e+06, 0, 0) refused: a coordinate beyond"},
        {"setScale", "1, 1e7, 1", "0, 0, Infinity", "\"Crate 1\": setScale(1, 1e+07, 1) refused: a factor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        std::string logged =
            run(std::string("for (var i = 0; i < 1000; i++) { crate.") + c.call + "(" + c.repeated + "); }");
        // A second after the last line, the next refusal is told.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        // Logs from the loop and from the late call are joined, so that the counts can be added up
        // over both.
        logged += run(std::string("crate.") + c.call + "(" + c.last + ");");
        std::istringstream lines(logged);
        std::vector<std::string> told;
        std::size_t counted = 0;
        // Each line carries its count after its last " (". The bracket that follows the function
        // name has no space before it and is not mistaken for it.
        for (std::string line; std::getline(lines, line);) {
            const std::size_t count = line.rfind(" (");
            ASSERT_NE(count, std::string::npos) << logged;
            // Skips the space and the bracket; strtoul then stops at the first character that is
            // no digit.
            counted += std::strtoul(line.c_str() + count + 2, nullptr, 10);
            told.push_back(line);
        }
        ASSERT_GE(told.size(), 2U) << logged;
        // One line for the first refusal and one after the pause; a third is allowed because a
        // slow loop may run past a full second.
        EXPECT_LE(told.size(), 3U) << logged;
        EXPECT_NE(told.front().find(c.told), std::string::npos) << logged;
        // The last line has to show the values of the last call, not those of the loop.
        EXPECT_NE(told.back().find(std::string(c.call) + "(0, 0, "), std::string::npos) << logged;
        // 1000 from the loop and 1 after the pause: no refusal may be lost or counted twice.
        EXPECT_EQ(counted, 1001U) << logged;
    }
}

TEST_F(EntityFunctions, ARemovedEntityReportsNullReference)
{
    // Removal is deferred: directly after remove() the entity still counts as present.
    check({{"other.remove()", "undefined"}, {"other.isRemoved()", "false"}});
    // The scene update carries out the removal, then clearing the pool lets go of what it still
    // holds. Until both are done the native object may still exist. Anything logged meanwhile is
    // swallowed.
    captureLog([this] {
        scene_->update(0.0f);
        pool_.clear();
    });
    // The script variable outlives the native object. isRemoved still answers, while functions
    // that need the entity fail with an error the script can handle.
    check({
        {"other.isRemoved()", "true"},
        {"other.position()", "Error: null reference", kEnded},
        {"other.name()", "Error: null reference", kEnded},
        {"scene.entities().length", "2"},
    });
}

TEST_F(EntityFunctions, AnEntityWithoutASceneKeepsItsDepthAndHasNoCamera)
{
    auto model = makeModel<VxModelEntityAsset>("Loose 1");
    model->setAsset(makeModel<VxModelAsset>("Loose"));
    // Made by hand and not added to the scene, so this test has to release it at the end.
    auto* loose = new VxEntityAssetCc(model, nullptr);
    define("loose", loose->jsObject());
    check({
        {"loose.globalDepth()", "0", ScriptOutcome::kResult, "loose.setGlobalDepth(5);"},
        {"loose.setGlobalDepth()", "Error: expecting 1 arguments - z", kEnded},
        {"loose.camera()", "null"},
        {"loose.levelName()", "\"\""},
        {"loose.forceInit()", "undefined"},
    });
    // The depth set by the script row above leaves the node's own z order at 0.
    EXPECT_EQ(loose->getGlobalZOrder(), 0.0f);
    captureLog([loose] { loose->release(); });
}

// The placed scene (a flat 2D animation on each Crate) with `crate` (the
// first Crate) under `other` (the second).
class PlacedEntityFunctions : public PlacedSceneFunctions {
protected:
    void SetUp() override
    {
        PlacedSceneFunctions::SetUp();
        // The lookup gives the general entity type; the tests here need the component list of the
        // asset entity.
        crate_ = static_cast<VxEntityAssetCc*>(scene_->findEntities("Crate")[0]);
        // Only published here; the box test itself puts crate under other.
        define("crate", crate_->jsObject());
        define("other", scene_->findEntities("Crate")[1]->jsObject());
    }

    // Gives the node of the first animation component. The result is null if there is no such
    // component, or if that first one has another kind of node; later components are not tried
    // then.
    VxPAnimationObject* crateAnimation() const
    {
        for (VxComponent* component : crate_->components()) {
            if (auto* animation = dynamic_cast<VxComponentAnimation*>(component)) {
                return dynamic_cast<VxPAnimationObject*>(animation->animationNode());
            }
        }
        return nullptr;
    }

    VxEntityAssetCc* crate_ = nullptr;
};

TEST_F(PlacedEntityFunctions, BoxesOfAMovedTurnedScaledEntityUnderAMovedParent)
{
    // The local box x 0..2, y -0.5..0.5, z 0; scaled by 2, turned 90 degrees
    // about y ((x, y, z) -> (z, y, -x)), moved by (2, 0, 0): x 2, y -1..1,
    // z -4..0; under the parent moved by (0, 1, 0): y 0..2.
    const std::string helpers = "var r = v => [v.x, v.y, v.z].map(n => Math.round(n * 1000) / 1000 + 0);"
                                "var box = b => r(b.min).concat(r(b.max));";
    // Sets up the parent and the transform once; the rows below rely on them.
    check({{"crate.parent() === other", "true", ScriptOutcome::kResult,
            "other.addChild(crate); other.setPosition(0, 1, 0); crate.setPosition(2, 0, 0);"
            " crate.setRotation(0, 90, 0); crate.setScale(2, 2, 2);"}});
    // The helper r rounds to three decimals and adds 0, which turns -0 into 0, so the texts
    // compare reliably. For the oriented box, the local centre (1, 0, 0) scales to (2, 0, 0),
    // turns to (0, 0, -2) and moves to (2, 0, -2); the parent adds 1 to y. Its extents are half
    // sizes along its own axes, (1, 0.5, 0) times 2, and so do not change with the turn.
    check({
        {"box(crate.localAABB())", "[0, -0.5, 0, 2, 0.5, 0]", ScriptOutcome::kResult, helpers},
        {"box(crate.transformedAABB())", "[2, -1, -4, 2, 1, 0]", ScriptOutcome::kResult, helpers},
        {"box(crate.worldAABB())", "[2, 0, -4, 2, 2, 0]", ScriptOutcome::kResult, helpers},
        {"[crate.transformedOBB()].map(o => [r(o.center), r(o.extents), r(o.xAxis), r(o.zAxis)])[0]",
         "[[2, 0, -2], [2, 1, 0], [0, 0, -1], [1, 0, 0]]", ScriptOutcome::kResult, helpers},
        {"[crate.worldOBB()].map(o => [r(o.center), r(o.extents)])[0]", "[[2, 1, -2], [2, 1, 0]]",
         ScriptOutcome::kResult, helpers},
        {"box(crate.localAABB(1))", "Error: expecting 0 arguments", kEnded, helpers},
    });
}

TEST_F(PlacedEntityFunctions, ColourAndOpacityReachThe2DAnimations)
{
    VxPAnimationObject* animation = crateAnimation();
    ASSERT_NE(animation, nullptr);
    // The image's sprite shows the colour.
    engine::Node* image = animation->nodeAt(0);
    // Stops the test before front() is called on an empty list.
    ASSERT_TRUE(image != nullptr && !image->getChildren().empty());
    engine::Node* sprite = image->getChildren().front();
    check({{"crate.setColor(10, 20, 30, 51)", "undefined"}});
    // Alpha 51 of 255 is 0.2.
    EXPECT_NEAR(animation->opacity(), 0.2f, 1e-6f);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(10, 20, 30));
    check({{"crate.setColor(40, 50, 60)", "undefined"}});
    // Leaving alpha out means fully opaque; the 0.2 from the call before is not kept.
    EXPECT_NEAR(animation->opacity(), 1.0f, 1e-6f);
    EXPECT_EQ(sprite->getColor(), engine::Color3B(40, 50, 60));
    check({{"crate.setOpacity(0.5)", "undefined"}});
    EXPECT_NEAR(animation->opacity(), 0.5f, 1e-6f);
    // Opacity alone must not disturb the colour.
    EXPECT_EQ(sprite->getColor(), engine::Color3B(40, 50, 60));
}
