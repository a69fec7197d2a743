#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeAnimation;
class VxModelAnimation;

// The three icons of a selectable character: regular, locked, selected.
class VxModelComponentCharacterIcon : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentCharacterIcon)

public:
    explicit VxModelComponentCharacterIcon(const std::string& name);
    VxModelComponentCharacterIcon(const VxModelComponentCharacterIcon& source);

    std::shared_ptr<VxModelAnimation> regularIcon() const;
    std::shared_ptr<VxModelAnimation> lockedIcon() const;
    std::shared_ptr<VxModelAnimation> selectedIcon() const;

private:
    VxAttributeAnimation* m_regularIcon = nullptr;
    VxAttributeAnimation* m_lockedIcon = nullptr;
    VxAttributeAnimation* m_selectedIcon = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentCharacterIcon();
