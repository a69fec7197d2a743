#pragma once

#include "core/VxModelIdentity.h"
#include "engine/base/Color4F.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

class VxAttributeColor;
class VxAttributeFloat;

// The base of the light entity models: after the entity attributes "Color"
// (255, 255, 255, 255 on the 0 to 255 scale) and "Intensity" (1, 0 .. 1000).
class VxBaseModelEntityLight : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxBaseModelEntityLight)

public:
    explicit VxBaseModelEntityLight(const std::string& name);
    VxBaseModelEntityLight(const VxBaseModelEntityLight& source);

    // The light colour, whatever the name of its attribute; the colour
    // type's default when the member is empty.
    engine::Color4F color() const;
    float intensity() const;

protected:
    // Bound under "Color" by this class's copy; a model that renames the
    // attribute binds it again under its own name.
    VxAttributeColor* m_color = nullptr;

private:
    VxAttributeFloat* m_intensity = nullptr;
};
