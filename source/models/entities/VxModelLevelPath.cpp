/*
 * Keeps the drawing and physics attributes of a path together with a map from child id to
 * position. The attributes are read and copied through the base, while the map is handled here:
 * packed after the base record, checked and replaced on reading, and extended when children are
 * copied. Map entries are tied to ids, so a cloned child needs a new entry under its own id.
 */
#include "models/entities/VxModelLevelPath.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

#include <utility>
#include <vector>

VX_DEFINE_MODEL_CLASS(VxModelLevelPath, VxModelEntity)

std::shared_ptr<VxModel> createVxModelLevelPath()
{
    return adoptModel(new VxModelLevelPath(""));
}

namespace {

// Collecting, writing and reading use this one constant, so the key stays the same in all three.
const char* const kPositionsKey = "childrenPosMap";

// The stored position map; msgpack::type_error for anything else.
std::map<std::uint32_t, float> readPositions(const msgpack::object& stored)
{
    if (stored.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    // Filled apart from the member map, so a throw halfway through leaves the model's positions
    // untouched.
    std::map<std::uint32_t, float> positions;
    for (std::uint32_t i = 0; i < stored.via.map.size; ++i) {
        const msgpack::object_kv& entry = stored.via.map.ptr[i];
        // MessagePack gives negative integers a type of their own, so an id of -1 stops here.
        if (entry.key.type != msgpack::type::POSITIVE_INTEGER) {
            throw msgpack::type_error();
        }
        const msgpack::type::object_type valueType = entry.val.type;
        // Integers count as positions too: a stored 2 is read as 2.0, the start of segment 2.
        if (valueType != msgpack::type::POSITIVE_INTEGER && valueType != msgpack::type::NEGATIVE_INTEGER &&
            valueType != msgpack::type::FLOAT32 && valueType != msgpack::type::FLOAT64) {
            throw msgpack::type_error();
        }
        // Out of 32 bits: the conversion throws msgpack::type_error.
        positions[entry.key.as<std::uint32_t>()] = entry.val.as<float>();
    }
    return positions;
}

} // namespace

VxModelLevelPath::VxModelLevelPath(const std::string& name) : VxModelEntity(name)
{
    m_texture = new VxAttributeSprite("Texture", this);
    m_texture->setExcludedFromAtlas(true);
    m_texture->setOptionFlag(false);
    m_shape = new VxAttributeStringList("Shape", this);
    m_physics = new VxAttributeBool("Physics", this);
    m_material = new VxAttributeStringList("Material", this);
    m_incandescence = new VxAttributeFloat("Incandescence", this);
    m_specularIntensity = new VxAttributeFloat("Specular Intensity", this);
    m_specularHardness = new VxAttributeFloat("Specular Hardness", this);
}

VxModelLevelPath::VxModelLevelPath(const VxModelLevelPath& source)
    : VxModelEntity(source), m_texture(boundAttribute<VxAttributeSprite>(*this, "Texture")),
      m_shape(boundAttribute<VxAttributeStringList>(*this, "Shape")),
      m_physics(boundAttribute<VxAttributeBool>(*this, "Physics")),
      m_material(boundAttribute<VxAttributeStringList>(*this, "Material")),
      m_incandescence(boundAttribute<VxAttributeFloat>(*this, "Incandescence")),
      m_specularIntensity(boundAttribute<VxAttributeFloat>(*this, "Specular Intensity")),
      m_specularHardness(boundAttribute<VxAttributeFloat>(*this, "Specular Hardness"))
{
}

void VxModelLevelPath::collectKeys()
{
    VxModelEntity::collectKeys();
    addCollectedKeyName(kPositionsKey);
}

void VxModelLevelPath::packAttributes(VxPackContext& context)
{
    VxModelEntity::packAttributes(context);
    context.put(kPositionsKey, m_childrenPositions);
}

void VxModelLevelPath::unpackAttributes(const VxPackContext& context)
{
    VxModelEntity::unpackAttributes(context);
    if (const msgpack::object* stored = context.find(kPositionsKey)) {
        // The base attributes are already read by now; if readPositions throws, they keep their
        // new values while the map keeps its old ones.
        m_childrenPositions = readPositions(*stored);
    }
}

void VxModelLevelPath::copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy,
                                        bool silent)
{
    if (!source) {
        return;
    }
    const std::shared_ptr<VxModelLevelPath> path = modelCast<VxModelLevelPath>(source);
    if (!deep) {
        VxModelEntity::copyChildrenFrom(source, deep, registerCopy, silent);
        if (path) {
            // Shared children keep their ids, so the source's entries fit unchanged. insert does
            // not replace: with 12 at 1.5 here and 12 at 3.0 in the source, 1.5 stays.
            m_childrenPositions.insert(path->m_childrenPositions.begin(), path->m_childrenPositions.end());
        }
        return;
    }
    // Cloning is done here rather than in the base, so that each clone can be paired with the id
    // of its original.
    std::vector<std::pair<std::uint32_t, std::shared_ptr<VxModel>>> clones;
    const VxModelList children = source->children();
    for (const std::shared_ptr<VxModel>& child : children) {
        std::shared_ptr<VxModel> clone = child->clone(deep, registerCopy);
        if (path) {
            clones.emplace_back(child->id(), clone);
        }
        addChild(clone, silent);
    }
    // Without a level path source the list is empty, so a null path is not dereferenced. Child 12
    // at 3.25, cloned as 40, gives the entry 40 at 3.25; a child without a position gets none.
    for (const auto& pair : clones) {
        auto found = path->m_childrenPositions.find(pair.first);
        if (found != path->m_childrenPositions.end()) {
            m_childrenPositions.emplace(pair.second->id(), found->second);
        }
    }
}

// Leaves position untouched when the id is not found, so the caller must check the result before
// using it.
bool VxModelLevelPath::childPosition(std::uint32_t childId, float& position) const
{
    auto found = m_childrenPositions.find(childId);
    if (found == m_childrenPositions.end()) {
        return false;
    }
    position = found->second;
    return true;
}

// The result is the index in kShapes, so the order of the names matters to callers. A fifth name
// would need the loop bound raised, and the 4 returned for no match would then collide with its
// index.
int VxModelLevelPath::shapeKind() const
{
    static const char* const kShapes[] = {"kStrip", "kCylinder", "kCubeInside", "kCubeOutside"};
    const std::string text = shape();
    for (int kind = 0; kind < 4; ++kind) {
        if (text == kShapes[kind]) {
            return kind;
        }
    }
    return 4;
}

std::shared_ptr<VxModelSpriteContainer> VxModelLevelPath::textureSprite() const
{
    return valueOf(m_texture);
}

std::string VxModelLevelPath::shape() const
{
    return valueOf(m_shape);
}

bool VxModelLevelPath::physics() const
{
    return valueOf(m_physics);
}

std::string VxModelLevelPath::material() const
{
    return valueOf(m_material);
}

float VxModelLevelPath::incandescence() const
{
    return valueOf(m_incandescence);
}

float VxModelLevelPath::specularIntensity() const
{
    return valueOf(m_specularIntensity);
}

float VxModelLevelPath::specularHardness() const
{
    return valueOf(m_specularHardness);
}
