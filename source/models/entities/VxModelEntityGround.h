#pragma once

#include "core/VxModelIdentity.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec2.h"
#include "models/entities/VxModelEntity.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeColor;
class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeSprite;
class VxAttributeStringList;
class VxModelSpriteContainer;

// The ground plane of a 3D scene: "Ground Type" ("kNoGround" draws none,
// "kNoTexture" an untextured one, anything else "Texture", excluded from
// the atlas), its colour, texture scale and offset, whether it is infinite,
// and its "Length" and "Width" (0 .. 300).
class VxModelEntityGround : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelEntityGround)

public:
    explicit VxModelEntityGround(const std::string& name);
    VxModelEntityGround(const VxModelEntityGround& source);

    std::string groundType() const;
    std::shared_ptr<VxModelSpriteContainer> textureSprite() const;
    // What the ground's reader says when "Texture" names no sprite container
    // of the game (VxAttributeSprite::unresolvedText); "" otherwise.
    std::string missingTextureText() const;
    engine::Color4F color() const;
    engine::Vec2 textureScale() const;
    engine::Vec2 textureOffset() const;
    bool infinite() const;
    float length() const;
    float width() const;

private:
    VxAttributeStringList* m_groundType = nullptr;
    VxAttributeSprite* m_texture = nullptr;
    VxAttributeColor* m_color = nullptr;
    VxAttributePoint* m_textureScale = nullptr;
    VxAttributePoint* m_textureOffset = nullptr;
    VxAttributeBool* m_infinite = nullptr;
    VxAttributeFloat* m_length = nullptr;
    VxAttributeFloat* m_width = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelEntityGround();
