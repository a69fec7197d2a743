#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeFloat;

// The distances behind and beside the view at which a 2D world deletes its
// objects.
class VxModelComponentDeletionThreshold : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentDeletionThreshold)

public:
    explicit VxModelComponentDeletionThreshold(const std::string& name);
    VxModelComponentDeletionThreshold(const VxModelComponentDeletionThreshold& source);

    float backDeletionThreshold() const;
    float sidesDeletionThreshold() const;

private:
    VxAttributeFloat* m_backDeletionThreshold = nullptr;
    VxAttributeFloat* m_sidesDeletionThreshold = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentDeletionThreshold();
