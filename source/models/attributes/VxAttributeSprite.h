#pragma once

#include "core/attributes/VxAttribute.h"

#include <cstdint>
#include <memory>
#include <string>

class VxModelSpriteContainer;

// A reference to a picture: exactly a sprite container. Its
// excluded-from-atlas flag is mirrored into the container's "Excluded From
// Atlas". A copy refers to the same container.
class VxAttributeSprite : public VxAttribute {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeSprite(const std::string& name, VxModel* model);
    ~VxAttributeSprite() override;

    // The base keys and, with a container referred to, "value".
    void collectKeys() override;
    // The base connections and, with a container referred to, its id as "value".
    void packConnections(VxPackContext& context) override;
    // The base connections; then, only when "value" names a registered model
    // of exactly the container class, the flag becomes that container's
    // "Excluded From Atlas" and the attribute refers to it, silently.
    // Anything else keeps the reference; an id that names no container is
    // kept as unresolvedId().
    void unpackConnections(const VxPackContext& context) override;
    // The dictionary form: the base connections, then, when "value" holds a
    // number, the container of that id (exactly a sprite container, else
    // none, the id kept as unresolvedId()) through setReferencedModel,
    // silently and without touching the flag. A missing, empty or malformed
    // "value" keeps the reference.
    void initConnectionsWithDictionary(const engine::__Dictionary* dictionary) override;
    // The base connections and, with a container, "value" ("%u").
    engine::__Dictionary* connectionsToDictionary() const override;

    // The container referred to.
    void collectHeldModels(std::vector<VxModel*>& models) const override;
    void releaseHeldModels() override;

    std::shared_ptr<VxModelSpriteContainer> value() const { return m_value; }
    // The id the stored "value" gave when it named no sprite container of the
    // game; 0 when it named one that was found, or none. Referring to a
    // container (or to none) sets it back to 0.
    std::uint32_t unresolvedId() const { return m_unresolvedId; }
    // What a reader that draws the picture says of an unresolved id: "names
    // <id>, which is no sprite container of the game; drawn without it"; ""
    // when there is none.
    std::string unresolvedText() const;
    // Refers to the container (or to none) and writes the flag into it;
    // notifies unless silent, even when the container stays the same.
    void setReferencedModel(const std::shared_ptr<VxModelSpriteContainer>& container, bool silent);
    void setValue(const std::shared_ptr<VxModelSpriteContainer>& container, bool silent)
    {
        setReferencedModel(container, silent);
    }

    bool excludedFromAtlas() const { return m_excludedFromAtlas; }
    // Stores the flag and writes it into the container referred to.
    void setExcludedFromAtlas(bool excluded);
    // A flag kept for the models that set it; nothing reads it.
    bool optionFlag() const { return m_optionFlag; }
    void setOptionFlag(bool flag) { m_optionFlag = flag; }

protected:
    VxAttributeSprite(const std::string& name, VxModel* model, const VxAttributeSprite& source);

private:
    void writeExcludedFromAtlas() const;

    std::shared_ptr<VxModelSpriteContainer> m_value;
    bool m_excludedFromAtlas = false;
    bool m_optionFlag = false;
    std::uint32_t m_unresolvedId = 0;
};
