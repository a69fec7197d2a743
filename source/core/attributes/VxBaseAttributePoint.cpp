#include "core/attributes/VxBaseAttributePoint.h"

VxBaseAttributePoint::VxBaseAttributePoint(const std::string& name, VxModel* model, int variable)
    : VxBaseAttributeAxes<engine::Vec2, 2>(name, model, variable)
{
}

VxBaseAttributePoint::VxBaseAttributePoint(const std::string& name, VxModel* model, const VxBaseAttributePoint& source)
    : VxBaseAttributeAxes<engine::Vec2, 2>(name, model, source)
{
}

void VxBaseAttributePoint::unpackAttributes(const VxPackContext& context)
{
    unpackVariableValue(context);
    unpackEmptyFlags(context);
    unpackCurves(context);
    unpackValue(context);
    VxAttribute::unpackAttributes(context);
}

std::vector<VxAnimationCurve*> VxBaseAttributePoint::animations(std::int32_t state) const
{
    std::vector<VxAnimationCurve*> curves;
    for (const VxCurveMap& axis : m_curves) {
        auto found = axis.find(state);
        if (found != axis.end()) {
            curves.push_back(found->second.get());
        }
    }
    return curves;
}

void VxBaseAttributePoint::setEmpty(bool empty, bool silent)
{
    if (m_isEmpty[0] == empty && m_isEmpty[1] == empty) {
        return;
    }
    m_isEmpty[0] = empty;
    m_isEmpty[1] = empty;
    if (m_emptyAllowed && !silent) {
        notifyChanged(kValueChanged);
    }
}
