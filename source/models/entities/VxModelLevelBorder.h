#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeInt;
class VxAttributeSprite;
class VxAttributeStringList;
class VxModelSpriteContainer;

// A border drawn along a level path: "Draw Path" (superseded by "Draw
// Shape"), "Border Type" (2; the level runtime looks borders up by the types
// 0 and 1), "Border Index", "Draw Shape" ("kNone", "kInherited" or a path
// shape) and "Texture" (excluded from the atlas).
class VxModelLevelBorder : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelLevelBorder)

public:
    explicit VxModelLevelBorder(const std::string& name);
    VxModelLevelBorder(const VxModelLevelBorder& source);

    // The attributes, then: "Border Type" 0 sets "Border Index" to 0, type 1
    // sets it to 255; a false "Draw Path" becomes true with "Draw Shape"
    // "kNone". Each change is notified.
    void unpackAttributes(const VxPackContext& context) override;

    bool drawPath() const;
    std::int32_t borderType() const;
    std::int32_t borderIndex() const;
    std::string drawShape() const;
    std::shared_ptr<VxModelSpriteContainer> textureSprite() const;

private:
    VxAttributeBool* m_drawPath = nullptr;
    VxAttributeInt* m_borderType = nullptr;
    VxAttributeInt* m_borderIndex = nullptr;
    VxAttributeStringList* m_drawShape = nullptr;
    VxAttributeSprite* m_texture = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLevelBorder();
