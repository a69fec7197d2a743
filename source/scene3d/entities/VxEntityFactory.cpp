/*
 * Maps the type hash of an entity model to the function that builds its scene entity, through one
 * table that the functions here share. Creation looks up the model's row and calls its creator.
 * The row of the camera model also holds the getter that leads from a camera entity to its engine
 * camera. Creators can be exchanged at run time, which affects later creations only, but kinds
 * cannot be added.
 */
#include "scene3d/entities/VxEntityFactory.h"

#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "models/entities/VxModelEntitySpotLight.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/entities/VxModelLightSun.h"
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

#include <array>

namespace {

// A row with a null creator is still a known kind: isEntityClass answers true while createEntity
// gives null. The camera getter is read from the camera model's row only.
struct Row {
    std::uint32_t modelTypeHash;
    VxEntityCreator creator;
    VxEntityCameraGetter camera;
};

// An asset entity whose bodies go into its scene's world.
VxEntityCc* createAssetEntity(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    // The cast is unchecked. It holds because createEntity picks this row by the model's own type
    // hash; a caller that takes the function from entityCreator must pass an asset model itself.
    auto* entity = new VxEntityAssetCc(std::static_pointer_cast<VxModelEntityAsset>(model), scene);
    entity->setPhysicsWorld(scene != nullptr ? scene->physicsWorld() : nullptr);
    return entity;
}

// Fits kinds whose constructor takes the model and the scene as they are; each instance is a plain
// function that a row can point to.
template <typename Kind>
VxEntityCc* createKind(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    return new Kind(model, scene);
}

// The rows in the scene's test order. Each kind fills its row when written.
std::array<Row, 9>& rows()
{
    // Built at the first call, so the table does not depend on the order in which static objects
    // of other sources are initialised.
    static std::array<Row, 9> table = {{
        {VxModelCamera::staticTypeHash(), VxEntityCameraCc::create, VxEntityCameraCc::engineCameraOf},
        {VxModelLightSun::staticTypeHash(), createKind<VxEntityLightSunCc>, nullptr},
        {VxModelEntityLinker::staticTypeHash(), createKind<VxEntityLinkerCc>, nullptr},
        {VxModelLevelPath::staticTypeHash(), VxEntityLevelPathCc::create, nullptr},
        {VxModelEntityAsset::staticTypeHash(), createAssetEntity, nullptr},
        {VxModelEntityLabel::staticTypeHash(), VxEntityLabelCc::create, nullptr},
        {VxModelEntityPointLight::staticTypeHash(), createKind<VxEntityPointLightCc>, nullptr},
        {VxModelEntitySpotLight::staticTypeHash(), createKind<VxEntitySpotLightCc>, nullptr},
        {VxModelEntityGround::staticTypeHash(), createKind<VxEntityGroundCc>, nullptr},
    }};
    return table;
}

// Matches the exact hash, without trying base types. The pointer leads into the shared table, so
// writing through it changes what later lookups find.
Row* rowOf(std::uint32_t modelTypeHash)
{
    for (Row& row : rows()) {
        if (row.modelTypeHash == modelTypeHash) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

VxEntityCc* createEntity(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    if (!model) {
        return nullptr;
    }
    const Row* row = rowOf(model->typeHash());
    return row != nullptr && row->creator != nullptr ? row->creator(model, scene) : nullptr;
}

bool isEntityClass(std::uint32_t modelTypeHash)
{
    return rowOf(modelTypeHash) != nullptr;
}

engine::Camera* entityCamera(const VxEntityCc* cameraEntity)
{
    // Not tested for null: the camera model's row is part of the table and nothing removes rows.
    // entityCameraGetter relies on this too.
    const Row* row = rowOf(VxModelCamera::staticTypeHash());
    return cameraEntity != nullptr && row->camera != nullptr ? row->camera(cameraEntity) : nullptr;
}

VxEntityCreator entityCreator(std::uint32_t modelTypeHash)
{
    const Row* row = rowOf(modelTypeHash);
    return row != nullptr ? row->creator : nullptr;
}

VxEntityCameraGetter entityCameraGetter()
{
    return rowOf(VxModelCamera::staticTypeHash())->camera;
}

bool setEntityCreator(std::uint32_t modelTypeHash, VxEntityCreator creator, VxEntityCameraGetter camera)
{
    Row* row = rowOf(modelTypeHash);
    if (row == nullptr) {
        return false;
    }
    row->creator = creator;
    // Clearing the creator drops the getter with it, so for the camera model entityCamera then
    // answers null.
    row->camera = creator != nullptr ? camera : nullptr;
    return true;
}
