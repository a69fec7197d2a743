#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"
#include "scene3d/VxScenePathQueries.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class VxEntityCc;
class VxModelLevelBorder;
class VxModelLevelSection;
class VxModelSpriteContainer;
class VxScreenScene3D;

// How a path segment is drawn, from its end border's "Draw Shape".
enum PathShapeCode : std::int32_t {
    kPathShapeStrip = 0,
    kPathShapeCylinder = 1,
    kPathShapeCubeInside = 2,
    kPathShapeCubeOutside = 3,
    kPathShapeNone = 4,
    kPathShapeInherited = 5,
};
// "kStrip" 0 ... "kInherited" 5 by exact comparison; any other text 0.
std::int32_t pathShapeCodeOf(const std::string& drawShape);

// One cubic Bezier segment of a laid section.
struct VxPathSegment {
    float length = 0.0f;
    std::int32_t shape = kPathShapeStrip;
    std::shared_ptr<VxModelSpriteContainer> texture;
};

// One laid level section.
struct VxSectionRecord {
    std::int32_t sectorId = 0;
    // The sum of its segment lengths.
    float length = 0.0f;
    // The path distance at which the section begins.
    float startDistance = 0.0f;
    // Four per segment: P0, P1, P2, P3.
    std::vector<engine::Vec3> controlPoints;
    // Eleven per segment (t = 0, 0.1, ... 1).
    std::vector<engine::Vec3> samples;
    // The placed start border of each segment, then the last border.
    std::vector<engine::Mat4> frames;
    std::vector<VxPathSegment> segments;
    // The parameter of the path position in the current segment.
    float segmentT = 0.0f;
    // The node the section's entities are built under, a child of the scene.
    engine::Node* node = nullptr;
    std::uint32_t segmentIndex = 0;
    std::shared_ptr<VxModelLevelSection> model;
    // Rings the level paths bound to this section have laid, all together.
    std::uint32_t ringsLaid = 0;
};

// The endless path of a 3D scene. The scene's level sections are laid one
// after another: each section's borders (sorted by "Border Index") define a
// chain of cubic Bezier segments, the section's start border is placed on
// the end border of the section before, and its entities are built under a
// node carrying that placement, in a sector of their own. Each frame the
// path position advances by the scene's speed (or is set from the first
// character), the anchor (point and look-at rotation there) follows, a
// section is added ahead when the laid length runs short (from the schedule
// of addLevel, else at random or in order) and the oldest is dropped once the
// position is "Deletion Threshold" past its end (its sector retires).
//
// A section whose borders make no usable path (fewer than two, one beyond
// the physics bounds or not a number, all at one place, a path shorter than
// kMinSectionLength) is refused once, with one line naming the section and
// the scene, and never laid (nor its entities built); so is a section that
// the "Deletion Threshold" drops before the path position has reached it
// (it would be laid and dropped again every frame). At most
// kMaxSections are on the path at once. A path speed or position that is no
// finite number (a speed beyond kMaxSpeed) is refused with one line, the
// path keeping its place. Once sections have
// been laid, the next one follows the last laid even when every laid section
// has been dropped since: it begins at the end of that one (never again at
// distance 0) and is never taken for the first.
//
// Distances are in node units. The anchor rotation only changes when the
// anchor moved: the path never looks from a point to the same point. The
// node of a dropped section stays until its sector has left the scene's
// retiring sectors and it has no children; the scene's end frees the rest.
class VxScenePath : public engine::Node, public VxScenePathQueries {
public:
    // A section shorter than this (in node units, 0.02 m) makes no path: the
    // path would lay it again every frame without getting ahead.
    static constexpr float kMinSectionLength = 1.0f;
    // The sections on the path at once: a level of the tool's size keeps a
    // handful ahead; an "Adding Threshold" far beyond its sections would
    // otherwise lay one more every frame without end.
    static constexpr std::size_t kMaxSections = 256;
    // The path speed, in node units a frame (about 1e6 m/s at 60 frames a
    // second is 8e5): a larger one leaves every section behind each frame.
    static constexpr float kMaxSpeed = 1.0e6f;

    VxScenePath(VxScreenScene3D* scene, std::vector<std::shared_ptr<VxModelLevelSection>> sectionModels);
    ~VxScenePath() override;

    // The first section: the navigator's stored section when a section model
    // has that id (then the first section's actor when the scene has no
    // character), else the first section model, whose id the navigator
    // stores. Only while nothing is laid or scheduled.
    void addFirstSection();
    // One step of the path (called by the scene's frame, not scheduled).
    void update(float dt) override;
    // The first section model of that "Name": scheduled, or laid at once
    // without schedule; a muted one is logged and skipped.
    void addLevel(const std::string& name, bool schedule);
    // Drops the oldest record; its sector retires.
    void purgeFirstSection();

    float pathPosition() const override { return pathPosition_; }
    void setPathPosition(float position) { pathPosition_ = position; }
    engine::Vec3 anchorPosition() const override { return anchorPosition_; }
    const engine::Quaternion& anchorRotation() const { return anchorRotation_; }
    bool autoPositionUpdate() const { return autoPositionUpdate_; }
    void setAutoPositionUpdate(bool on) { autoPositionUpdate_ = on; }

    // The point and look-at rotation at the distance (the section whose
    // [start, end) holds it; a distance past its last segment by rounding
    // takes that segment at t = 1); outputs untouched outside every section,
    // rotation untouched when no direction is defined there. keepLevel takes
    // the height of the point 0.1 behind. Reads the records only.
    void transformAtDistance(float distance, engine::Vec3* position, engine::Quaternion* rotation,
                             bool keepLevel) const;
    // The path distance of the entity's world position: over every section
    // when searchAll or the entity is in sector 0, else in its sector's.
    float positionOnPath(const VxEntityCc* entity, bool searchAll) const override;
    // The path distance of the sample polyline point nearest to the point.
    float positionOfPoint(const engine::Vec3& point) const;
    // The border scales (x, y) blended at the current position.
    engine::Vec2 pathSize() const;
    // The unit tangent at the path position; zero without a segment.
    engine::Vec3 pathTangent();
    // Through the anchor, normal the up axis of the first border of type 1
    // of the first section model when that is an "Init Section", else y.
    engine::Plane groundPlane() const;

    // The record of the sector, or null (logged).
    VxSectionRecord* sectionOfSector(std::int32_t sectorId);
    std::int32_t currentSectorId() const;
    std::string levelNameOfSector(std::int32_t sectorId) const;

    const std::vector<VxSectionRecord>& sections() const { return sections_; }
    std::uint32_t currentIndex() const { return currentIndex_; }
    std::int32_t sectorCounter() const { return sectorCounter_; }
    float remainingDistance() const { return remainingDistance_; }
    const std::list<std::shared_ptr<VxModelLevelSection>>& scheduled() const { return scheduled_; }
    const engine::Mat4& anchorTransform() const { return anchorTransform_; }
    // The nodes of dropped sections not yet removed.
    std::size_t retiredNodeCount() const { return retiredNodes_.size(); }

    // The border's transform (translation x 50, rotation after the scene's
    // "Path Rotation", scale) and the same without the scale.
    engine::Mat4 borderTransform(const VxModelLevelBorder& border, bool withScale) const;

    // The rings laid on the sections still on the path, all together, and
    // more of them on the section of that sector.
    std::uint64_t ringsOnPath() const;
    void addRings(std::int32_t sectorId, std::uint32_t rings);

private:
    void addSection(const std::shared_ptr<VxModelLevelSection>& model, bool first);
    // Whether the section makes no usable path (refused with one line the
    // first time): fewer than two borders, a border beyond the bounds or not
    // a number, every border at one place, a path shorter than
    // kMinSectionLength.
    bool refused(const VxModelLevelSection& model);
    void refuse(const VxModelLevelSection& model, const std::string& why);
    // Why the section's borders, laid where the path begins, make no usable
    // path; empty when they do.
    std::string unusablePath(const VxModelLevelSection& model) const;
    // The section's segments placed at the anchor into the record (control
    // points, samples, frames, segments, length); its length.
    float layOut(const VxModelLevelSection& model, const engine::Mat4& anchor, VxSectionRecord* record) const;
    // This update's advance of the path position: 0 (with one line the
    // first time) while the scene's speed is no finite number within
    // kMaxSpeed.
    float usableAdvance(float dt);
    void advanceAnchor(const std::shared_ptr<VxModelLevelSection>& model, bool start);
    float buildSection(const std::shared_ptr<VxModelLevelSection>& model, engine::Node** node);
    void addNextSection();
    void startActor();
    engine::Vec3 pointAtDistance(float distance);
    // The segment and parameter of the distance in the current record,
    // stepping the current record (logged) and segment as pointAtDistance
    // does when store is set.
    bool currentSegment(float distance, bool store, std::uint32_t* recordIndex, std::uint32_t* segment, float* t);
    void removeEmptyRetiredNodes();

    VxScreenScene3D* scene_ = nullptr;
    bool autoPositionUpdate_ = true;
    std::vector<VxSectionRecord> sections_;
    std::uint32_t currentIndex_ = 0;
    std::int32_t sectorCounter_ = 1;
    float remainingDistance_ = 0.0f;
    float addingThreshold_ = 0.0f;
    float pathPosition_ = 0.0f;
    float lastPathPosition_ = 0.0f;
    engine::Vec3 anchorPosition_;
    engine::Vec3 previousAnchorPosition_;
    engine::Quaternion anchorRotation_;
    std::vector<std::shared_ptr<VxModelLevelSection>> sectionModels_;
    std::list<std::shared_ptr<VxModelLevelSection>> scheduled_;
    engine::Mat4 anchorTransform_;
    // Sections that make no usable path, by model id, and those found
    // usable.
    std::unordered_set<std::uint32_t> refusedSections_;
    std::unordered_set<std::uint32_t> checkedSections_;
    engine::Vec3 pathRotation_;
    bool speedRefused_ = false;
    bool positionRefused_ = false;
    bool fullLogged_ = false;
    // The section laid last and the distance at which it ends (they stay
    // when it is dropped).
    std::shared_ptr<VxModelLevelSection> lastLaid_;
    float laidEnd_ = 0.0f;
    // Dropped sections' nodes with their sector ids.
    std::vector<std::pair<engine::Node*, std::int32_t>> retiredNodes_;
};
