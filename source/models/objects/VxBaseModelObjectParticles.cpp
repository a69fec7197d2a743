/*
 * Keeps a typed list of a particle object's emitters in step with its children. The three child
 * notifications pass through the base class and then update the list, which emitters() hands out.
 * The collision square and content size are fixed and do not depend on the emitters.
 */
#include "models/objects/VxBaseModelObjectParticles.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeParticlesEmitters.h"
#include "models/resources/VxModelPolygon.h"

namespace {

constexpr float kShapeSide = 10.0f;

} // namespace

VxBaseModelObjectParticles::VxBaseModelObjectParticles(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(kShapeSide)),
      m_emittersAttribute(new VxAttributeParticlesEmitters("Emitters", this))
{
}

// The emitter list is left to start empty: copying it would hold on to the source's emitters.
VxBaseModelObjectParticles::VxBaseModelObjectParticles(const VxBaseModelObjectParticles& source)
    : VxModelObjectAsset(source), m_shape(createSquarePolygon(kShapeSide)),
      m_emittersAttribute(boundAttribute<VxAttributeParticlesEmitters>(*this, "Emitters"))
{
}

void VxBaseModelObjectParticles::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModelObjectAsset::childAdded(child);
    // A child of another type, even one derived from the emitter, remains a child but does not
    // enter this list.
    m_emitters.childAdded(child);
}

void VxBaseModelObjectParticles::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModelObjectAsset::childRemoved(child);
    m_emitters.childRemoved(child);
}

void VxBaseModelObjectParticles::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModelObjectAsset::childrenCleared(removedChildren);
    // The whole list is dropped without comparing it with removedChildren.
    m_emitters.clear();
}

std::shared_ptr<VxModel> VxBaseModelObjectParticles::collisionShape() const
{
    return m_shape;
}

engine::Size VxBaseModelObjectParticles::contentSize(float) const
{
    return engine::Size(60, 60);
}
