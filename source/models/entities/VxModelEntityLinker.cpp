/*
 * Holds the references to two asset entities and the text settings of the joint between them.
 * setEntities and the older id form of a record both set the references through refer. Reading the
 * older form needs the entities to be known to the model controller already, since the ids are
 * looked up there at once.
 */
#include "models/entities/VxModelEntityLinker.h"

#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeEntityAsset.h"
#include "models/entities/VxModelEntityAsset.h"

#include <cstdint>

VX_DEFINE_MODEL_CLASS(VxModelEntityLinker, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityLinker()
{
    return adoptModel(new VxModelEntityLinker("Linker"));
}

namespace {

// Skips a null attribute, so callers need not test the pointers they pass.
void refer(VxAttributeEntityAsset* attribute, const std::shared_ptr<VxModelEntityAsset>& entity)
{
    if (attribute) {
        attribute->setValue(entity, false);
    }
}

// The older form of a reference: the id of exactly an asset entity.
void readOlderReference(const VxPackContext& context, const char* key, VxAttributeEntityAsset* attribute)
{
    std::uint32_t id = 0;
    // A missing key leaves the reference as the base read it; a key whose id finds no asset entity
    // still reaches refer, with an empty pointer, and clears it.
    if (context.get(key, id)) {
        refer(attribute, VxModelController::getInstance()->getModelAs<VxModelEntityAsset>(id));
    }
}

} // namespace

VxModelEntityLinker::VxModelEntityLinker(const std::string& name) : VxModelEntity(name)
{
    m_entityA = new VxAttributeEntityAsset("Entity A", this);
    m_entityB = new VxAttributeEntityAsset("Entity B", this);
    m_type = new VxAttributeStringList("Type", this);
    m_hingeAxis = new VxAttributeStringList("Hinge Axis", this);
}

// Looks up the copy's own attributes; taking the source's pointers would make the copy edit the
// source.
VxModelEntityLinker::VxModelEntityLinker(const VxModelEntityLinker& source)
    : VxModelEntity(source), m_entityA(boundAttribute<VxAttributeEntityAsset>(*this, "Entity A")),
      m_entityB(boundAttribute<VxAttributeEntityAsset>(*this, "Entity B")),
      m_type(boundAttribute<VxAttributeStringList>(*this, "Type")),
      m_hingeAxis(boundAttribute<VxAttributeStringList>(*this, "Hinge Axis"))
{
}

void VxModelEntityLinker::unpackConnections(const VxPackContext& context)
{
    // Has to come first: run later, it could overwrite the references set from the older ids.
    VxModelEntity::unpackConnections(context);
    readOlderReference(context, "entityA", m_entityA);
    readOlderReference(context, "entityB", m_entityB);
}

std::shared_ptr<VxModelEntityAsset> VxModelEntityLinker::entityA() const
{
    return valueOf(m_entityA);
}

std::shared_ptr<VxModelEntityAsset> VxModelEntityLinker::entityB() const
{
    return valueOf(m_entityB);
}

void VxModelEntityLinker::setEntities(const std::shared_ptr<VxModelEntityAsset>& entityA,
                                      const std::shared_ptr<VxModelEntityAsset>& entityB)
{
    refer(m_entityA, entityA);
    refer(m_entityB, entityB);
}

std::string VxModelEntityLinker::type() const
{
    return valueOf(m_type);
}

std::string VxModelEntityLinker::hingeAxis() const
{
    return valueOf(m_hingeAxis);
}
