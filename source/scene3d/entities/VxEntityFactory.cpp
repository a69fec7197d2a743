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
#include "scene3d/entities/VxEntityCameraCc.h"

#include <array>

namespace {

struct Row {
    std::uint32_t modelTypeHash;
    VxEntityCreator creator;
    VxEntityCameraGetter camera;
    // The built-in kind, which null gives back.
    VxEntityCreator builtInCreator;
    VxEntityCameraGetter builtInCamera;
};

// The rows in the scene's test order. Each kind fills its row when written.
std::array<Row, 9>& rows()
{
    static std::array<Row, 9> table = {{
        {VxModelCamera::staticTypeHash(), VxEntityCameraCc::create, VxEntityCameraCc::engineCameraOf,
         VxEntityCameraCc::create, VxEntityCameraCc::engineCameraOf},
        {VxModelLightSun::staticTypeHash(), nullptr, nullptr, nullptr, nullptr},
        {VxModelEntityLinker::staticTypeHash(), nullptr, nullptr, nullptr, nullptr},
        {VxModelLevelPath::staticTypeHash(), nullptr, nullptr, nullptr, nullptr},
        {VxModelEntityAsset::staticTypeHash(), nullptr, nullptr, nullptr, nullptr},
        {VxModelEntityLabel::staticTypeHash(), nullptr, nullptr, nullptr, nullptr},
        {VxModelEntityPointLight::staticTypeHash(), nullptr, nullptr, nullptr, nullptr},
        {VxModelEntitySpotLight::staticTypeHash(), nullptr, nullptr, nullptr, nullptr},
        {VxModelEntityGround::staticTypeHash(), nullptr, nullptr, nullptr, nullptr},
    }};
    return table;
}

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
    const Row* row = rowOf(VxModelCamera::staticTypeHash());
    return cameraEntity != nullptr && row->camera != nullptr ? row->camera(cameraEntity) : nullptr;
}

bool setEntityCreator(std::uint32_t modelTypeHash, VxEntityCreator creator, VxEntityCameraGetter camera)
{
    Row* row = rowOf(modelTypeHash);
    if (row == nullptr) {
        return false;
    }
    if (creator == nullptr) {
        row->creator = row->builtInCreator;
        row->camera = row->builtInCamera;
    } else {
        row->creator = creator;
        row->camera = camera;
    }
    return true;
}
