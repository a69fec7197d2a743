#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Size.h"
#include "models/objects/VxBaseModelObject.h"

#include <memory>
#include <string>

// The base of the 2D objects placed on screens and in worlds. The object
// kinds answer the frame, shape, size and kind questions where they have
// something to say.
class VxModelObject : public VxBaseModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObject)

public:
    explicit VxModelObject(const std::string& name) : VxBaseModelObject(name) {}

    // The model whose frames the object shows (a sprite container), or empty.
    virtual std::shared_ptr<VxModel> frameSource() const;
    // The object's collision shape model, or empty.
    virtual std::shared_ptr<VxModel> collisionShape() const;
    // The source size of the frame shown at the time when the frame source
    // is a sprite container, else 100 x 100.
    virtual engine::Size contentSize(float time) const;
    virtual bool kindQueryFlag() const;
    virtual float kindQueryValue() const;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObject();
