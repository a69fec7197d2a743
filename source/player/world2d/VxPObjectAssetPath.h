#pragma once

#include "engine/math/Vec2.h"
#include "player/world2d/VxPObjectAsset.h"

#include <cstdint>
#include <memory>
#include <vector>

class VxModelObjectPath;

// An invisible chain of points in a 2D world. Asset objects that come within
// its search radius are caught and pulled along it, point after point, by
// steering their bodies' velocities: once (dropped at the end), in a loop
// (put back at the start) or back and forth, optionally turned to face their
// way. A passenger carries the on-path kind bit, is immovable and has no
// gravity until it is released. The path has no body and draws nothing.
class VxPObjectAssetPath : public VxPObjectAsset {
public:
    enum PlayMode : std::int32_t {
        kPlayModeSingle = 0,
        kPlayModeLoop = 1,
        kPlayModePingPong = 2,
    };
    enum Affects : std::int32_t {
        kAffectsAll = 0,
        kAffectsCharacter = 1,
        kAffectsAssets = 2,
    };

    // One object being carried (not retained).
    struct Passenger {
        VxPObjectAsset* object = nullptr;
        // The index of the next point.
        std::int32_t targetIndex = 0;
        // The point it is pulled toward, in the game field's space.
        engine::Vec2 target;
        // +1 forward, -1 back.
        std::int32_t direction = 1;
    };

    explicit VxPObjectAssetPath(const std::shared_ptr<VxModelObject>& model);
    // Takes its removal callback off every passenger: a passenger removed
    // later must not call back into a freed path.
    ~VxPObjectAssetPath() override;
    static VxPObjectAsset* create(const std::shared_ptr<VxModelObject>& model);

    // Releases every passenger, then leaves the scene graph.
    void cleanup() override;
    // State 4 releases every passenger.
    void setState(std::int32_t state) override;
    void draw(engine::Renderer*, const engine::Mat4&, std::uint32_t) override {}
    // With a game field: catches, then moves the passengers. Runs nothing of
    // the asset object's update.
    void update(float dt) override;
    // 40 by 40 around the position, united with a 10 by 10 box per point.
    engine::Rect boundingRect() const override;
    // A path has no body.
    void initPhysics(b2World*, std::int32_t, std::int32_t) override {}

    // The position plus point i for a valid index, else the position itself.
    engine::Vec2 pointPosition(std::int32_t index) const;
    // Takes the object on (nothing when it is carried already or has no
    // body): no gravity, this path's removal callback, the on-path bit,
    // immovable, heading for the path's position.
    void catchObject(VxPObjectAsset* object);
    // The removal callback: forgets the object's entry.
    void onPassengerRemoved(VxPObjectAsset* object);

    const std::vector<Passenger>& passengers() const { return m_passengers; }
    std::int32_t playMode() const { return m_playMode; }
    std::int32_t affects() const { return m_affects; }
    bool isApproaching() const { return m_approaching; }
    std::int32_t objectAssetId() const { return m_objectAssetId; }

private:
    std::shared_ptr<VxModelObjectPath> pathModel() const;
    bool isEligible(const VxPObjectAsset& object) const;
    void catchObjects();
    void movePassengers();
    // Erases the entry and gives the object back its movement and gravity.
    void releasePassenger(VxPObjectAsset* object);
    void releaseAllPassengers();

    std::vector<Passenger> m_passengers;
    std::int32_t m_playMode = kPlayModeSingle;
    std::int32_t m_affects = kAffectsAll;
    bool m_approaching = true;
    std::int32_t m_objectAssetId = 0;
};
