// A 2D animation on a 3D entity seen from two camera angles: as a billboard
// it turns to face the camera, flat in a 3D sprite it does not.

#include "behaviours/world3d/VxComponentAnimation.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeBool.h"
#include "engine/3d/BillBoard.h"
#include "engine/math/Quaternion.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "support/SolidTextures.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using engine::Vec3;

namespace {

// Shows one white image on a 3D entity and measures its width on the screen from a camera that the
// test moves around it. The measured width tells whether the image turned with the camera.
class BillboardAnimation : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        // Sprite frames and models live in shared singletons, so they are emptied here to keep one
        // test's image out of the next.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        VxModelController::getInstance()->clearAllModels();
        MeshSceneGLTest::TearDown();
    }

    // An entity at the place showing a one-image animation in 3D mode, as a billboard or flat.
    VxComponentAnimation* animated(const Vec3& position, bool billboard)
    {
        auto image = std::static_pointer_cast<VxModelObjectImage>(createVxModelObjectImage());
        attributeOf<VxAttributeSprite>(image, "Image")
            ->setValue(testsupport::solidFrame(folder.path(), 64, 255, 255, 255), true);
        auto frames = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
        frames->setDuration(1.0f);
        frames->addChild(image, true);
        auto component = makeModel<VxModelComponentAnimation>("Flash");
        attributeOf<VxAttributeAnimation>(component, "Animation")->setValue(frames, true);
        attributeOf<VxAttributeBool>(component, "3D Mode")->setValue(true, true);
        attributeOf<VxAttributeBool>(component, "Billboard")->setValue(billboard, true);
        // Both sides are drawn, so a flat image cannot vanish merely because the camera sees its
        // back.
        attributeOf<VxAttributeBool>(component, "2 Sided")->setValue(true, true);
        auto asset = makeModel<VxModelAsset>("Asset");
        asset->addChild(component, true);
        auto model = makeModel<VxModelEntityAsset>("Shown");
        model->setAsset(asset);
        auto* entity = new VxEntityAssetCc(model, nullptr);
        entity->setPosition3D(position);
        scene->addChild(entity);
        // From here on the scene's reference keeps the entity alive, so taking it out of the scene
        // ends the test's hold on it.
        entity->release();
        entity->initEntity();
        entity->startComponents();
        entity->setCameraMask(2, true);
        return entity->components().size() == 1 ? dynamic_cast<VxComponentAnimation*>(entity->components()[0])
                                                : nullptr;
    }

    // The camera `distance` away from the point, turned about the vertical by `degrees`, looking at it.
    void lookFrom(const Vec3& point, float distance, float degrees)
    {
        const float radians = degrees * static_cast<float>(M_PI) / 180.0f;
        // At 0° the camera stands straight in front, along +z. At 60° and distance 400 the offset
        // is about (346, 0, 200), so a point at z = -400 is seen from (346, 0, -200).
        camera->setPosition3D(point + Vec3(std::sin(radians), 0.0f, std::cos(radians)) * distance);
        // Turning by the same angle as the offset keeps the point in the centre, since an unturned
        // camera looks along -z.
        camera->setRotationQuat(engine::Quaternion(Vec3(0.0f, 1.0f, 0.0f), radians));
    }

    // The width in pixels of the non-black run through the middle of the window's middle row.
    int shownWidth()
    {
        render();
        int width = 0;
        for (int x = 0; x < 1136; ++x) {
            // Each column that is not black counts, even if it is not joined to the others, so the
            // image must be the only thing drawn on this row.
            width += pixelNear(x, 320, engine::Color4B(0, 0, 0, 255), 8) ? 0 : 1;
        }
        return width;
    }
};

} // namespace

TEST_F(BillboardAnimation, ABillboardFacesTheCameraFromTwoAnglesAFlatImageDoesNot)
{
    struct Case {
        bool billboard;
        // A flat image turned by 60° shrinks to cos 60° = 0.5 of its width, while a billboard
        // keeps all of it.
        float ratio; // width seen at 60° over width seen head-on
    };
    // With the camera 400 away, this place puts it at the origin for the view from the front.
    const Vec3 place(0, 0, -400);
    for (const Case& c : {Case{true, 1.0f}, Case{false, 0.5f}}) {
        SCOPED_TRACE(c.billboard ? "billboard" : "flat");
        VxComponentAnimation* component = animated(place, c.billboard);
        ASSERT_NE(component, nullptr);
        ASSERT_NE(component->container(), nullptr);
        // The class of the container has to match the mode, so the widths below are measured on
        // the intended kind of node.
        EXPECT_EQ(dynamic_cast<engine::BillBoard*>(component->container()) != nullptr, c.billboard);
        lookFrom(place, 400.0f, 0.0f);
        const int headOn = shownWidth();
        EXPECT_TRUE(seenAs(place, engine::Color4B(255, 255, 255, 255), 8));
        lookFrom(place, 400.0f, 60.0f);
        // Confirms that the turned camera still has the image in the middle of the window; a
        // shifted view would spoil the comparison of widths.
        EXPECT_NEAR(camera->project(place).distance(engine::Vec2(568, 320)), 0.0f, 1.0f);
        const int turned = shownWidth();
        EXPECT_TRUE(seenAs(place, engine::Color4B(255, 255, 255, 255), 8));
        // A minimum width keeps pixel rounding small: one pixel of more than 40 is under 0.025,
        // well inside the tolerance of 0.06.
        EXPECT_GT(headOn, 40);
        EXPECT_NEAR(static_cast<float>(turned) / static_cast<float>(headOn), c.ratio, 0.06f)
            << headOn << " then " << turned;
        // The next case uses the same place, so this image has to go or it would be counted too.
        // The component must not be used after this.
        component->entity()->removeFromParent();
    }
}
