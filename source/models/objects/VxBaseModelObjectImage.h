#pragma once

#include "models/objects/VxModelObject.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeSprite;
class VxModelSpriteContainer;

// The attributes of an image object after the object's: "Image" (the
// sprite container shown), "Autohide" (seconds until the interface fades
// it out; 0 or less: never), "Stick To Edge" (true) and "Additive
// Blending". The shown container carries the name of the image: renaming
// the image renames it.
class VxBaseModelObjectImage : public VxModelObject {
public:
    explicit VxBaseModelObjectImage(const std::string& name);
    VxBaseModelObjectImage(const VxBaseModelObjectImage& source);

    // The base notification; a new "Name" goes on to the shown container.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind) override;
    // The shown container.
    std::shared_ptr<VxModel> frameSource() const override;

    bool stickToEdge() const;
    float autohide() const;
    bool additiveBlending() const;
    // Clamped; notified only on a change.
    void setStickToEdge(bool stick);
    // Points "Image" at the container (writing its excluded-from-atlas flag
    // into it) and notifies.
    void setImage(const std::shared_ptr<VxModelSpriteContainer>& image);

protected:
    VxAttributeSprite* m_image = nullptr;
    VxAttributeFloat* m_autohide = nullptr;
    VxAttributeBool* m_stickToEdge = nullptr;
    VxAttributeBool* m_additiveBlending = nullptr;
};
