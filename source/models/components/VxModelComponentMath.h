#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeFloat;
class VxAttributeStringList;

// Adds or subtracts "A" and "B"; the result port's name is one blank.
class VxModelComponentMath : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentMath)

public:
    explicit VxModelComponentMath(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentMath(const VxModelComponentMath& source);

    std::string operators() const;
    float a() const;
    float b() const;
    float result() const;

private:
    VxAttributeStringList* m_operators = nullptr;
    VxAttributeFloat* m_a = nullptr;
    VxAttributeFloat* m_b = nullptr;
    VxAttributeFloat* m_result = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentMath();
