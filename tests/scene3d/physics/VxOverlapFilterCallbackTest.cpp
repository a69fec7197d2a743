// The world's pair filter with real sensors, bodies and stand-in owners: a
// plain pair, a level-path sensor, and a sensor of one asset.

#include "scene3d/physics/VxPhysicsFixture.h"

#include "core/VxModelController.h"
#include "scene3d/physics/VxOverlapFilterCallback.h"

#include <memory>
#include <string>

namespace {

class VxOverlapFilterCallbackTest : public VxPhysicsFixture {};

} // namespace

TEST_F(VxOverlapFilterCallbackTest, PlainPairsPathSensorsAndAssetSensors)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto target = body(model, "Target", "kStatic", engine::Vec3(0, 0, 0));
    auto stranger = body(model, "Stranger", "kStatic", engine::Vec3(0.5f, 0, 0));
    auto mover = body(model, "Mover", "kDynamic", engine::Vec3(-1.0f, 0, 0));
    VxModelController::getInstance()->addModel(target->asset(), -1);
    auto assetSensor = sensor(model, "Asset sensor", std::to_string(target->asset()->id()), engine::Vec3(0, 0, 0),
                              engine::Vec3(3, 3, 3));
    auto pathSensor = sensor(model, "Path sensor", "-5", engine::Vec3(0, 0, 0), engine::Vec3(3, 3, 3));
    auto ground = child<VxModelEntityLabel>(model, "Ground");
    auto path = child<VxModelEntityLabel>(model, "Path");
    VxScreenScene3D* scene = start(model);
    scene->update(0.0f);
    engine::Node* pathShape = engine::Node::create();
    entityOf(scene, path)->addChild(pathShape);
    StandInObject groundBody(scene->physicsWorld(), VxBodyOwner{nullptr, nullptr, nullptr, entityOf(scene, ground)},
                             btVector3(0, 1, 0));
    StandInObject pathBody(scene->physicsWorld(), VxBodyOwner{nullptr, nullptr, pathShape, nullptr},
                           btVector3(0, -1, 0));
    run(scene, 2);

    // Without the filter bit: a plain dynamic-static pair touches.
    ASSERT_EQ(physicsOf(scene, mover)->touching().size(), 1u);
    EXPECT_EQ(physicsOf(scene, mover)->touching().front().first, entityOf(scene, target));
    // The asset's bodies and objects that are neither bodies nor paths.
    EXPECT_EQ(sensorOf(scene, assetSensor)->overlapping(),
              (std::set<VxEntityCc*>{entityOf(scene, target), entityOf(scene, ground)}));
    // Level paths, and again objects that are neither bodies nor paths.
    EXPECT_EQ(sensorOf(scene, pathSensor)->overlapping(),
              (std::set<VxEntityCc*>{entityOf(scene, path), entityOf(scene, ground)}));
    VxModelController::getInstance()->removeModel(target->asset());
}
