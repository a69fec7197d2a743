/*
 * Draws one section of a level path as a row of shapes, at most one per segment, and places other
 * nodes along its curve. setSectorId looks the section up on the scene's path and hands it to
 * bindSection, which copies the record, asks ringsPerSegment how finely the shapes may be cut and
 * adds them as children. placeOnPath reads the copied record, so it does nothing until a section
 * is bound. Rings come out of limits for the section and the whole path, so what is laid here
 * depends on what was laid before.
 */
#include "scene3d/path/VxEntityLevelPathCc.h"

#include "core/VxDataRepair.h"
#include "core/VxLog.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/GLProgramState.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/path/VxLevelPathShapeCc.h"
#include "scene3d/path/VxPathShapeGeometry.h"
#include "scene3d/path/VxScenePath.h"
#include "scene3d/rendering/VxMaterial.h"

#include <algorithm>
#include <cmath>

namespace {

bool essential2D(const VxScreenScene3D* scene)
{
    return scene != nullptr && scene->model() && scene->model()->essentialMode() && scene->model()->mode2D();
}

} // namespace

VxEntityLevelPathCc::VxEntityLevelPathCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityCc(model, scene), pathModel_(std::dynamic_pointer_cast<VxModelLevelPath>(model))
{
    programState_ = makeProgramState();
    if (programState_ != nullptr) {
        programState_->retain();
    }
}

VxEntityLevelPathCc::~VxEntityLevelPathCc()
{
    if (programState_ != nullptr) {
        programState_->release();
    }
}

VxEntityCc* VxEntityLevelPathCc::create(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    return new VxEntityLevelPathCc(model, scene);
}

engine::GLProgramState* VxEntityLevelPathCc::makeProgramState() const
{
    const bool lit = pathModel_ && pathModel_->material() == "kDefault";
    engine::GLProgramState* state = createMaterial(lit ? kMaterialDefault : kMaterialUnlit, true, false);
    // Without a path model the unlit material is returned with its uniforms left alone.
    if (state == nullptr || !pathModel_) {
        return state;
    }
    state->setUniformVec4("diffuseColor", engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    state->setUniformInt("receiveShadows", 1);
    state->setUniformInt("is2dMode", essential2D(scene()) ? 1 : 0);
    state->setUniformFloat("incandescence", pathModel_->incandescence());
    state->setUniformFloat("specularIntensity", pathModel_->specularIntensity());
    state->setUniformFloat("specularHardness", pathModel_->specularHardness());
    if (pathModel_->textureSprite()) {
        state->setUniformInt("hasTexture", 1);
        state->setUniformVec2("textureScale", engine::Vec2(1.0f, 1.0f));
        state->setUniformVec2("textureOffset", engine::Vec2(0.0f, 0.0f));
    } else {
        state->setUniformInt("hasTexture", 0);
    }
    return state;
}

void VxEntityLevelPathCc::setSectorId(std::int32_t sectorId)
{
    VxEntityCc::setSectorId(sectorId);
    VxScenePath* path = scene() != nullptr ? scene()->scenePath() : nullptr;
    if (path == nullptr) {
        return;
    }
    if (const VxSectionRecord* record = path->sectionOfSector(sectorId)) {
        bindSection(*record);
    }
}

void VxEntityLevelPathCc::setGlobalZOrder(float globalZOrder)
{
    VxEntityCc::setGlobalZOrder(globalZOrder);
    if (lastShape_ != nullptr) {
        lastShape_->setGlobalZOrder(globalZOrder);
    }
}

void VxEntityLevelPathCc::bindSection(const VxSectionRecord& section)
{
    section_ = std::make_unique<VxSectionRecord>(section);
    // A segment takes four control points, so the shorter list decides: 9 points and 3 segments
    // give n = 2. The negated length test also turns away NaN, which a plain test for zero or less
    // would let through.
    const std::size_t n = std::min(section.controlPoints.size() / 4, section.segments.size());
    if (n == 0 || !(section.length > 0.0f)) {
        return;
    }
    const std::uint32_t rings = ringsPerSegment(section, n);
    for (std::size_t i = 0, drawn = 0; i < n; ++i) {
        if (rings != 0 && VxPathShapeGeometry::draws(VxPathShapeGeometry::shapeCode(section, i, inheritedShape()))) {
            // Only segments that draw count against segmentsDrawn_. With 5 of them and room for 3,
            // the fourth and fifth are skipped, while segments that draw nothing still go on to
            // create.
            if (drawn == segmentsDrawn_) {
                continue;
            }
            ++drawn;
        }
        VxLevelPathShapeCc* shape = VxLevelPathShapeCc::create(scene(), pathModel_, section, i, rings);
        if (shape == nullptr) {
            continue;
        }
        // Each shape its own state: uniforms are read when a queued mesh
        // draws, so a shared state would show the last shape's values.
        if (engine::GLProgramState* state = makeProgramState()) {
            shape->setMaterialFromState(state);
        }
        shape->setGlobalZOrder(getGlobalZOrder());
        std::shared_ptr<VxModelSpriteContainer> texture = pathModel_ ? pathModel_->textureSprite() : nullptr;
        const VxPathSegment& segment = section.segments[i];
        // A segment's own texture counts only along with a shape of its own; otherwise the path
        // model's sprite is used.
        if (segment.shape != kPathShapeNone && segment.shape != kPathShapeInherited && segment.texture) {
            texture = segment.texture;
        }
        if (texture) {
            if (engine::Texture2D* image = texture->textureAt(0)) {
                shape->setTexture(image);
            } else if (pathModel_) {
                VxDataRepair::report("VxEntityLevelPathCc", *pathModel_, "Texture", texture->missingImageText());
            }
        }
        if (segment.shape == kPathShapeStrip || segment.shape == kPathShapeCubeInside) {
            shape->setCullFaceEnabled(false);
        }
        if (essential2D(scene())) {
            shape->setAlwaysVisible();
        }
        addChild(shape);
        lastShape_ = shape;
    }
}

std::string VxEntityLevelPathCc::inheritedShape() const
{
    return VxPathShapeGeometry::shapeName(pathModel_ ? pathModel_->shapeKind() : -1);
}

std::uint32_t VxEntityLevelPathCc::ringsPerSegment(const VxSectionRecord& section, std::size_t n)
{
    std::size_t drawing = 0;
    for (std::size_t i = 0; i < n; ++i) {
        drawing += VxPathShapeGeometry::draws(VxPathShapeGeometry::shapeCode(section, i, inheritedShape())) ? 1 : 0;
    }
    segmentsDrawn_ = drawing;
    if (drawing == 0) {
        return 0;
    }
    VxScenePath* path = scene() != nullptr ? scene()->scenePath() : nullptr;
    const std::uint64_t onPath = path != nullptr ? path->ringsOnPath() : 0;
    // The counts are unsigned, so a total already past the maximum is turned into 0 here and not
    // into a huge remainder.
    const std::uint64_t pathLeft =
        onPath < VxPathShapeGeometry::kMaxRingsPerPath ? VxPathShapeGeometry::kMaxRingsPerPath - onPath : 0;
    const std::uint64_t sectionLeft = section.ringsLaid < VxPathShapeGeometry::kMaxRingsPerSection
                                          ? VxPathShapeGeometry::kMaxRingsPerSection - section.ringsLaid
                                          : 0;
    const std::uint64_t budget = std::min(pathLeft, sectionLeft);
    const std::uint32_t asked = VxPathShapeGeometry::ringCountFor(section.length);
    std::uint32_t rings = asked;
    // Over budget, rings per segment are cut first, and segments only when two rings each still do
    // not fit. With 5 segments asking 20 rings and 60 left, 60 / 5 gives 12 rings and all 5 stay;
    // with 6 left, the rings are raised from 1 to 2 and 6 / 2 leaves 3 segments; with none left,
    // no segment is drawn.
    if (static_cast<std::uint64_t>(asked) * drawing > budget) {
        rings = static_cast<std::uint32_t>(std::max<std::uint64_t>(budget / drawing, 2));
        segmentsDrawn_ = std::min<std::size_t>(drawing, static_cast<std::size_t>(budget / rings));
        const std::shared_ptr<VxModelEntity> own = model();
        log("[VxEntityLevelPathCc] level path %u \"%s\" coarsened: %zu segments of %u rings are more than the %llu "
            "rings left to its section and path; %zu segments of %u rings are laid",
            own ? own->id() : 0u, own ? own->name().c_str() : "", drawing, asked,
            static_cast<unsigned long long>(budget), segmentsDrawn_, rings);
    }
    if (path != nullptr) {
        // Charges the rings kept after coarsening, not those asked for: 3 segments of 2 rings add
        // 6.
        path->addRings(section.sectorId, static_cast<std::uint32_t>(segmentsDrawn_ * rings));
    }
    return rings;
}

void VxEntityLevelPathCc::placeOnPath(engine::Node* node, float t) const
{
    // Each segment needs four control points and a frame at both of its ends, so there must be one
    // more frame than segments.
    if (node == nullptr || section_ == nullptr || section_->segments.empty() ||
        section_->controlPoints.size() < 4 * section_->segments.size() ||
        section_->frames.size() < section_->segments.size() + 1) {
        return;
    }
    // Casting NaN or infinity to an index would be undefined, so they count as the start of the
    // section.
    if (!std::isfinite(t)) {
        t = 0.0f;
    }
    const std::size_t count = section_->segments.size();
    const float whole = std::trunc(t);
    // The whole part of t picks the segment and the rest is the curve parameter. With 3 segments,
    // 1.25 gives segment 1 at u = 0.25, while 3.5 is held to segment 2 with u = 1.5, so a t past
    // either end runs on along the end segment's curve. The range is compared in float, before the
    // cast.
    std::size_t s =
        whole < 0.0f ? 0 : (whole >= static_cast<float>(count) ? count - 1 : static_cast<std::size_t>(whole));
    const float u = t - static_cast<float>(s);
    const engine::Vec3* p = &section_->controlPoints[4 * s];
    const engine::Vec3 point = bezierPoint(u, p[0], p[1], p[2], p[3]);
    const engine::Vec3 ahead = bezierPoint(u + 0.01f, p[0], p[1], p[2], p[3]);
    const engine::Vec3 up = blendUpVectors(u, section_->frames[s], section_->frames[s + 1]);
    node->setPosition3D(point);
    engine::Quaternion rotation = node->getRotationQuat();
    // The node is moved in any case, but turned only when a look-at rotation could be made;
    // otherwise it keeps its present one.
    if (quaternionLookAt(point, ahead, up, &rotation)) {
        node->setRotationQuat(rotation);
    }
}
