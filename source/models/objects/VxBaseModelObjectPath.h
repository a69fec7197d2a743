#pragma once

#include "engine/math/Vec2.h"
#include "models/objects/VxModelObjectAsset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeStringList;

// The generated base of the path object: a polyline of points along which
// the 2D world carries objects, with its search radius, speed and pull. The
// points are its own data beyond the attributes, stored under "points" as
// [x, y] pairs. It keeps the asset object's collision shape.
class VxBaseModelObjectPath : public VxModelObjectAsset {
public:
    explicit VxBaseModelObjectPath(const std::string& name);
    // A copy holds the same points.
    VxBaseModelObjectPath(const VxBaseModelObjectPath& source);

    // The model's keys and "points".
    void collectKeys() override;
    // The model's record, then "points", always (empty without points).
    void packAttributes(VxPackContext& context) override;
    // The model's record; then "points", when present, replaces the points
    // held. Anything but an array of [x, y] number pairs throws
    // msgpack::type_error.
    void unpackAttributes(const VxPackContext& context) override;
    // The model's dictionary; then the points of the "{x,y}" texts of
    // "points" are appended, in order, behind those held (elements that are
    // no point texts are skipped).
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    // The model's dictionary and "points": one "{%.3f,%.3f}" text per point.
    engine::__Dictionary* toDictionary() const override;

    // 30 x 30 at any time.
    engine::Size contentSize(float time) const override;

    const std::vector<engine::Vec2>& points() const { return m_points; }
    void setPoints(const std::vector<engine::Vec2>& points) { m_points = points; }

    float searchRadius() const;
    float speed() const;
    float attractionForce() const;
    bool keepVelocity() const;
    bool imageDirection() const;
    std::string playMode() const;
    std::string affectedAsset() const;
    std::string objectAsset() const;
    std::string imageTransition() const;
    // "Object Asset" read as a signed number; 0 without one.
    std::int32_t objectAssetId() const;

protected:
    std::vector<engine::Vec2> m_points;
    VxAttributeFloat* m_searchRadius = nullptr;
    VxAttributeFloat* m_speed = nullptr;
    VxAttributeFloat* m_attractionForce = nullptr;
    VxAttributeBool* m_keepVelocity = nullptr;
    VxAttributeBool* m_imageDirection = nullptr;
    VxAttributeStringList* m_playMode = nullptr;
    VxAttributeStringList* m_affectedAsset = nullptr;
    VxAttributeStringList* m_objectAsset = nullptr;
    VxAttributeStringList* m_imageTransition = nullptr;
};
