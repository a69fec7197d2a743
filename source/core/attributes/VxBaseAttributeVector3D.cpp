#include "core/attributes/VxBaseAttributeVector3D.h"

VxBaseAttributeVector3D::VxBaseAttributeVector3D(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributeAxes<engine::Vec3, 3>(name, model, variable)
{
}

VxBaseAttributeVector3D::VxBaseAttributeVector3D(const std::string& name, VxModel* model,
                                                 const VxBaseAttributeVector3D& source)
    : VxBaseAttributeAxes<engine::Vec3, 3>(name, model, source)
{
}

void VxBaseAttributeVector3D::unpackAttributes(const VxPackContext& context)
{
    unpackValue(context);
    VxAttribute::unpackAttributes(context);
    unpackVariableValue(context);
    unpackEmptyFlags(context);
    unpackCurves(context);
}

std::vector<VxAnimationCurve*> VxBaseAttributeVector3D::animations(std::int32_t state) const
{
    std::vector<VxAnimationCurve*> curves;
    for (const VxCurveMap& axis : m_curves) {
        auto found = axis.find(state);
        curves.push_back(found == axis.end() ? nullptr : found->second.get());
    }
    return curves;
}

engine::Vec3 VxBaseAttributeVector3D::valueWithAnimation(float time, std::int32_t state) const
{
    return m_value + animatedValue(time, state);
}

void VxBaseAttributeVector3D::addAnimationKey(const engine::Vec3& vector, float time, std::int32_t state)
{
    const float components[] = {vector.x, vector.y, vector.z};
    for (int axis = 0; axis < 3; ++axis) {
        std::unique_ptr<VxAnimationCurve>& curve = m_curves[axis][state];
        if (!curve) {
            curve = defaultAnimationCurve();
        }
        curve->addPoint(components[axis], time, true);
    }
    notifyChanged(kValueChanged);
}

bool VxBaseAttributeVector3D::isAnimated() const
{
    for (const VxCurveMap& axis : m_curves) {
        if (!axis.empty()) {
            return true;
        }
    }
    return false;
}
