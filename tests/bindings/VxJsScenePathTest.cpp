/*
 * Tests the script view of a scene's path: positions along it, anchors, the projection of points
 * and entities, and the behaviour after the scene is gone. The fixture adds a straight section to
 * the scene model, so expected values follow from simple arithmetic: path positions count node
 * units, vectors use physics units, and 50 of the former make one of the latter. Changes to the
 * anchor and removals take effect with the scene's next update, which the tests trigger
 * themselves.
 */
#include "bindings/VxJsScenePath.h"

#include "ScriptSceneFixture.h"
#include "core/attributes/VxAttributeInt.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/screens/VxModelLevelSection.h"
#include "player/screens/VxScreenNavigator.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/path/VxScenePath.h"

// The scene of the scene functions with one level section laid straight
// down -z from the origin, 1000 node units long (20 physics units), its
// scene path as the global `path`, the first Crate as `crate` and the
// second as `other`.
class ScenePathFunctions : public SceneFunctions {
protected:
    // The section has to be part of the model before the scene is built, so extendModel() adds it
    // and this code checks that exactly one section arrived.
    void SetUp() override
    {
        SceneFunctions::SetUp();
        ASSERT_NE(scene_->scenePath(), nullptr);
        ASSERT_EQ(scene_->scenePath()->sections().size(), 1u);
        define("crate", scene_->findEntities("Crate")[0]->jsObject());
        define("other", scene_->findEntities("Crate")[1]->jsObject());
        // Speed 0 keeps the scene from moving along the path by itself. The last string is script
        // that runs besides the expression, and storing the path in a global lets later rows use
        // it.
        check({{"scene.setSpeed(0)", "undefined", ScriptOutcome::kResult, "globalThis.path = scene.path();"}});
    }

    void TearDown() override
    {
        // The scene goes first, then the section its model used. The model controller and the
        // navigator are shared instances that outlive the test, so what was left in them is
        // cleared for the tests that follow.
        SceneFunctions::TearDown();
        VxModelController::getInstance()->removeModel(section_);
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
    }

    void extendModel(VxModelScene& scene) override
    {
        section_ = addNewModel<VxModelLevelSection>("Straight 67");
        scene.addChild(section_, true);
        // In physics units: the length of 20 times 50 gives the 1000 node units of the path.
        const float zs[] = {0.0f, -10.0f, -20.0f};
        for (int i = 0; i < 3; ++i) {
            auto border = makeModel<VxModelLevelBorder>("Straight border " + std::to_string(i));
            border->setPosition(engine::Vec3(0.0f, 0.0f, zs[i]));
            // The first border gets type 0, the last type 1 and the one between them type 2.
            static_cast<VxAttributeInt*>(border->attribute("Border Type"))
                ->setValue(i == 0 ? 0 : (i == 2 ? 1 : 2), true);
            static_cast<VxAttributeInt*>(border->attribute("Border Index"))->setValue(i, true);
            section_->addChild(border, true);
        }
    }

    std::shared_ptr<VxModelLevelSection> section_;
};

// Position 10 lies at z = -10 / 50 = -0.2, while 5000 is past the end at 1000 and gives the
// origin. Each call of scene.path() makes a new wrapper, so two of them are not identical. The
// properties of an anchor can't be deleted.
TEST_F(ScenePathFunctions, PositionsAnchorsSizeAndTangent)
{
    check({
        {"path.pathPosition()", "250", ScriptOutcome::kResult,
         "path.setAutoPositionUpdate(false); path.setPathPosition(250);"},
        {"scene.path() === scene.path()", "false"},
        {"path.pathPosition(1)", "Error: expecting 0 arguments", kEnded},
        {"path.setPathPosition()", "Error: expecting 1 argument", kEnded},
        {"path.setAutoPositionUpdate()", "Error: expecting 1 arguments", kEnded},
        {"path.pathSize()", "JSVec2{x: 1, y: 1}"},
        {"path.pathSize(1)", "Error: expecting 0 arguments", kEnded},
        {"path.pathTangent()", "JSVec3{x: 0, y: 0, z: -1}"},
        {"path.anchorAtPosition(10)", "Object{position: JSVec3{x: 0, y: 0, z: -0.2}, rotation: Quaternion{}}"},
        {"[a.position instanceof JSVec3, a.rotation instanceof Quaternion, delete a.position, Object.keys(a)]",
         "[true, true, false, [\"position\", \"rotation\"]]", ScriptOutcome::kResult,
         "var a = path.anchorAtPosition(500);"},
        {"path.anchorAtPosition(5000).position", "JSVec3{x: 0, y: 0, z: 0}"},
        {"path.anchorAtPosition()", "Error: expecting 1 arguments, float position", kEnded},
        {"path.anchorRotationQuat() instanceof Quaternion", "true"},
        {"path.anchorPosition(1)", "Error: expecting 0 arguments", kEnded},
        {"path.pathPosition.call(scene)", "TypeError: ScenePath.prototype.pathPosition called on incompatible Scene",
         kEnded},
    });
    // The scene's next step moves the anchor to the position set.
    captureLog([this] { scene_->update(0.0f); });
    // The position 250 set by the first row of the table gives z = -250 / 50 = -5.
    check({{"path.anchorPosition()", "JSVec3{x: 0, y: 0, z: -5}"}});
}

// The result depends on how far along the path the point lies: the crate at z = -6 gives 6 * 50 =
// 300 despite its height of 1, and {x: 3, z: -4} gives 200 although it is off to the side and has
// no y.
TEST_F(ScenePathFunctions, PositionOnPathOfAnEntityAPointAndAGoneEntity)
{
    // null and undefined end the script without a message, but a number or a string is reported as
    // a wrong argument.
    check({
        {"path.positionOnPath(crate)", "300", ScriptOutcome::kResult, "crate.setPosition(0, 1, -6);"},
        {"path.positionOnPath(new JSVec3(0, 0, -4))", "200"},
        {"path.positionOnPath({x: 3, z: -4})", "200"},
        {"path.positionOnPath(path.anchorAtPosition(700).position)", "700"},
        {"path.positionOnPath(null)", "", kEndedSilent},
        {"path.positionOnPath(undefined)", "", kEndedSilent},
        {"path.positionOnPath(5)", "Error: argument 1 is not an Entity or a vector", kEnded},
        {"path.positionOnPath('crate')", "Error: argument 1 is not an Entity or a vector", kEnded},
        {"path.positionOnPath()", "Error: expecting 1 arguments - Entity or Vec3", kEnded},
        {"other.remove()", "undefined"},
    });
    // The update carries out the removal asked for by the script, and clearing the pool drops the
    // references it still held. The kept script object then counts as a gone entity and ends the
    // script as silently as null does.
    captureLog([this] {
        scene_->update(0.0f);
        pool_.clear();
    });
    check({{"path.positionOnPath(other)", "", kEndedSilent}});
}

TEST_F(ScenePathFunctions, AKeptPathGivesZerosWithoutALineAfterTheSceneIsReplaced)
{
    // Removing the scene from its parent and clearing the pool lets go of it, while the global
    // `path` survives in script.
    captureLog([this] {
        top_->removeAllChildren();
        pool_.clear();
    });
    // Cleared so that nothing uses the pointer to the scene that is gone.
    scene_ = nullptr;
    // With no path left, null gives 0 instead of ending the script, so the path is looked up
    // before the argument is judged. The argument count comes earlier still: pathTangent(1) fails
    // even now.
    check({
        {"path.pathPosition()", "0"},
        {"path.setPathPosition(5)", "undefined"},
        {"path.pathSize()", "JSVec2{x: 0, y: 0}"},
        {"path.positionOnPath(crate)", "0"},
        {"path.positionOnPath(null)", "0"},
        {"path.anchorPosition()", "JSVec3{x: 0, y: 0, z: 0}"},
        {"(function (q) { return [q.x, q.y, q.z, q.w]; })(path.anchorRotationQuat())", "[0, 0, 0, 1]"},
        {"path.anchorAtPosition(10)", "undefined"},
        {"path.setAutoPositionUpdate(true)", "undefined"},
        {"path.pathTangent()", "JSVec3{x: 0, y: 0, z: 0}"},
        {"path.pathTangent(1)", "Error: expecting 0 arguments", kEnded},
    });
}
