/*
 * Holds a shared reference to one sprite container and signs this attribute up with it as a
 * referrer. A new reference goes through setReferencedModel, which signs off from the old
 * container, signs up with the new one and writes the atlas flag into it; the destructor and
 * releaseHeldModels only sign off. Loading looks the id up in the model controller, so the
 * container has to be registered before the connections are read, else just the id is kept.
 */
#include "models/attributes/VxAttributeSprite.h"
#include "core/VxFieldKeys.h"

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxBaseAttributeModel.h"
#include "engine/base/__Dictionary.h"
#include "models/resources/VxModelSpriteContainer.h"

VxAttributeSprite::VxAttributeSprite(const std::string& name, VxModel* model) : VxAttribute(name, model, 0) {}

VxAttributeSprite::VxAttributeSprite(const std::string& name, VxModel* model, const VxAttributeSprite& source)
    : VxAttribute(name, model, source), m_excludedFromAtlas(source.m_excludedFromAtlas),
      m_optionFlag(source.m_optionFlag)
{
    // Copying the pointer alone would not sign the copy up with the container. The flags are
    // already copied here, so the flag written into the container is the source's.
    setReferencedModel(source.m_value, true);
    // Has to follow setReferencedModel, which sets the id to 0.
    m_unresolvedId = source.m_unresolvedId;
}

VxAttributeSprite::~VxAttributeSprite()
{
    // The container was given this attribute's address and must drop it before the attribute is
    // gone.
    if (m_value) {
        m_value->removeReferencingAttribute(this);
    }
}

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeSprite, "VxAttributeSprite")

void VxAttributeSprite::collectHeldModels(std::vector<VxModel*>& models) const
{
    if (m_value) {
        models.push_back(m_value.get());
    }
}

void VxAttributeSprite::releaseHeldModels()
{
    if (m_value) {
        m_value->removeReferencingAttribute(this);
        m_value.reset();
    }
}

void VxAttributeSprite::collectKeys()
{
    VxAttribute::collectKeys();
    if (m_value) {
        addCollectedKeyName("value");
    }
}

void VxAttributeSprite::packConnections(VxPackContext& context)
{
    VxAttribute::packConnections(context);
    if (m_value) {
        context.put("value", m_value->id());
    }
}

void VxAttributeSprite::unpackConnections(const VxPackContext& context)
{
    VxAttribute::unpackConnections(context);
    std::uint32_t id = 0;
    if (!context.get(vxfield::value, id)) {
        return;
    }
    std::shared_ptr<VxModelSpriteContainer> container =
        VxModelController::getInstance()->getModelAs<VxModelSpriteContainer>(id);
    if (!container) {
        m_unresolvedId = id;
        return;
    }
    // The flag is read from the container first, because setReferencedModel writes the attribute's
    // flag into it and would otherwise replace the container's own setting.
    setExcludedFromAtlas(container->excludedFromAtlas());
    setReferencedModel(container, true);
}

void VxAttributeSprite::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    VxAttribute::initConnectionsWithDictionary(dictionary);
    std::uint32_t id = 0;
    if (referencedIdFromDictionary(dictionary, id)) {
        // Unlike in unpackConnections, an id that is not found clears the earlier reference, as
        // the lookup result is passed on even when empty.
        setReferencedModel(VxModelController::getInstance()->getModelAs<VxModelSpriteContainer>(id), true);
        if (!m_value) {
            // Stored after the call above, which resets it.
            m_unresolvedId = id;
        }
    }
}

engine::__Dictionary* VxAttributeSprite::connectionsToDictionary() const
{
    engine::__Dictionary* dictionary = VxAttribute::connectionsToDictionary();
    if (m_value) {
        putDictionaryFormat(dictionary, "value", "%u", m_value->id());
    }
    return dictionary;
}

void VxAttributeSprite::setReferencedModel(const std::shared_ptr<VxModelSpriteContainer>& container, bool silent)
{
    if (m_value) {
        // Signing off first keeps the sign-ups balanced when the same container is set again.
        m_value->removeReferencingAttribute(this);
    }
    m_value = container;
    m_unresolvedId = 0;
    if (m_value) {
        m_value->addReferencingAttribute(this);
        writeExcludedFromAtlas();
    }
    if (!silent) {
        notifyChanged(kValueChanged);
    }
}

std::string VxAttributeSprite::unresolvedText() const
{
    // 0 stands for "nothing unresolved", so a stored id of 0 that finds no container gives no text
    // either.
    if (m_unresolvedId == 0) {
        return std::string();
    }
    return "names " + std::to_string(m_unresolvedId) + ", which is no sprite container of the game; drawn without it";
}

void VxAttributeSprite::setExcludedFromAtlas(bool excluded)
{
    m_excludedFromAtlas = excluded;
    writeExcludedFromAtlas();
}

void VxAttributeSprite::writeExcludedFromAtlas() const
{
    if (m_value) {
        m_value->setExcludedFromAtlas(m_excludedFromAtlas);
    }
}
