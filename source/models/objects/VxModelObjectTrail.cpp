/*
 * Combines a fixed collision square with a group of strip settings whose attributes belong to the
 * trail's model.
 */
#include "models/objects/VxModelObjectTrail.h"

#include "models/resources/VxModelPolygon.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectTrail, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectTrail()
{
    return adoptModel(new VxModelObjectTrail("Trail"));
}

namespace {

constexpr float kShapeSide = 10.0f;

} // namespace

VxModelObjectTrail::VxModelObjectTrail(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(kShapeSide)),
      m_strip(this, {15.0f, 5.0f, 50.0f, 300.0f, 0.0f, 50.0f})
{
}

// The strip is bound to this new object, not to the source, so the base copy must already have
// brought the attributes over.
VxModelObjectTrail::VxModelObjectTrail(const VxModelObjectTrail& source)
    : VxModelObjectAsset(source), m_shape(createSquarePolygon(kShapeSide)), m_strip(*this)
{
}

std::shared_ptr<VxModel> VxModelObjectTrail::collisionShape() const
{
    return m_shape;
}

engine::Size VxModelObjectTrail::contentSize(float) const
{
    return engine::Size(60, 60);
}
