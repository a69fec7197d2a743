#pragma once

#include "models/VxChildList.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectParticlesEmitter.h"

#include <memory>
#include <string>
#include <vector>

class VxAttributeParticlesEmitters;
class VxModelPolygon;

// The generated base of the particle object: a particle effect of a 2D
// world whose emitters are its children. It keeps the children that are
// exactly emitters in the order they were added (a copy starts without them
// and gets them back with the children it is given). It collides through a
// 10 x 10 square of its own (never written, never registered).
class VxBaseModelObjectParticles : public VxModelObjectAsset {
public:
    explicit VxBaseModelObjectParticles(const std::string& name);
    // A copy gets a new square of its own.
    VxBaseModelObjectParticles(const VxBaseModelObjectParticles& source);

    // The compound's handling first, then the emitter list.
    void childAdded(const std::shared_ptr<VxModel>& child) override;
    void childRemoved(const std::shared_ptr<VxModel>& child) override;
    void childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren) override;

    std::shared_ptr<VxModel> collisionShape() const override;
    // 60 x 60 at any time.
    engine::Size contentSize(float time) const override;

    VxAttributeParticlesEmitters* emittersAttribute() const { return m_emittersAttribute; }
    const std::vector<std::shared_ptr<VxModelObjectParticlesEmitter>>& emitters() const { return m_emitters.items(); }

protected:
    std::shared_ptr<VxModelPolygon> m_shape;
    VxAttributeParticlesEmitters* m_emittersAttribute = nullptr;
    VxChildList<VxModelObjectParticlesEmitter, kExactCast> m_emitters;
};
