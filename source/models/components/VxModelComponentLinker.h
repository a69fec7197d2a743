#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttribute;

// Takes the entity received on "Object" under its own entity.
class VxModelComponentLinker : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentLinker)

public:
    explicit VxModelComponentLinker(const std::string& name);
    VxModelComponentLinker(const VxModelComponentLinker& source);

private:
    VxAttribute* m_object = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentLinker();
