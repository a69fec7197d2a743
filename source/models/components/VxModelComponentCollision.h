#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponentShape.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeStringList;

// Signals "Collide" when its entity touches an asset of the kind named by
// "Affected Asset" (any text is kept; the running test interprets it).
class VxModelComponentCollision : public VxModelComponentShape {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentCollision)

public:
    explicit VxModelComponentCollision(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentCollision(const VxModelComponentCollision& source);

    bool enabled() const;
    std::string affectedAsset() const;
    bool collide() const;
    bool fixedRotation() const;

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeStringList* m_affectedAsset = nullptr;
    VxAttributeBool* m_collide = nullptr;
    VxAttributeBool* m_fixedRotation = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentCollision();
