/*
 * Gives a flag a fixed collision square, a fixed content size and its strip settings, none of
 * which depend on the placed asset.
 */
#include "models/objects/VxModelObjectFlag.h"

#include "models/resources/VxModelPolygon.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectFlag, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectFlag()
{
    return adoptModel(new VxModelObjectFlag("Flag"));
}

namespace {

constexpr float kShapeSide = 10.0f;

} // namespace

VxModelObjectFlag::VxModelObjectFlag(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(kShapeSide)),
      m_strip(this, {50.0f, 50.0f, 100.0f, 200.0f, 100.0f, 100.0f})
{
}

// The strip is built from this object, not from the source's strip, so the base must be copied
// first.
VxModelObjectFlag::VxModelObjectFlag(const VxModelObjectFlag& source)
    : VxModelObjectAsset(source), m_shape(createSquarePolygon(kShapeSide)), m_strip(*this)
{
}

std::shared_ptr<VxModel> VxModelObjectFlag::collisionShape() const
{
    return m_shape;
}

engine::Size VxModelObjectFlag::contentSize(float) const
{
    return engine::Size(60, 60);
}
