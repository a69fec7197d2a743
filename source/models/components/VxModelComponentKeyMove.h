#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeFloat;

// Keyboard movement as two axes, sent on the outputs "X" and "Y".
class VxModelComponentKeyMove : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentKeyMove)

public:
    explicit VxModelComponentKeyMove(const std::string& name);
    VxModelComponentKeyMove(const VxModelComponentKeyMove& source);

    float x() const;
    float y() const;

private:
    VxAttributeFloat* m_x = nullptr;
    VxAttributeFloat* m_y = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentKeyMove();
