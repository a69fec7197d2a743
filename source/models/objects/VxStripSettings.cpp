/*
 * Groups the texture, width, speed, length and wave attributes of a strip so that a model can hold
 * them as one member. One constructor creates the attributes on a model and sets the caller's
 * defaults; the other attaches to those a copied model already has. The getters work alike after
 * either.
 */
#include "models/objects/VxStripSettings.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

// Each attribute is created with the model passed in, so that model, not this object, is where a
// later copy looks them up.
VxStripSettings::VxStripSettings(VxModel* model, const Defaults& defaults)
    : m_texture(new VxAttributeSprite("Texture", model)), m_startWidth(new VxAttributeFloat("Start Width", model)),
      m_endWidth(new VxAttributeFloat("End Width", model)), m_speed(new VxAttributeFloat("Speed", model)),
      m_length(new VxAttributeFloat("Length", model)), m_waveHeight(new VxAttributeFloat("Wave Height", model)),
      m_waveLength(new VxAttributeFloat("Wave Length", model))
{
    m_startWidth->setValue(defaults.startWidth, true);
    m_endWidth->setValue(defaults.endWidth, true);
    m_speed->setValue(defaults.speed, true);
    m_length->setValue(defaults.length, true);
    m_waveHeight->setValue(defaults.waveHeight, true);
    m_waveLength->setValue(defaults.waveLength, true);
    // The texture gets this flag but no default sprite.
    m_texture->setExcludedFromAtlas(true);
}

// Takes the copied model itself, not its source, and writes no defaults, so the copied values
// stay. The names must match those in the constructor above.
VxStripSettings::VxStripSettings(const VxModel& copy)
    : m_texture(boundAttribute<VxAttributeSprite>(copy, "Texture")),
      m_startWidth(boundAttribute<VxAttributeFloat>(copy, "Start Width")),
      m_endWidth(boundAttribute<VxAttributeFloat>(copy, "End Width")),
      m_speed(boundAttribute<VxAttributeFloat>(copy, "Speed")),
      m_length(boundAttribute<VxAttributeFloat>(copy, "Length")),
      m_waveHeight(boundAttribute<VxAttributeFloat>(copy, "Wave Height")),
      m_waveLength(boundAttribute<VxAttributeFloat>(copy, "Wave Length"))
{
}

std::shared_ptr<VxModelSpriteContainer> VxStripSettings::texture() const
{
    return valueOf(m_texture);
}

float VxStripSettings::startWidth() const
{
    return valueOf(m_startWidth);
}

float VxStripSettings::endWidth() const
{
    return valueOf(m_endWidth);
}

float VxStripSettings::speed() const
{
    return valueOf(m_speed);
}

float VxStripSettings::length() const
{
    return valueOf(m_length);
}

float VxStripSettings::waveHeight() const
{
    return valueOf(m_waveHeight);
}

float VxStripSettings::waveLength() const
{
    return valueOf(m_waveLength);
}
