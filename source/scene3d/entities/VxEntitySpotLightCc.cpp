/*
 * Turns the point light's set-up into a spot light: it picks the spot kind, aims it down the local
 * -z axis and adds range and cut-off angle to what the base class applies.
 */
#include "scene3d/entities/VxEntitySpotLightCc.h"

#include "models/entities/VxModelEntitySpotLight.h"
#include "scene3d/VxEntityLightCc.h"
#include "script/VxScriptClassTable.h"

VxEntitySpotLightCc::VxEntitySpotLightCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityPointLightCc(model, scene, VxLightRecord::SPOT)
{
    light()->setDirection(engine::Vec3(0.0f, 0.0f, -1.0f));
    // The base constructor ran only its own applyLightModel, so the spot values are applied here.
    VxEntitySpotLightCc::applyLightModel();
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kSpotLight, this);
}

VxEntitySpotLightCc::~VxEntitySpotLightCc()
{
    releaseJsObject();
}

void VxEntitySpotLightCc::applyLightModel()
{
    VxEntityPointLightCc::applyLightModel();
    const auto* model = dynamic_cast<const VxModelEntitySpotLight*>(VxEntityCc::model().get());
    if (model != nullptr) {
        light()->setRange(model->range());
        light()->setCutOffAngle(model->cutOffAngle());
    }
}
