/*
 * Checks that the entity factory turns each kind of model in its table into the matching kind of
 * scene entity. The rows pair a model maker with a type test, and expectOwnKinds sends them one by
 * one through the type lookup and createEntity inside a running scene. It runs twice, before and
 * after test kinds have temporarily replaced the table's creators, so that a creator left behind
 * by them would show. An offscreen GL context and the shader folder have to be in place before the
 * first entity is built.
 */
#include "scene3d/entities/VxEntityFactory.h"

#include "engine/scene/Scene.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/entities/VxModelEntitySpotLight.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/entities/VxModelLightSun.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityGroundCc.h"
#include "scene3d/entities/VxEntityLabelCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/entities/VxEntityPointLightCc.h"
#include "scene3d/entities/VxEntitySpotLightCc.h"
#include "scene3d/path/VxEntityLevelPathCc.h"
#include "scene3d/rendering/VxMaterial.h"
#include "support/OffscreenGLTest.h"
#include "support/TestPaths.h"
#include "support/VxModelSupport.h"
#include "support/VxTestEntityKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Holds functions instead of objects, so that each pass over the table builds new models. The name
// is also the trace shown when a row fails.
struct Row {
    const char* name;
    std::function<std::shared_ptr<VxModelEntity>()> model;
    std::function<bool(VxEntityCc*)> isOwnKind;
};

// Ties a model type to the entity type expected for it. The dynamic_cast also accepts classes
// derived from Kind, so the check is "at least this kind".
template <typename Model, typename Kind>
Row row(const char* name)
{
    return {name, [name] { return makeModel<Model>(std::string("A ") + name); },
            [](VxEntityCc* entity) { return dynamic_cast<Kind*>(entity) != nullptr; }};
}

// Every row of the table, in its order.
std::vector<Row> rows()
{
    return {row<VxModelCamera, VxEntityCameraCc>("camera"),
            row<VxModelLightSun, VxEntityLightSunCc>("sun"),
            row<VxModelEntityLinker, VxEntityLinkerCc>("linker"),
            row<VxModelLevelPath, VxEntityLevelPathCc>("level path"),
            row<VxModelEntityAsset, VxEntityAssetCc>("asset"),
            row<VxModelEntityLabel, VxEntityLabelCc>("label"),
            row<VxModelEntityPointLight, VxEntityPointLightCc>("point light"),
            row<VxModelEntitySpotLight, VxEntitySpotLightCc>("spot light"),
            row<VxModelEntityGround, VxEntityGroundCc>("ground")};
}

class VxEntityFactoryGLTest : public testsupport::OffscreenGLTest {
protected:
    void SetUp() override
    {
        OffscreenGLTest::SetUp();
        // Set once the base class has finished its own setup, and undone in reverse order in
        // TearDown so that the folder does not carry over to other tests.
        setShaderRootFolder(testsupport::sourceDir());
    }
    void TearDown() override
    {
        setShaderRootFolder("");
        OffscreenGLTest::TearDown();
    }

    // Builds every row's model in a running scene: each row makes its own kind.
    void expectOwnKinds()
    {
        engine::Scene* top = engine::Scene::create();
        // Holds the top scene across the loop; the release at the end of the method matches it.
        top->retain();
        auto* scene = new VxScreenScene3D(makeModel<VxModelScene>("Table scene"));
        top->addChild(scene);
        // The top scene now owns the child, so the reference from new is given up while the
        // pointer stays usable until top is released.
        scene->release();
        scene->init();
        for (const Row& r : rows()) {
            SCOPED_TRACE(r.name);
            const std::shared_ptr<VxModelEntity> model = r.model();
            EXPECT_TRUE(isEntityClass(model->typeHash()));
            ASSERT_NE(entityCreator(model->typeHash()), nullptr);
            VxEntityCc* entity = createEntity(model, scene);
            ASSERT_NE(entity, nullptr);
            EXPECT_TRUE(r.isOwnKind(entity));
            EXPECT_EQ(entity->model(), model);
            // createEntity hands its caller a reference. The entity was not added to the scene, so
            // this release must come before the next row.
            entity->release();
        }
        top->release();
    }
};

} // namespace

TEST_F(VxEntityFactoryGLTest, EveryRowOfTheTableBuildsItsOwnKind)
{
    expectOwnKinds();
    // Test kinds fill the rows for a while and give them back.
    {
        // The replacement lasts as long as this object, so the inner braces decide when the real
        // creators come back.
        VxTestEntityKinds kinds;
        const std::shared_ptr<VxModelEntity> ground = makeModel<VxModelEntityGround>("Stand-in");
        VxEntityCc* entity = createEntity(ground, nullptr);
        ASSERT_NE(entity, nullptr);
        // The model is a real ground model, yet the entity must not be a real ground: the creator
        // was swapped, not the model type.
        EXPECT_EQ(dynamic_cast<VxEntityGroundCc*>(entity), nullptr);
        entity->release();
    }
    expectOwnKinds();
    // Outside the table: nothing.
    EXPECT_FALSE(isEntityClass(0));
    // A null model gives null instead of reaching for its type.
    EXPECT_EQ(createEntity(nullptr, nullptr), nullptr);
}
