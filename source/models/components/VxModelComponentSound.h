#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeSound;
class VxModelSound;

// Plays a sound model when signalled on "Enable".
class VxModelComponentSound : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSound)

public:
    explicit VxModelComponentSound(const std::string& name);
    VxModelComponentSound(const VxModelComponentSound& source);

    // The sound referred to, or empty.
    std::shared_ptr<VxModelSound> sound() const;
    bool enable() const;
    bool looped() const;
    bool overlapping() const;

private:
    VxAttributeSound* m_sound = nullptr;
    VxAttributeBool* m_enable = nullptr;
    VxAttributeBool* m_looped = nullptr;
    VxAttributeBool* m_overlapping = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSound();
