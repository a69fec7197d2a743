#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeStringList;

// A full-screen effect under a post-effects model: a sharpen or blur
// kernel, grey scale and pixelation.
class VxModelComponentSimpleEffects : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentSimpleEffects)

public:
    explicit VxModelComponentSimpleEffects(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentSimpleEffects(const VxModelComponentSimpleEffects& source);

    std::string kernelEffect() const;
    float kernelOffset() const;
    bool grayscale() const;
    engine::Vec2 pixelateAmount() const;

private:
    VxAttributeStringList* m_kernelEffect = nullptr;
    VxAttributeFloat* m_kernelOffset = nullptr;
    VxAttributeBool* m_grayscale = nullptr;
    VxAttributePoint* m_pixelateAmount = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentSimpleEffects();
