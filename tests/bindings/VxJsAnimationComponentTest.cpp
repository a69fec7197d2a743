/*
 * Runs rows of script against a 2D animation component and compares each printed result or error
 * with the expected text. The fixture publishes a crate, one component and two model wrappers as
 * script globals, so rows and later checks act on the same objects and values carry over from one
 * row to the next. After the script rows, the tests read the native component to see that the
 * values arrived there. The last test deletes the component and uses its script object afterwards.
 */
#include "bindings/VxJsAnimationComponent.h"

#include "ScriptSceneFixture.h"
#include "behaviours/world3d/VxComponentAnimation.h"
#include "bindings/VxJsModelWrapper.h"
#include "bindings/VxJsWrapper.h"
#include "core/attributes/VxAttributeBool.h"
#include "models/resources/VxModelAnimation.h"
#include "scene3d/entities/VxEntityAssetCc.h"

// The scene of the scene functions; `crate` as a script global and `a` a 2D
// animation component it made (no frames: no player) in each row; the
// global `walk` wraps the animation model "Walk", and `mesh` is a Mesh Model.
class AnimationComponentFunctions : public SceneFunctions {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the crate is looked up in the scene it leaves in
        // scene_.
        SceneFunctions::SetUp();
        crate_ = static_cast<VxEntityAssetCc*>(scene_->findEntities("Crate")[0]);
        define("crate", crate_->jsObject());
        walk_ = makeModel<VxModelAnimation>("Walk");
        // Wrapping a model creates a script object, and the engine needs an entered realm for
        // that.
        JSAutoRealm realm(cx(), host()->global());
        define("walk", VxJsWrapper::wrapModel(cx(), VxJsModelWrapper::animationModelClass(), walk_));
        // The same model as `walk` under another wrapper class. The native object would fit, so
        // the refusal of `mesh` in the rows below rests on the wrapper's class alone.
        define("mesh", VxJsWrapper::wrapModel(cx(), VxJsModelWrapper::meshModelClass(), walk_));
        check({{"(globalThis.a = crate.createComponent('Animation', 'Waving'), a instanceof AnimationComponent)",
                "true"}});
        animation_ = dynamic_cast<VxComponentAnimation*>(crate_->component("Waving"));
        // A fatal failure here keeps the test body from running with a null animation_.
        ASSERT_NE(animation_, nullptr);
    }

    VxEntityAssetCc* crate_ = nullptr;
    VxComponentAnimation* animation_ = nullptr;
    std::shared_ptr<VxModelAnimation> walk_;
};

TEST_F(AnimationComponentFunctions, StoredValuesModesAndTheirMessages)
{
    constexpr ScriptOutcome kResult = ScriptOutcome::kResult;
    // The order matters: setAnimation(walk) replaces the null that the row before it reads. Colour
    // channels are cut to whole numbers and wrap at 256, so 10.7, 300 and -1 become 10, 300 - 256
    // = 44 and 255, with alpha 255 when left out. A lone number that is no vector gives zeros, as
    // setScale(5) and setRotation(7) show, while the z of a scale reads 1 whatever was passed.
    check({
        {"(a.setScale(2, 3, 4), a.scale())", "JSVec3{x: 2, y: 3, z: 1}"},
        {"(a.setScale({x: 5, y: 6, z: 7}), a.scale())", "JSVec3{x: 5, y: 6, z: 1}"},
        {"(a.setScale(5), a.scale())", "JSVec3{x: 0, y: 0, z: 1}"},
        {"(a.setDepth(2.9), a.depth())", "2"},
        {"(a.setPosition(1, 2, 3), a.position())", "JSVec3{x: 1, y: 2, z: 3}"},
        {"(a.setPosition({x: 4}), a.position())", "JSVec3{x: 4, y: 0, z: 0}"},
        {"(a.setRotation(7), a.rotation())", "JSVec3{x: 0, y: 0, z: 0}"},
        {"(a.setColor(10.7, 300, -1), a.color())", "Object{r: 10, g: 44, b: 255, a: 255}"},
        {"[a.is3DMode(), a.isBillboardMode()]", "[false, false]", kResult,
         "a.setBillboardMode(true); a.set3DMode(false);"},
        {"(a.set3DMode(true), a.isBillboardMode())", "true"},
        {"[a.isVisible(), a.setVisible(true), a.isVisible()]", "[false, undefined, false]"},
        {"a.localAABB().min.x > a.localAABB().max.x", "true"},
        {"a.animation()", "null"},
        {"(a.setAnimation(walk), a.animation() instanceof AnimationModel)", "true"},
        {"a.setAnimation(mesh)", "Error: argument 1 is not an AnimationModel", kEnded},
        {"a.setAnimation()", "Error: expecting 1 arguments - animmation", kEnded},
        {"a.setPosition(1, 2)", "Error: expecting 1 or 3 arguments - Vec3 or x,y,z", kEnded},
        {"a.setRotation()", "Error: expecting 1 or 3 arguments - Vec3 or x,y,z", kEnded},
        {"a.setScale()", "Error: expecting 1, 2, or 3 arguments - Vec2/Vec3, x,y, or x,y,z", kEnded},
        {"a.setColor(1)", "Error: expecting 3 or 4 arguments, RGB[A]", kEnded},
        {"a.setDepth()", "Error: expecting 1 - depth", kEnded},
        {"a.set3DMode()", "Error: expecting 1 arguments - bool", kEnded},
        {"a.setBillboardMode(1, 2)", "Error: expecting 1 arguments - bool", kEnded},
        {"a.setVisible()", "Error: expecting 1 arguments - bool", kEnded},
        {"a.depth(1)", "Error: expecting 0 arguments", kEnded},
        {"a.worldOBB(1)", "Error: expecting 0 arguments", kEnded},
        {"a.setGlobalDepth()", "Error: expecting 1 arguments - z", kEnded},
        {"(a.setGlobalDepth(5), a.globalDepth())", "0"},
    });
    EXPECT_EQ(animation_->animationModel(), walk_);
    // The 2 is what setDepth(2.9) left; the later setDepth() without an argument ended in an error
    // and changed nothing.
    EXPECT_EQ(animation_->depthOrder(), 2);
    // In the table setGlobalDepth(5) read back as 0. With these two attributes on, the same call
    // reads back as 5.
    static_cast<VxAttributeBool*>(model_->attribute("Essential Mode"))->setValue(true, true);
    static_cast<VxAttributeBool*>(model_->attribute("2D Mode"))->setValue(true, true);
    check({{"(a.setGlobalDepth(5), a.globalDepth())", "5"}});
}

TEST_F(AnimationComponentFunctions, AfterDeletionOnlyIsRemovedAnswers)
{
    // Removal is deferred: right after removeComponent the object still answers false to
    // isRemoved().
    check({{"(globalThis.gone = a, crate.removeComponent(a), a.isRemoved())", "false"}});
    // The native component goes away with the scene's next update and the clearing of the pool.
    // Without both steps the rows below could still find it.
    captureLog([this] {
        scene_->update(0.0f);
        pool_.clear();
    });
    // isRemoved() still checks its argument count. The other methods report the null reference
    // even though their arguments are valid.
    check({
        {"gone.isRemoved()", "true"},
        {"gone.isRemoved(1)", "Error: expecting 0 arguments", kEnded},
        {"gone.scale()", "Error: null reference", kEnded},
        {"gone.setDepth(1)", "Error: null reference", kEnded},
        {"gone.setAnimation(walk)", "Error: null reference", kEnded},
        {"gone.globalDepth()", "Error: null reference", kEnded},
        {"gone.setGlobalDepth(1)", "Error: null reference", kEnded},
    });
}
