/*
 * Lays level sections end to end as the path is travelled and drops them once they lie behind.
 * Sections join through anchorTransform_, the place where the next one begins, which addSection
 * moves on by the section's end border. update drives the rest: it advances pathPosition_, finds
 * the point there, lays at most one section ahead, turns the anchor and drops at most one section
 * behind. Distances run on across sections, so a record's startDistance plus its length is where
 * the next record starts.
 */
#include "scene3d/path/VxScenePath.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/base/RandomHelper.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/objects/VxModelAssetActor.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxScreenNavigator.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

std::vector<std::shared_ptr<VxModelLevelBorder>> bordersOf(const VxModelLevelSection& section)
{
    std::vector<std::shared_ptr<VxModelLevelBorder>> borders;
    for (const std::shared_ptr<VxModel>& child : section.children()) {
        if (auto border = modelKindCast<VxModelLevelBorder>(child)) {
            borders.push_back(border);
        }
    }
    return borders;
}

// The first border of the type (0 start, 1 end), in child order.
std::shared_ptr<VxModelLevelBorder> borderOfType(const VxModelLevelSection& section, std::int32_t type)
{
    for (const std::shared_ptr<VxModelLevelBorder>& border : bordersOf(section)) {
        if (border->borderType() == type) {
            return border;
        }
    }
    return nullptr;
}

} // namespace

// A name's place in the table is its code, so the order must match the kPathShape constants. Text
// that is not in the table gives a strip here, while VxPathShapeGeometry::shapeCode turns unknown
// inherited text into no shape.
std::int32_t pathShapeCodeOf(const std::string& drawShape)
{
    static const char* const kNames[] = {"kStrip", "kCylinder", "kCubeInside", "kCubeOutside", "kNone", "kInherited"};
    for (std::int32_t code = 0; code < 6; ++code) {
        if (drawShape == kNames[code]) {
            return code;
        }
    }
    return kPathShapeStrip;
}

VxScenePath::VxScenePath(VxScreenScene3D* scene, std::vector<std::shared_ptr<VxModelLevelSection>> sectionModels)
    : scene_(scene), sectionModels_(std::move(sectionModels))
{
    init();
    if (scene_ != nullptr && scene_->model()) {
        addingThreshold_ = static_cast<float>(scene_->model()->addingThreshold());
        pathRotation_ = VxPhysicsGuard3D::fromData(scene_->model()->pathRotation(), engine::Vec3::ZERO,
                                                   VxPhysicsGuard3D::kAngle, *scene_->model(), "Path Rotation");
    }
}

VxScenePath::~VxScenePath()
{
    for (auto& retired : retiredNodes_) {
        retired.first->release();
    }
}

// Applied to a point, the order is scale, path rotation, border rotation, translation. The frames
// of the curve need the scale, which sets width and height; the anchor goes without it, or the
// scales would multiply from section to section.
engine::Mat4 VxScenePath::borderTransform(const VxModelLevelBorder& border, bool withScale) const
{
    const engine::Quaternion rotation =
        quaternionFromRotation(border.rotation()) * quaternionFromRotation(pathRotation_);
    engine::Mat4 result = engine::Mat4::createTranslation(border.position() * VxEntityCc::kNodeUnitsPerModelUnit) *
                          engine::Mat4::createRotation(rotation);
    if (withScale) {
        result = result * engine::Mat4::createScale(border.scale());
    }
    return result;
}

void VxScenePath::addFirstSection()
{
    if (!sections_.empty() || !scheduled_.empty() || sectionModels_.empty()) {
        return;
    }
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    const std::uint32_t stored = navigator->destinationSceneId();
    if (stored != 0) {
        for (const auto& model : sectionModels_) {
            if (model->id() == stored) {
                addSection(model, true);
                startActor();
                return;
            }
        }
    }
    addSection(sectionModels_.front(), true);
    navigator->setDestinationSceneId(sectionModels_.front()->id());
}

// Looks in the front section, not in the one just laid, for the first entity whose asset is an
// actor, because a path begun at the stored section may not lay the front one. A scene that
// already has characters is left as it is.
void VxScenePath::startActor()
{
    if (scene_ == nullptr || !scene_->characters().empty()) {
        return;
    }
    for (const std::shared_ptr<VxModel>& child : sectionModels_.front()->children()) {
        auto entity = modelKindCast<VxModelEntityAsset>(child);
        if (entity && modelCast<VxModelAssetActor>(entity->asset())) {
            scene_->buildEntity(entity, scene_, sectorCounter_, true);
            return;
        }
    }
}

// The border count is tested on each call until the section is refused, but the costlier trial
// laying runs once per id: its answer is kept in checkedSections_ or refusedSections_, so borders
// moved afterwards are not measured again.
bool VxScenePath::refused(const VxModelLevelSection& model)
{
    if (refusedSections_.count(model.id()) != 0) {
        return true;
    }
    const std::size_t borders = bordersOf(model).size();
    if (borders < 2) {
        refusedSections_.insert(model.id());
        log("[VxScenePath] level section %u \"%s\" refused: %zu border(s), a section needs two to make a path",
            model.id(), model.name().c_str(), borders);
        return true;
    }
    if (checkedSections_.count(model.id()) != 0) {
        return false;
    }
    // Laid once where the path begins: the section's own shape, wherever it
    // is placed later.
    const std::string why = unusablePath(model);
    if (why.empty()) {
        checkedSections_.insert(model.id());
        return false;
    }
    refuse(model, why);
    return true;
}

void VxScenePath::refuse(const VxModelLevelSection& model, const std::string& why)
{
    if (!refusedSections_.insert(model.id()).second) {
        return;
    }
    const VxModel* scene = scene_ != nullptr ? scene_->model().get() : nullptr;
    log("[VxScenePath] level section %u \"%s\" refused on the path of scene %u \"%s\": %s", model.id(),
        model.name().c_str(), scene != nullptr ? scene->id() : 0U, scene != nullptr ? scene->name().c_str() : "",
        why.c_str());
}

std::string VxScenePath::unusablePath(const VxModelLevelSection& model) const
{
    for (const std::shared_ptr<VxModelLevelBorder>& border : bordersOf(model)) {
        if (!VxPhysicsGuard3D::usable(border->position(), VxPhysicsGuard3D::kLength) ||
            !VxPhysicsGuard3D::usable(border->rotation(), VxPhysicsGuard3D::kAngle) ||
            !VxPhysicsGuard3D::usable(border->scale(), VxPhysicsGuard3D::kFactor)) {
            return "border " + std::to_string(border->id()) + " \"" + border->name() +
                   "\" lies beyond 1e6 or is not a number (its position, rotation or scale), so its borders make no "
                   "path";
        }
    }
    VxSectionRecord record;
    const float length = layOut(model, engine::Mat4::IDENTITY, &record);
    if (record.segments.empty()) {
        return "its borders all lie at one place, so they make no path";
    }
    if (!std::isfinite(length) || !(length >= kMinSectionLength)) {
        char text[128];
        std::snprintf(text, sizeof text, "its borders make a path %g long, not a finite length of at least %g",
                      static_cast<double>(length), static_cast<double>(kMinSectionLength));
        return text;
    }
    for (const engine::Vec3& point : record.controlPoints) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
            return "its borders make a path of points that are not numbers";
        }
    }
    return std::string();
}

// Sums over the laid sections, so dropping a section gives its rings back without further
// bookkeeping.
std::uint64_t VxScenePath::ringsOnPath() const
{
    std::uint64_t rings = 0;
    for (const VxSectionRecord& record : sections_) {
        rings += record.ringsLaid;
    }
    return rings;
}

void VxScenePath::addRings(std::int32_t sectorId, std::uint32_t rings)
{
    for (VxSectionRecord& record : sections_) {
        if (record.sectorId == sectorId) {
            record.ringsLaid += rings;
            return;
        }
    }
}

// The order of steps is fixed. The anchor first moves back by the start border, so that this
// border lands on the end of the path; a first section or an initSection skips this. The record
// must exist before the entities are laid, since level paths look it up by sector, and
// sectorCounter_ rises last because both steps use it. With unrotated borders at z 10 (start) and
// z -40 (end), the anchor moves -10, then -40: 50 further along.
void VxScenePath::addSection(const std::shared_ptr<VxModelLevelSection>& model, bool first)
{
    if (refused(*model)) {
        return;
    }
    log("adding level section withID: %d (distance:%f)", static_cast<int>(model->id()),
        static_cast<double>(remainingDistance_));
    if (!model->initSection() && !first) {
        advanceAnchor(model, true);
    }
    engine::Node* node = nullptr;
    const float length = buildSection(model, &node);
    if (scene_ != nullptr) {
        scene_->layLevelEntities(model, node, sectorCounter_);
    }
    advanceAnchor(model, false);
    remainingDistance_ += length;
    sectorCounter_ += 1;
}

void VxScenePath::advanceAnchor(const std::shared_ptr<VxModelLevelSection>& model, bool start)
{
    const std::shared_ptr<VxModelLevelBorder> border = borderOfType(*model, start ? 0 : 1);
    if (!border) {
        log("Error: advancing level section space. Entity not found");
        return;
    }
    const engine::Mat4 placed = borderTransform(*border, false);
    anchorTransform_ = anchorTransform_ * (start ? placed.getInversed() : placed);
}

// Fills the record with one curve per pair of neighbouring borders, in borderIndex order; the
// stable sort keeps child order for equal indices. The anchor multiplies the frames, so points and
// frames come out in the path's space rather than the section's.
float VxScenePath::layOut(const VxModelLevelSection& model, const engine::Mat4& anchor, VxSectionRecord* record) const
{
    std::vector<std::shared_ptr<VxModelLevelBorder>> borders = bordersOf(model);
    std::stable_sort(borders.begin(), borders.end(),
                     [](const auto& a, const auto& b) { return a->borderIndex() < b->borderIndex(); });
    if (borders.size() < 2) {
        return 0.0f;
    }
    std::vector<engine::Mat4> frames;
    for (const auto& border : borders) {
        frames.push_back(anchor * borderTransform(*border, true));
    }
    float total = 0.0f;
    for (std::size_t i = 1; i < borders.size(); ++i) {
        const engine::Mat4& a = frames[i - 1];
        const engine::Mat4& b = frames[i];
        const engine::Vec3 pa = a.getTranslation();
        const engine::Vec3 pb = b.getTranslation();
        const float d = pa.distance(pb);
        // Skips borders at the same place and distances that are NaN, so a section can have fewer
        // segments than border pairs, or none.
        if (!(d > 0.0f)) {
            continue;
        }
        // The inner control points lie a third of the distance along the borders' own z axes:
        // forward (-z) from the first, back (+z) from the second. Unscaled, unrotated borders at z
        // 0 and z -300 give 0, -100, -200 and -300, a straight line. A border's z scale stretches
        // its handle.
        const std::vector<engine::Vec3> points = {pa, a.transformPoint(engine::Vec3(0.0f, 0.0f, -d / 3.0f)),
                                                  b.transformPoint(engine::Vec3(0.0f, 0.0f, d / 3.0f)), pb};
        record->controlPoints.insert(record->controlPoints.end(), points.begin(), points.end());
        record->frames.push_back(a);
        VxPathSegment segment;
        segment.length = bezierSampledLength(points, &record->samples);
        // A segment takes shape and texture from the border at its end; those of the first border
        // are not used.
        segment.shape = pathShapeCodeOf(borders[i]->drawShape());
        segment.texture = borders[i]->textureSprite();
        total += segment.length;
        record->segments.push_back(std::move(segment));
    }
    // Closes the list: segment k lies between frames k and k + 1, and readers of the record index
    // it that way.
    record->frames.push_back(frames.back());
    record->length = total;
    return total;
}

// Lays the section at the present anchor and appends its record. The record's points already
// include the anchor, while the node gets it as an additional transform, so that children placed
// in the section's own coordinates line up with the curve.
float VxScenePath::buildSection(const std::shared_ptr<VxModelLevelSection>& model, engine::Node** node)
{
    VxSectionRecord record;
    if (bordersOf(*model).size() < 2) {
        return 0.0f;
    }
    const float total = layOut(*model, anchorTransform_, &record);
    record.sectorId = sectorCounter_;
    // After every laid section was dropped, the path goes on where the last
    // one ended.
    record.startDistance = sections_.empty() ? laidEnd_ : sections_.back().startDistance + sections_.back().length;
    record.model = model;
    laidEnd_ = record.startDistance + total;
    lastLaid_ = model;
    if (scene_ != nullptr) {
        record.node = engine::Node::create();
        scene_->addChild(record.node);
        record.node->setCameraMask(scene_->getCameraMask(), true);
        record.node->setAdditionalTransform(anchorTransform_);
    }
    *node = record.node;
    sections_.push_back(std::move(record));
    return total;
}

// Lays at most one section a call. A threshold of 0 turns off automatic laying and leaves the
// scheduled sections, which then go in whatever the distance. Otherwise a section is laid while
// less than the threshold remains ahead: with 1000, 900 remaining lays one and 1200 none.
void VxScenePath::addNextSection()
{
    if (addingThreshold_ != 0.0f && !(addingThreshold_ > remainingDistance_)) {
        return;
    }
    if (sections_.size() >= kMaxSections) {
        if (!fullLogged_) {
            fullLogged_ = true;
            log("[VxScenePath] no more level sections laid ahead: the path holds %zu, the most it keeps, short of "
                "its \"Adding Threshold\" %g",
                sections_.size(), static_cast<double>(addingThreshold_));
        }
        return;
    }
    if (!scheduled_.empty()) {
        const std::shared_ptr<VxModelLevelSection> model = scheduled_.front();
        scheduled_.pop_front();
        addSection(model, !lastLaid_);
        return;
    }
    if (addingThreshold_ == 0.0f) {
        return;
    }
    std::vector<std::shared_ptr<VxModelLevelSection>> candidates;
    for (const auto& model : sectionModels_) {
        if (!model->muted() && refusedSections_.count(model->id()) == 0) {
            candidates.push_back(model);
        }
    }
    if (candidates.size() < 2) {
        return;
    }
    if (VxModelGeneralSettings::shared()->scenesRandomized()) {
        // Starts at 1, so the first candidate is not drawn: four candidates give 1, 2 or 3.
        const int index = engine::RandomHelper::random_int<int>(1, static_cast<int>(candidates.size()) - 1);
        addSection(candidates[static_cast<std::size_t>(index)], !lastLaid_);
        return;
    }
    if (!lastLaid_) {
        addFirstSection();
        return;
    }
    // The last laid, even when it has been dropped since.
    const auto last = std::find(candidates.begin(), candidates.end(), lastLaid_);
    // Goes on to the candidate after the last laid, without wrapping round: after the final one,
    // or when the last laid is no longer a candidate, nothing more is laid.
    if (last != candidates.end() && last + 1 != candidates.end()) {
        addSection(*(last + 1), false);
    }
}

// Speed counts units per frame at 60 frames a second: speed 5 gives 5 units for dt 1/60 and 10 for
// 1/30. An advance that would make the position infinite is dropped too; a refusal gives 0 and is
// logged once.
float VxScenePath::usableAdvance(float dt)
{
    const float speed = scene_ != nullptr ? scene_->speed() : 0.0f;
    const float advance = speed * dt * 60.0f;
    if (VxPhysicsGuard3D::usable(speed, kMaxSpeed) && std::isfinite(pathPosition_ + advance)) {
        return advance;
    }
    if (!speedRefused_) {
        speedRefused_ = true;
        log("[VxScenePath] path speed %g refused: not a finite number within %g; the path stands still while it "
            "lasts",
            static_cast<double>(speed), static_cast<double>(kMaxSpeed));
    }
    return 0.0f;
}

// pointAtDistance must run before the anchor is turned, because it stores the segment and t that
// the up vector is blended from. The previous values are saved at the end, since the turn needs
// the old anchor point and remainingDistance_ the old position.
void VxScenePath::update(float dt)
{
    if (!std::isfinite(pathPosition_)) {
        if (!positionRefused_) {
            positionRefused_ = true;
            log("[VxScenePath] path position %g refused: not a finite number; it stays at %g",
                static_cast<double>(pathPosition_), static_cast<double>(lastPathPosition_));
        }
        pathPosition_ = lastPathPosition_;
    }
    pathPosition_ += usableAdvance(dt);
    remainingDistance_ -= pathPosition_ - lastPathPosition_;
    anchorPosition_ = pointAtDistance(pathPosition_);
    addNextSection();
    removeEmptyRetiredNodes();
    if (sections_.empty()) {
        return;
    }
    if (currentIndex_ < sections_.size()) {
        const VxSectionRecord& record = sections_[currentIndex_];
        const std::uint32_t k = record.segmentIndex;
        if (k + 1 < record.frames.size()) {
            const engine::Vec3 up = blendUpVectors(record.segmentT, record.frames[k], record.frames[k + 1]);
            quaternionLookAt(previousAnchorPosition_, anchorPosition_, up, &anchorRotation_);
        }
    }
    const float deletion =
        scene_ != nullptr && scene_->model() ? static_cast<float>(scene_->model()->deletionThreshold()) : 0.0f;
    // With a deletion threshold of 200, a first section from 0 to 500 goes once the position
    // passes 700.
    if (pathPosition_ - deletion > sections_.front().startDistance + sections_.front().length) {
        // A section dropped before the path reached it would be laid and
        // dropped again every frame: it is refused instead.
        if (sections_.front().startDistance > pathPosition_) {
            char why[160];
            std::snprintf(why, sizeof why,
                          "the path drops it before reaching it (\"Deletion Threshold\" %g reaches past its every "
                          "border at once)",
                          static_cast<double>(deletion));
            refuse(*sections_.front().model, why);
        }
        purgeFirstSection();
    }
    previousAnchorPosition_ = anchorPosition_;
    lastPathPosition_ = pathPosition_;
}

// Finds the segment under distance by stepping from the stored place: at most one section and one
// segment forward a call, and not backward, so a long jump is caught up over several calls. With
// store false the stored place stays as it is. Take a record starting at 1000 with segments of 300
// and 200, asked for 1350 from segment 0: local 350 passes 300, so the answer is segment 1 with t
// = (350 - 300) / 200 = 0.25.
bool VxScenePath::currentSegment(float distance, bool store, std::uint32_t* recordIndex, std::uint32_t* segment,
                                 float* t)
{
    if (currentIndex_ >= sections_.size()) {
        return false;
    }
    std::uint32_t index = currentIndex_;
    if (distance > sections_[index].startDistance + sections_[index].length && index + 1 < sections_.size()) {
        log("Sector Advanced");
        index += 1;
        if (store) {
            currentIndex_ = index;
        }
    }
    *recordIndex = index;
    VxSectionRecord& record = sections_[index];
    if (record.segments.empty()) {
        return false;
    }
    std::uint32_t k = std::min<std::uint32_t>(record.segmentIndex, record.segments.size() - 1);
    float before = 0.0f;
    for (std::uint32_t i = 0; i < k; ++i) {
        before += record.segments[i].length;
    }
    const float local = distance - record.startDistance;
    if (local - before > record.segments[k].length && k + 1 < record.segments.size()) {
        before += record.segments[k].length;
        k += 1;
        if (store) {
            record.segmentIndex = k;
        }
    }
    const float length = record.segments[k].length;
    // Not clamped: past the end of the last segment t exceeds 1. A segment without length gives 0.
    const float value = length > 0.0f ? (local - before) / length : 0.0f;
    if (store) {
        record.segmentT = value;
    }
    *segment = k;
    *t = value;
    return true;
}

// Stores the place it finds, so a distance other than pathPosition_ would also shift what pathSize
// and the anchor's turn read. With no section laid it returns the origin.
engine::Vec3 VxScenePath::pointAtDistance(float distance)
{
    std::uint32_t index = 0;
    std::uint32_t k = 0;
    float t = 0.0f;
    if (!currentSegment(distance, true, &index, &k, &t)) {
        return engine::Vec3(0.0f, 0.0f, 0.0f);
    }
    const std::vector<engine::Vec3>& p = sections_[index].controlPoints;
    return bezierPoint(t, p[4 * k], p[4 * k + 1], p[4 * k + 2], p[4 * k + 3]);
}

engine::Vec3 VxScenePath::pathTangent()
{
    std::uint32_t index = 0;
    std::uint32_t k = 0;
    float t = 0.0f;
    if (!currentSegment(pathPosition_, false, &index, &k, &t)) {
        return engine::Vec3(0.0f, 0.0f, 0.0f);
    }
    const std::vector<engine::Vec3>& p = sections_[index].controlPoints;
    return bezierTangent(t, p[4 * k], p[4 * k + 1], p[4 * k + 2], p[4 * k + 3]);
}

// Searches the laid sections from the front and, unlike pointAtDistance, changes nothing on the
// path. A distance outside them leaves position and rotation untouched, so the caller must set
// them beforehand. Ranges include their start and not their end, so a shared border belongs to the
// later section.
void VxScenePath::transformAtDistance(float distance, engine::Vec3* position, engine::Quaternion* rotation,
                                      bool keepLevel) const
{
    for (const VxSectionRecord& record : sections_) {
        if (!(record.startDistance <= distance && distance < record.startDistance + record.length) ||
            record.segments.empty()) {
            continue;
        }
        // Stands in when rounding leaves the distance just past the summed lengths: the end of the
        // last segment.
        std::size_t k = record.segments.size() - 1;
        float t = 1.0f;
        float sum = record.startDistance;
        for (std::size_t i = 0; i < record.segments.size(); ++i) {
            const float length = record.segments[i].length;
            if (sum <= distance && distance < sum + length) {
                k = i;
                t = (distance - sum) / length;
                break;
            }
            sum += length;
        }
        const engine::Vec3* p = &record.controlPoints[4 * k];
        engine::Vec3 point = bezierPoint(t, p[0], p[1], p[2], p[3]);
        // The direction is taken from a point 0.1 of the parameter back. keepLevel gives the point
        // that one's height, which makes the direction horizontal and also changes the position
        // returned.
        const engine::Vec3 behind = bezierPoint(t - 0.1f, p[0], p[1], p[2], p[3]);
        if (keepLevel) {
            point.y = behind.y;
        }
        if (position != nullptr) {
            *position = point;
        }
        if (rotation != nullptr) {
            quaternionLookAt(behind, point, blendUpVectors(t, record.frames[k], record.frames[k + 1]), rotation);
        }
        return;
    }
}

// An entity with a sector is measured against its own section, so another part of the path that
// passes closer does not claim it. If that section has been dropped the result is 0, with a
// warning.
float VxScenePath::positionOnPath(const VxEntityCc* entity, bool searchAll) const
{
    const engine::Vec3 point = entity->getNodeToWorldTransform().getTranslation();
    if (searchAll || entity->sectorId() == 0) {
        return positionOfPoint(point);
    }
    for (const VxSectionRecord& record : sections_) {
        if (record.sectorId == entity->sectorId()) {
            return record.startDistance + polylineDistanceOfPoint(record.samples, point, nullptr);
        }
    }
    log("[VxScenePath] Warning Sector Not Found");
    return 0.0f;
}

float VxScenePath::positionOfPoint(const engine::Vec3& point) const
{
    float best = std::numeric_limits<float>::infinity();
    float result = 0.0f;
    for (const VxSectionRecord& record : sections_) {
        engine::Vec3 nearest;
        const float along = polylineDistanceOfPoint(record.samples, point, &nearest);
        if (record.samples.empty()) {
            continue;
        }
        const float gap = nearest.distance(point);
        if (gap < best) {
            best = gap;
            result = record.startDistance + along;
        }
    }
    return result;
}

// Blends the border scales with the same easing as VxPathShapeGeometry::build, so the size follows
// the drawn surface: scales 1 and 3 at e = 0.5 give 2. t is clamped because currentSegment lets it
// pass 1.
engine::Vec2 VxScenePath::pathSize() const
{
    if (currentIndex_ >= sections_.size() || sections_[currentIndex_].frames.size() < 2) {
        return engine::Vec2(0.0f, 0.0f);
    }
    const VxSectionRecord& record = sections_[currentIndex_];
    const std::size_t k = std::min<std::size_t>(record.segmentIndex, record.frames.size() - 2);
    const float e = easeInOutQuad(std::clamp(record.segmentT, 0.0f, 1.0f));
    engine::Vec3 s0;
    engine::Vec3 s1;
    record.frames[k].getScale(&s0);
    record.frames[k + 1].getScale(&s1);
    return engine::Vec2((1.0f - e) * s0.x + e * s1.x, (1.0f - e) * s0.y + e * s1.y);
}

engine::Plane VxScenePath::groundPlane() const
{
    engine::Mat4 transform;
    if (!sectionModels_.empty() && sectionModels_.front()->initSection()) {
        if (auto border = borderOfType(*sectionModels_.front(), 1)) {
            transform = borderTransform(*border, true);
        }
    }
    return engine::Plane(transform.getUpVector(), anchorPosition_);
}

// The node is retained and set aside, not removed, because entities of the sector may still be on
// it; removeEmptyRetiredNodes lets it go later. first refers into sections_, so it must not be
// used after the erase. currentIndex_ drops by one to keep naming the same record.
void VxScenePath::purgeFirstSection()
{
    if (sections_.empty()) {
        return;
    }
    const VxSectionRecord& first = sections_.front();
    if (first.node != nullptr) {
        first.node->retain();
        retiredNodes_.emplace_back(first.node, first.sectorId);
    }
    if (scene_ != nullptr) {
        scene_->retireSector(first.sectorId);
    }
    sections_.erase(sections_.begin());
    if (currentIndex_ > 0) {
        currentIndex_ -= 1;
    }
}

// Lets a node go when something else has detached it, or when it has no children and the scene has
// finished retiring its sector. The others are shifted to the front of the same list and the tail
// is erased.
void VxScenePath::removeEmptyRetiredNodes()
{
    if (scene_ == nullptr) {
        return;
    }
    auto kept = retiredNodes_.begin();
    for (auto& retired : retiredNodes_) {
        engine::Node* node = retired.first;
        const bool gone = node->getParent() == nullptr;
        if (gone || (node->getChildrenCount() == 0 && !scene_->isSectorRetiring(retired.second))) {
            node->removeFromParent();
            node->release();
        } else {
            *kept++ = retired;
        }
    }
    retiredNodes_.erase(kept, retiredNodes_.end());
}

// Acts on the first section of that name and stops there, even when it is muted. A scheduled one
// waits for addNextSection; an immediate one is laid at once.
void VxScenePath::addLevel(const std::string& name, bool schedule)
{
    for (const auto& model : sectionModels_) {
        if (model->name() != name) {
            continue;
        }
        if (model->muted()) {
            log("[VxScenePath] level section '%s' is muted, adding skipped", name.c_str());
        } else if (schedule) {
            scheduled_.push_back(model);
        } else {
            addSection(model, false);
        }
        return;
    }
}

// The pointer goes into sections_, so it holds only until a section is laid or dropped.
VxSectionRecord* VxScenePath::sectionOfSector(std::int32_t sectorId)
{
    for (VxSectionRecord& record : sections_) {
        if (record.sectorId == sectorId) {
            return &record;
        }
    }
    log("[VxScenePath] Warning, Sector Not Found");
    return nullptr;
}

std::int32_t VxScenePath::currentSectorId() const
{
    return currentIndex_ < sections_.size() ? sections_[currentIndex_].sectorId : 0;
}

std::string VxScenePath::levelNameOfSector(std::int32_t sectorId) const
{
    for (const VxSectionRecord& record : sections_) {
        if (record.sectorId == sectorId) {
            return record.model->name();
        }
    }
    return std::string();
}
