/*
 * Gives a gate its own collision square, a fixed content size and a "Passed Amount" attribute that
 * starts at 1. The square is made in both constructors, while the amount is created in one and
 * found by name in the other.
 */
#include "models/objects/VxModelObjectGatekeeper.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/resources/VxModelPolygon.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectGatekeeper, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectGatekeeper()
{
    return adoptModel(new VxModelObjectGatekeeper("Gatekeeper"));
}

namespace {

constexpr float kShapeSide = 60.0f;

} // namespace

VxModelObjectGatekeeper::VxModelObjectGatekeeper(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(kShapeSide)),
      m_passedAmount(new VxAttributeFloat("Passed Amount", this))
{
    m_passedAmount->setValue(1.0f, true);
}

// Sets no starting amount, unlike the constructor above; writing 1 here would overwrite whatever
// amount the copied attribute holds.
VxModelObjectGatekeeper::VxModelObjectGatekeeper(const VxModelObjectGatekeeper& source)
    : VxModelObjectAsset(source), m_shape(createSquarePolygon(kShapeSide)),
      m_passedAmount(boundAttribute<VxAttributeFloat>(*this, "Passed Amount"))
{
}

std::shared_ptr<VxModel> VxModelObjectGatekeeper::collisionShape() const
{
    return m_shape;
}

engine::Size VxModelObjectGatekeeper::contentSize(float) const
{
    return engine::Size(60, 60);
}

float VxModelObjectGatekeeper::passedAmount() const
{
    return valueOf(m_passedAmount);
}
