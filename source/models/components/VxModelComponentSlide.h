#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeAnimation;
class VxAttributeShape;
class VxAttributeSound;
class VxAttributeStringList;
class VxModelAnimation;
class VxModelPolygon;
class VxModelSound;

// The slide action of a 2D character, with its own collision shape,
// animation and sound. A new model has no collision shape.
class VxModelComponentSlide : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSlide)

public:
    explicit VxModelComponentSlide(const std::string& name);
    VxModelComponentSlide(const VxModelComponentSlide& source);

    std::shared_ptr<VxModelPolygon> collisionShape() const;
    std::shared_ptr<VxModelAnimation> animation() const;
    std::string event() const;
    std::shared_ptr<VxModelSound> slideSound() const;

private:
    VxAttributeShape* m_collisionShape = nullptr;
    VxAttributeAnimation* m_animation = nullptr;
    VxAttributeStringList* m_event = nullptr;
    VxAttributeSound* m_slideSound = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSlide();
