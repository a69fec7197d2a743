#pragma once

#include "scene3d/entities/VxEntityCc.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class VxLevelPathShapeCc;
class VxModelLevelPath;
struct VxSectionRecord;

namespace engine {
class GLProgramState;
}

// The entity of a level path inside a level section: once the scene gives
// it its sector, it binds the scene path's laid section of that sector and
// builds one level path shape per segment, each drawing with a program
// state of its own set up from the model ("Material" "kDefault" lit, any
// other text unlit; the model's "Texture", or a segment's own where its
// shape is drawn). Strips and inside tubes draw both faces. It also places
// other entities of the section on the section's curve.
//
// The rings of its segments are bound: all the level paths of a section
// lay at most VxPathShapeGeometry::kMaxRingsPerSection rings, all the
// sections on the scene path at most kMaxRingsPerPath. A level path that
// would pass either lays fewer rings a segment (down to 2), then, when even
// that is too many, draws only its first segments, with one line.
class VxEntityLevelPathCc : public VxEntityCc {
public:
    VxEntityLevelPathCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxEntityLevelPathCc() override;
    VxEntityLevelPathCc(const VxEntityLevelPathCc&) = delete;
    VxEntityLevelPathCc& operator=(const VxEntityLevelPathCc&) = delete;
    static VxEntityCc* create(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);

    // Stores the id and binds the scene path's section of that sector.
    void setSectorId(std::int32_t sectorId) override;
    void setGlobalZOrder(float globalZOrder) override;
    void bindSection(const VxSectionRecord& section);
    // The node at parameter t of the bound section: segment trunc(t) (the
    // last when beyond), u = t minus it, turned along the curve. Nothing
    // before a section is bound; a non-finite t counts as 0.
    void placeOnPath(engine::Node* node, float t) const;

    engine::GLProgramState* programState() const { return programState_; }
    VxLevelPathShapeCc* lastShape() const { return lastShape_; }
    // The entity's copy of the bound record (the path's records move as
    // sections are laid and dropped); null before binding.
    const VxSectionRecord* section() const { return section_.get(); }

private:
    // A new program state (autoreleased) of the model's material and uniforms.
    engine::GLProgramState* makeProgramState() const;
    // The model's "Shape" text, for segments that inherit it.
    std::string inheritedShape() const;
    // The rings each drawn segment of the section gets (0 when no segment
    // draws) within what its section and the path have left; sets
    // segmentsDrawn_ and counts the rings on the path.
    std::uint32_t ringsPerSegment(const VxSectionRecord& section, std::size_t n);

    std::shared_ptr<VxModelLevelPath> pathModel_;
    engine::GLProgramState* programState_ = nullptr;
    std::unique_ptr<VxSectionRecord> section_;
    VxLevelPathShapeCc* lastShape_ = nullptr;
    // How many of the drawing segments get a mesh.
    std::size_t segmentsDrawn_ = 0;
};
