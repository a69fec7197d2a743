/*
 * Implements the attributes and child bookkeeping of a level section. The constructors create or
 * find the attributes by name, and the getters read them through the bound pointers. The child
 * hooks mirror the object children into a second list, which index lookup and the report of held
 * models use, so that list must change together with the child list. The deep copy works in two
 * passes, because linkers can only be rejoined once all the children have been cloned.
 */
#include "models/screens/VxBaseModelLevelSection.h"

#include "core/VxModelCast.h"
#include "core/VxModelIdentity.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/entities/VxModelEntity.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityLinker.h"
#include "models/objects/VxModelObject.h"

#include <algorithm>
#include <unordered_map>

VxBaseModelLevelSection::VxBaseModelLevelSection(const std::string& name)
    : VxModel(name), m_initSection(new VxAttributeBool("Init Section", this)),
      m_muted(new VxAttributeBool("Muted", this)), m_solo(new VxAttributeBool("Solo", this)),
      m_startDistance(new VxAttributeFloat("Start Distance", this)),
      m_endDistance(new VxAttributeFloat("End Distance", this)), m_width(new VxAttributeFloat("Width", this)),
      m_playCooldown(new VxAttributeFloat("Play Cooldown", this))
{
    // Set silently, so that a new section starts with an end distance of -1 while the other
    // attributes keep their own starting values.
    m_endDistance->setValue(-1.0f, true);
}

// The base copy has to come first: each boundAttribute call looks in this new model for an
// attribute of the given name. The names must therefore stay identical to those in the constructor
// above.
VxBaseModelLevelSection::VxBaseModelLevelSection(const VxBaseModelLevelSection& source)
    : VxModel(source), m_initSection(boundAttribute<VxAttributeBool>(*this, "Init Section")),
      m_muted(boundAttribute<VxAttributeBool>(*this, "Muted")), m_solo(boundAttribute<VxAttributeBool>(*this, "Solo")),
      m_startDistance(boundAttribute<VxAttributeFloat>(*this, "Start Distance")),
      m_endDistance(boundAttribute<VxAttributeFloat>(*this, "End Distance")),
      m_width(boundAttribute<VxAttributeFloat>(*this, "Width")),
      m_playCooldown(boundAttribute<VxAttributeFloat>(*this, "Play Cooldown")),
      m_remainingCooldown(source.m_remainingCooldown), m_layDistance(source.m_layDistance)
{
}

void VxBaseModelLevelSection::setMuted(bool muted)
{
    // The pointer may be null when no attribute was bound; the call then does nothing.
    if (m_muted) {
        m_muted->setValue(muted, false);
    }
}

void VxBaseModelLevelSection::setSolo(bool solo)
{
    if (m_solo) {
        m_solo->setValue(solo, false);
    }
}

void VxBaseModelLevelSection::childAdded(const std::shared_ptr<VxModel>& child)
{
    VxModel::childAdded(child);
    // isKindOf also accepts classes derived from the object model, so these land in the list too.
    // Other children stay in the base's child list only.
    if (child && child->isKindOf(VxModelObject::staticTypeHash())) {
        m_objects.push_back(child);
    }
}

void VxBaseModelLevelSection::childRemoved(const std::shared_ptr<VxModel>& child)
{
    VxModel::childRemoved(child);
    // A child that is no object is simply not found. Erasing keeps the order of the rest, so the
    // indexes of later objects move down by one.
    auto found = std::find(m_objects.begin(), m_objects.end(), child);
    if (found != m_objects.end()) {
        m_objects.erase(found);
    }
}

void VxBaseModelLevelSection::childrenCleared(const std::vector<std::shared_ptr<VxModel>>& removedChildren)
{
    VxModel::childrenCleared(removedChildren);
    m_objects.clear();
}

void VxBaseModelLevelSection::copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy,
                                               bool silent)
{
    // Done before the null check below, so a deep copy from an empty source leaves the section
    // without children.
    removeAllChildren(true);
    if (!deep) {
        VxModel::copyChildrenFrom(source, deep, registerCopy, silent);
        return;
    }
    if (!source) {
        return;
    }
    // Maps each source child to its clone. The key is the source's address, because the cloned
    // linkers are looked up by the source entities they still name.
    std::unordered_map<const VxModel*, std::shared_ptr<VxModel>> clones;
    const VxModelList children = source->children();
    for (const std::shared_ptr<VxModel>& child : children) {
        std::shared_ptr<VxModel> copy = child->clone(true, registerCopy);
        addChild(copy, silent);
        clones.emplace(child.get(), copy);
    }
    // The side of a linker whose entity has no clone here keeps its entity.
    auto cloneOf = [&clones](const std::shared_ptr<VxModelEntityAsset>& entity) {
        // An empty side is not found in the map either and so stays empty.
        auto found = clones.find(entity.get());
        return found == clones.end() ? entity : modelCast<VxModelEntityAsset>(found->second);
    };
    // A separate pass, since a linker may stand before its entities among the children. With
    // source children L, A and B, where L joins A to B, the first pass makes L', A' and B', and
    // this one joins L' to A' and B'.
    for (const std::shared_ptr<VxModel>& child : entityLinkers()) {
        auto linker = std::static_pointer_cast<VxModelEntityLinker>(child);
        linker->setEntities(cloneOf(linker->entityA()), cloneOf(linker->entityB()));
    }
}

bool VxBaseModelLevelSection::initSection() const
{
    return valueOf(m_initSection);
}

bool VxBaseModelLevelSection::muted() const
{
    return valueOf(m_muted);
}

bool VxBaseModelLevelSection::solo() const
{
    return valueOf(m_solo);
}

float VxBaseModelLevelSection::startDistance() const
{
    return valueOf(m_startDistance);
}

float VxBaseModelLevelSection::endDistance() const
{
    return valueOf(m_endDistance);
}

float VxBaseModelLevelSection::width() const
{
    return valueOf(m_width);
}

std::int32_t VxBaseModelLevelSection::playCooldown() const
{
    // The attribute holds a float, so a stored 2.9 is reported as 2.
    return wholeInt32(valueOf(m_playCooldown));
}

std::shared_ptr<VxModel> VxBaseModelLevelSection::objectAt(std::size_t index) const
{
    return index < m_objects.size() ? m_objects[index] : nullptr;
}

std::vector<std::shared_ptr<VxModel>> VxBaseModelLevelSection::entityLinkers() const
{
    std::vector<std::shared_ptr<VxModel>> linkers;
    for (const std::shared_ptr<VxModel>& child : children()) {
        // Comparing the exact type hash leaves out derived classes, and is what makes the static
        // cast to the linker class in copyChildrenFrom valid.
        if (child && child->typeHash() == VxModelEntityLinker::staticTypeHash()) {
            linkers.push_back(child);
        }
    }
    return linkers;
}

std::vector<std::shared_ptr<VxModel>> VxBaseModelLevelSection::entities() const
{
    std::vector<std::shared_ptr<VxModel>> found;
    for (const std::shared_ptr<VxModel>& child : children()) {
        if (child && child->isKindOf(VxModelEntity::staticTypeHash())) {
            found.push_back(child);
        }
    }
    return found;
}

void VxBaseModelLevelSection::collectFurtherHeldModels(std::vector<VxModel*>& models) const
{
    // Appends to what the caller has gathered so far. The pointers are borrowed: the list's shared
    // pointers keep the ownership.
    for (const std::shared_ptr<VxModel>& object : m_objects) {
        models.push_back(object.get());
    }
}
