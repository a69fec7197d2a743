#pragma once

#include <memory>

class VxAttributeFloat;
class VxAttributeSprite;
class VxModel;
class VxModelSpriteContainer;

// The settings of a textured strip that flag and trail objects share, as
// attributes of the owning model in this order: "Texture" (kept out of the
// texture atlas), "Start Width", "End Width", "Speed", "Length", "Wave
// Height", "Wave Length".
class VxStripSettings {
public:
    struct Defaults {
        float startWidth;
        float endWidth;
        float speed;
        float length;
        float waveHeight;
        float waveLength;
    };

    // Appends the seven attributes to the model and writes the defaults,
    // silently.
    VxStripSettings(VxModel* model, const Defaults& defaults);
    // Binds the attributes of a copy by name and class.
    explicit VxStripSettings(const VxModel& copy);

    std::shared_ptr<VxModelSpriteContainer> texture() const;
    float startWidth() const;
    float endWidth() const;
    float speed() const;
    float length() const;
    float waveHeight() const;
    float waveLength() const;

private:
    VxAttributeSprite* m_texture = nullptr;
    VxAttributeFloat* m_startWidth = nullptr;
    VxAttributeFloat* m_endWidth = nullptr;
    VxAttributeFloat* m_speed = nullptr;
    VxAttributeFloat* m_length = nullptr;
    VxAttributeFloat* m_waveHeight = nullptr;
    VxAttributeFloat* m_waveLength = nullptr;
};
