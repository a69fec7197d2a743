#pragma once

#include "core/VxModelIdentity.h"
#include "models/entities/VxModelEntity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeSprite;
class VxAttributeStringList;
class VxModelSpriteContainer;

// The track a 3D level is laid out along: how it is drawn ("Texture",
// excluded from the atlas; "Shape", the cross-section; "Material"; light
// response) and whether it takes part in physics. Its children sit at a
// position along the path each (whole part: the segment, fraction: the place
// in it), kept by child id and stored under "childrenPosMap".
class VxModelLevelPath : public VxModelEntity {
    VX_DECLARE_MODEL_IDENTITY(VxModelLevelPath)

public:
    explicit VxModelLevelPath(const std::string& name);
    // The copy's position map is empty: positions reach a copy only with
    // its children (copyChildrenFrom), keyed by the ids they have there.
    VxModelLevelPath(const VxModelLevelPath& source);

    // The model's keys and "childrenPosMap".
    void collectKeys() override;
    // The model's record, then the position map under "childrenPosMap"
    // (std::logic_error "Zone not set" without a zone).
    void packAttributes(VxPackContext& context) override;
    // The attributes, then a "childrenPosMap" when the record has one: it
    // replaces the whole map (a key given twice keeps its later value). A
    // value that is not a map, a key that is not a whole number of 32 bits or
    // a value that is not a number throws msgpack::type_error, and the map
    // stays as it was.
    void unpackAttributes(const VxPackContext& context) override;
    // Deep: the children cloned, and from a level path source the positions
    // of the originals under the clones' ids. Shared: the children shared,
    // and from a level path source its positions for the ids that have none
    // here yet.
    void copyChildrenFrom(const std::shared_ptr<VxModel>& source, bool deep, bool registerCopy, bool silent) override;

    // The position stored for the child id; false when it has none.
    bool childPosition(std::uint32_t childId, float& position) const;

    // "kStrip" 0, "kCylinder" 1, "kCubeInside" 2, "kCubeOutside" 3, any other
    // text 4.
    int shapeKind() const;
    std::shared_ptr<VxModelSpriteContainer> textureSprite() const;
    bool physics() const;
    std::string material() const;
    float incandescence() const;
    float specularIntensity() const;
    float specularHardness() const;

private:
    std::string shape() const;

    std::map<std::uint32_t, float> m_childrenPositions;
    VxAttributeSprite* m_texture = nullptr;
    VxAttributeStringList* m_shape = nullptr;
    VxAttributeBool* m_physics = nullptr;
    VxAttributeStringList* m_material = nullptr;
    VxAttributeFloat* m_incandescence = nullptr;
    VxAttributeFloat* m_specularIntensity = nullptr;
    VxAttributeFloat* m_specularHardness = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLevelPath();
