// A scene with every kind of the endless path (laid sections, level path
// entities and their shapes with bodies), a ground and label entities,
// opened, played, drawn and closed again and again: nothing of a closed scene
// stays in the physics world or is touched after it goes (run it under
// valgrind to see memory errors and leaks).

#include "scene3d/VxScreenScene3D.h"

#include "LabelFontGLTest.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/scene/Scene.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/entities/VxEntityGroundCc.h"
#include "scene3d/entities/VxEntityLabelCc.h"
#include "scene3d/path/VxEntityLevelPathCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class VxScreenScene3DLevelKindsGLTest : public LabelFontGLTest {
protected:
    // A scene whose sections (two, laid one after another) each hold a tube
    // with a body and a label on it, beside a ground, a label and a camera.
    std::shared_ptr<VxModelScene> sceneModel()
    {
        auto model = makeModel<VxModelScene>("Level kinds");
        for (int s = 0; s < 2; ++s) {
            auto section = addNewModel<VxModelLevelSection>("Section " + std::to_string(s));
            model->addChild(section, true);
            for (int i = 0; i < 3; ++i) {
                auto border = makeModel<VxModelLevelBorder>("Border " + std::to_string(i));
                section->addChild(border, true);
                border->setPosition(engine::Vec3(static_cast<float>(i), 0.0f, -10.0f * static_cast<float>(i)));
                static_cast<VxAttributeInt*>(border->attribute("Border Type"))
                    ->setValue(i == 0 ? 0 : (i == 2 ? 1 : 2), true);
                static_cast<VxAttributeInt*>(border->attribute("Border Index"))->setValue(i, true);
                static_cast<VxAttributeStringList*>(border->attribute("Draw Shape"))->setValue("kCubeInside", true);
            }
            auto path = makeModel<VxModelLevelPath>("Path");
            static_cast<VxAttributeBool*>(path->attribute("Physics"))->setValue(true, true);
            section->addChild(path, true);
            path->addChild(labelModel("On the path", "kScoreVector", 0.2f), true);
        }
        auto ground = makeModel<VxModelEntityGround>("Ground");
        static_cast<VxAttributeFloat*>(ground->attribute("Width"))->setValue(20.0f, true);
        static_cast<VxAttributeFloat*>(ground->attribute("Length"))->setValue(20.0f, true);
        model->addChild(ground, true);
        model->addChild(labelModel("Score", "kScoreVector", 0.2f), true);
        auto camera = makeModel<VxModelCamera>("Camera");
        static_cast<VxAttributeStringList*>(camera->attribute("Projection"))->setValue("kPerspective", true);
        camera->setPosition(engine::Vec3(0.0f, 5.0f, 10.0f));
        model->addChild(camera, true);
        return model;
    }

    // The number of objects a ray down through the middle of the first section meets.
    static int hitsDown(VxDiscreteDynamicsWorld* world)
    {
        struct Counter : btCollisionWorld::RayResultCallback {
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override
            {
                ++hits;
                return result.m_hitFraction;
            }
            int hits = 0;
        } counter;
        world->rayTest(btVector3(0.5f, 10.0f, -5.0f), btVector3(0.5f, -10.0f, -5.0f), counter);
        return counter.hits;
    }
};

} // namespace

TEST_F(VxScreenScene3DLevelKindsGLTest, OpenedAndClosedTwentyTimesLeavingNothingBehind)
{
    const std::shared_ptr<VxModelScene> model = sceneModel();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto* scene3D = new VxScreenScene3D(model);
        scene->addChild(scene3D);
        scene3D->release();
        scene3D->init();
        for (int frame = 0; frame < 20; ++frame) {
            scene3D->update(0.0f);
        }
        render();
        VxEntityGroundCc* ground = scene3D->ground();
        ASSERT_NE(ground, nullptr);
        int paths = 0;
        int labels = 0;
        for (VxEntityCc* entity : scene3D->entities()) {
            paths += dynamic_cast<VxEntityLevelPathCc*>(entity) != nullptr ? 1 : 0;
            labels += dynamic_cast<VxEntityLabelCc*>(entity) != nullptr ? 1 : 0;
        }
        EXPECT_GE(paths, 2);
        EXPECT_GE(labels, 3);
        // The ground's box, the first section's tube (its floor) meet the ray.
        VxDiscreteDynamicsWorld* world = scene3D->physicsWorld();
        EXPECT_GE(hitsDown(world), 2);
        // The ground goes first: its box leaves the world; then the whole scene.
        scene3D->removeEntity(ground, true);
        EXPECT_EQ(scene3D->ground(), nullptr);
        EXPECT_GE(hitsDown(world), 1);
        scene3D->update(0.0f);
        render();
        scene3D->removeFromParent();
        render();
    }
}
