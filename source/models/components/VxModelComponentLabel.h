#pragma once

#include "core/VxModelIdentity.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeColor;
class VxAttributeString;
class VxAttributeStringList;
class VxAttributeVector3D;
class VxModelFont;

// A text label shown next to its entity.
class VxModelComponentLabel : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentLabel)

public:
    explicit VxModelComponentLabel(const std::string& name);
    VxModelComponentLabel(const VxModelComponentLabel& source);

    bool enabled() const;
    // The offset from the entity.
    engine::Vec3 position() const;
    engine::Vec3 rotation() const;
    engine::Vec3 scale() const;
    engine::Color4F color() const;
    // "kCCTextAlignmentCenter", "kCCTextAlignmentLeft" or
    // "kCCTextAlignmentRight" for the runtime label.
    std::string alignment() const;
    std::string text() const;
    // The registered model whose id the text of "Font" holds (an unsigned
    // decimal number, 0 when the text does not begin with one), when it is
    // exactly a font model; else empty.
    std::shared_ptr<VxModelFont> font() const;

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeVector3D* m_rotation = nullptr;
    VxAttributeVector3D* m_scale = nullptr;
    VxAttributeColor* m_color = nullptr;
    VxAttributeStringList* m_alignment = nullptr;
    VxAttributeString* m_text = nullptr;
    VxAttributeStringList* m_font = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentLabel();
