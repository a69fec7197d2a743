#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeFloat;
class VxAttributeStringList;

// Shows a number of copies of another component of the same entity (named
// by "Model To Copy"), spaced one after another, following the entity.
class VxModelComponentFollow : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentFollow)

public:
    explicit VxModelComponentFollow(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentFollow(const VxModelComponentFollow& source);

    std::string modelToCopy() const;
    // "Copies" cut toward zero to a whole number (NaN gives 0).
    int copies() const;
    float space() const;

private:
    VxAttributeStringList* m_modelToCopy = nullptr;
    VxAttributeFloat* m_copies = nullptr;
    VxAttributeFloat* m_space = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentFollow();
