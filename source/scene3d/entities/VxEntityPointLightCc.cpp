/*
 * Puts a light under an entity node and keeps it in step with the light model. The protected
 * constructor creates the light and applies the model once, attributeChanged applies it again, and
 * update carries the visibility over.
 */
#include "scene3d/entities/VxEntityPointLightCc.h"

#include "core/VxModelCast.h"
#include "models/entities/VxModelEntityPointLight.h"
#include "scene3d/VxEntityLightCc.h"
#include "script/VxScriptClassTable.h"

VxEntityPointLightCc::VxEntityPointLightCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityPointLightCc(model, scene, VxLightRecord::POINT)
{
    // Made here and not in the shared constructor, so that a derived kind can make one twin of its
    // own class.
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kPointLight, this);
}

VxEntityPointLightCc::VxEntityPointLightCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene,
                                           int kind)
    : VxEntityCc(model, scene)
{
    light_ = VxEntityLightCc::create(kind);
    addChild(light_);
    VxEntityPointLightCc::applyLightModel();
}

VxEntityPointLightCc::~VxEntityPointLightCc()
{
    runDestroyListeners();
    releaseJsObject();
}

void VxEntityPointLightCc::applyLightModel()
{
    const auto* model = dynamic_cast<const VxBaseModelEntityLight*>(VxEntityCc::model().get());
    if (model == nullptr) {
        return;
    }
    const engine::Color4F color = model->color();
    // Model channels run to 255 while the light takes fractions: 51 becomes 0.2.
    light_->setColor(engine::Vec3(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f));
    light_->setIntensity(model->intensity());
    if (const auto* point = dynamic_cast<const VxModelEntityPointLight*>(model)) {
        light_->setRange(point->range());
    }
}

void VxEntityPointLightCc::update(float dt)
{
    VxEntityCc::update(dt);
    bool visible = true;
    // The walk stops at the first hidden node, as one hidden ancestor is enough to put the light
    // out.
    for (const engine::Node* node = this; node != nullptr && visible; node = node->getParent()) {
        visible = node->isVisible();
    }
    light_->setVisible(visible);
}

void VxEntityPointLightCc::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange change)
{
    if (attribute != nullptr) {
        const std::string& name = attribute->name();
        // The cut-off angle matters to the derived spot light, whose override is reached because
        // applyLightModel is virtual.
        if (name == "Color" || name == "Intensity" || name == "Range" || name == "Cut Off Angle") {
            applyLightModel();
        }
    }
    VxEntityCc::attributeChanged(attribute, change);
}
