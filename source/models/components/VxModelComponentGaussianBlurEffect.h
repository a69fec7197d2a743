#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributePoint;
class VxAttributeUInt;

// A Gaussian blur under a post-effects model. The pass count is stored as
// "Passets Count".
class VxModelComponentGaussianBlurEffect : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentGaussianBlurEffect)

public:
    explicit VxModelComponentGaussianBlurEffect(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentGaussianBlurEffect(const VxModelComponentGaussianBlurEffect& source);

    std::uint32_t passesCount() const;
    std::uint32_t blurSize() const;
    engine::Vec2 horizontalOffset() const;
    engine::Vec2 verticalOffset() const;

private:
    VxAttributeUInt* m_passesCount = nullptr;
    VxAttributeUInt* m_blurSize = nullptr;
    VxAttributePoint* m_horizontalOffset = nullptr;
    VxAttributePoint* m_verticalOffset = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentGaussianBlurEffect();
