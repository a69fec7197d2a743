#pragma once

#include "core/VxModel.h"
#include "core/attributes/VxAttributeFactory.h"
#include "core/attributes/VxBaseAttributeEnum.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeFrameEdgeState;
class VxAttributeKey;
class VxAttributeRect;
class VxAttributeSize;
class VxAttributeString;
class VxAttributeUInt;

// The attributes and plain values of the game's general settings: the
// orientation, the screen adjustment, the application name, the texts of a
// few standard dialogs, the key bindings, values per platform and the
// defaults of the 2D gameplay. The model files store the attributes and the
// platform values; the plain values keep their defaults there.
class VxBaseModelGeneralSettings : public VxModel {
public:
    enum Orientation : std::int32_t {
        kOrientationPortrait = 0,  // a design size of 640 by 1136
        kOrientationLandscape = 1, // a design size of 1136 by 640
    };
    // Turned into the engine's resolution policy at launch.
    enum ScreenAdjustment : std::int32_t {
        kScreenAdjustmentNoBorder = 0,
        kScreenAdjustmentFixedHeight = 1,
        kScreenAdjustmentFixedWidth = 2,
        kScreenAdjustmentByWindow = 3, // fixed height or width, by the window's proportions
    };

    class VxAttributeOrientation : public VxBaseAttributeEnum<Orientation> {
        VX_DECLARE_ATTRIBUTE_IDENTITY()

    public:
        VxAttributeOrientation(const std::string& name, VxModel* model);

    protected:
        VxAttributeOrientation(const std::string& name, VxModel* model, const VxAttributeOrientation& source);
    };

    class VxAttributeScreenAdjustment : public VxBaseAttributeEnum<ScreenAdjustment> {
        VX_DECLARE_ATTRIBUTE_IDENTITY()

    public:
        VxAttributeScreenAdjustment(const std::string& name, VxModel* model);

    protected:
        VxAttributeScreenAdjustment(const std::string& name, VxModel* model, const VxAttributeScreenAdjustment& source);
    };

    // Makes the "Icon" attribute: a picture reference kept out of the atlas.
    // The picture references live with the models, which set it when the
    // program starts (VxModelAttributeClasses::registerAll); without it the
    // settings have no icon.
    static void setIconMaker(VxAttributeMaker make);

    // Platform name -> value name -> text ("adNetworkOrder", "analyticsSdkOrder").
    using PlatformValues = std::map<std::string, std::map<std::string, std::string>>;

    // Adds "platformSpecificValues" and the platforms' and values' names.
    void collectKeys() override;
    // Also writes "platformSpecificValues" (the plain values are not stored).
    void packAttributes(VxPackContext& context) override;
    // Also reads "platformSpecificValues" (a non-empty map replaces the whole
    // table; platforms and values whose key id the key table lacks are
    // skipped with a log line), then sets the store's id counter to
    // "Last ID" and turns a "Design Size" of (0, 0) into (640, 1136).
    void unpackAttributes(const VxPackContext& context) override;
    // The dictionary form: the model's part, then a dictionary under
    // "platformSpecificValues" replaces the whole table (platforms that are
    // no dictionaries and values that are no texts are skipped), then each
    // plain 2D gameplay value whose key holds a dictionary with a non-empty
    // "value" text of its form ("{x,y}", a float, a flag) takes it; then the
    // store's id counter becomes "Last ID". No design-size correction.
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    // The model's part and the table under "platformSpecificValues"; the
    // plain values are not written.
    engine::__Dictionary* toDictionary() const override;

    const std::string& zkVersion() const;
    std::uint32_t lastId() const;
    Orientation orientation() const;
    ScreenAdjustment screenAdjustment() const;
    float gameAngleDirection() const;
    bool scenesRandomized() const;
    const engine::Size& designSize() const;
    const std::string& scoreType() const;
    const std::string& shareScreen() const;
    const std::string& applicationName() const;
    const std::string& resetText() const;
    const std::string& notEnoughCurrencyText() const;
    const std::string& userId() const;

    const PlatformValues& platformSpecificValues() const { return m_platformSpecificValues; }
    // The text of the value of that name for the platform: nothing when the
    // data names no such platform, "" when the platform lacks the value.
    std::optional<std::string> platformValue(const std::string& platform, const std::string& name) const;

    // The 2D gameplay defaults.
    const engine::Vec2& gravity() const { return m_gravity; }
    const engine::Vec2& moveSpeed() const { return m_moveSpeed; }
    const engine::Vec2& bounceForce() const { return m_bounceForce; }
    const engine::Vec2& jump() const { return m_jump; }
    const engine::Vec2& characterFriction() const { return m_characterFriction; }
    float jumpTimeout() const { return m_jumpTimeout; }
    float jumpCounter() const { return m_jumpCounter; }
    float jumpGroundThreshold() const { return m_jumpGroundThreshold; }
    float leftLeanForce() const { return m_leftLeanForce; }
    float rightLeanForce() const { return m_rightLeanForce; }
    float simulationTimeScale() const { return m_simulationTimeScale; }
    float friction() const { return m_friction; }
    float velocityScale() const { return m_velocityScale; }
    float rotationScale() const { return m_rotationScale; }
    float restitution() const { return m_restitution; }
    float platformFriction() const { return m_platformFriction; }
    float scoreMultiplier() const { return m_scoreMultiplier; }
    float backDeletionThreshold() const { return m_backDeletionThreshold; }
    float sidesDeletionThreshold() const { return m_sidesDeletionThreshold; }
    float gameSpeedMin() const { return m_gameSpeedMin; }
    float gameSpeedMax() const { return m_gameSpeedMax; }
    float gameSpeedIncrease() const { return m_gameSpeedIncrease; }
    float gameSpeedCurrent() const { return m_gameSpeedCurrent; }
    bool jumpFromGround() const { return m_jumpFromGround; }
    bool fixedRotation() const { return m_fixedRotation; }
    bool fixedPosition() const { return m_fixedPosition; }
    bool forcedMovement() const { return m_forcedMovement; }
    bool autoImageDirection() const { return m_autoImageDirection; }

protected:
    // The settings with every default; an empty name.
    VxBaseModelGeneralSettings();
    VxBaseModelGeneralSettings(const VxBaseModelGeneralSettings&) = delete;

private:
    void unpackPlatformValues(const VxPackContext& context);

    VxAttributeString* m_zkVersion = nullptr;
    VxAttributeUInt* m_lastId = nullptr;
    VxAttributeOrientation* m_orientation = nullptr;
    VxAttributeFrameEdgeState* m_edge0 = nullptr;
    VxAttributeFrameEdgeState* m_edge1 = nullptr;
    VxAttributeFrameEdgeState* m_edge2 = nullptr;
    VxAttributeFrameEdgeState* m_edge3 = nullptr;
    VxAttributeScreenAdjustment* m_screenAdjustment = nullptr;
    VxAttributeString* m_scoreType = nullptr;
    VxAttributeFloat* m_gameAngleDirection = nullptr;
    VxAttributeBool* m_useEncryption = nullptr;
    VxAttributeBool* m_scenesRandomized = nullptr;
    VxAttributeRect* m_objectFrame = nullptr;
    VxAttributeSize* m_designSize = nullptr;
    VxAttributeString* m_shareScreen = nullptr;
    VxAttributeString* m_versionNumber = nullptr;
    VxAttributeString* m_applicationName = nullptr;
    VxAttributeString* m_comments = nullptr;
    VxAttributeString* m_resetText = nullptr;
    VxAttributeString* m_notEnoughCurrencyText = nullptr;
    VxAttributeString* m_buildDate = nullptr;
    VxAttributeString* m_userId = nullptr;
    VxBaseAttribute* m_icon = nullptr;
    VxAttributeKey* m_moveUpKey = nullptr;
    VxAttributeKey* m_moveDownKey = nullptr;
    VxAttributeKey* m_moveLeftKey = nullptr;
    VxAttributeKey* m_moveRightKey = nullptr;
    VxAttributeKey* m_motorCwKey = nullptr;
    VxAttributeKey* m_motorCcwKey = nullptr;
    VxAttributeKey* m_rotateLeftKey = nullptr;
    VxAttributeKey* m_rotateRightKey = nullptr;
    VxAttributeKey* m_shootKey = nullptr;
    VxAttributeKey* m_jumpKey = nullptr;
    VxAttributeString* m_networkOrder = nullptr;

    PlatformValues m_platformSpecificValues;

    engine::Vec2 m_gravity{0.0f, -50.0f};
    engine::Vec2 m_moveSpeed{0.0f, 0.0f};
    engine::Vec2 m_bounceForce{0.0f, 0.0f};
    engine::Vec2 m_jump{0.0f, 5.0f};
    engine::Vec2 m_characterFriction{0.8f, 1.0f};
    float m_jumpTimeout = 0.25f;
    float m_jumpCounter = 0.0f;
    float m_jumpGroundThreshold = 0.01f;
    float m_leftLeanForce = 0.0f;
    float m_rightLeanForce = 0.0f;
    float m_simulationTimeScale = 1.0f;
    float m_friction = 0.0f;
    float m_velocityScale = 1.0f;
    float m_rotationScale = 1.0f;
    float m_restitution = 0.0f;
    float m_platformFriction = 1.0f;
    float m_scoreMultiplier = 0.0f;
    float m_backDeletionThreshold = 300.0f;
    float m_sidesDeletionThreshold = 550.0f;
    float m_gameSpeedMin = 3.0f;
    float m_gameSpeedMax = 10.0f;
    float m_gameSpeedIncrease = 0.1f;
    float m_gameSpeedCurrent = 3.0f;
    bool m_jumpFromGround = false;
    bool m_fixedRotation = false;
    bool m_fixedPosition = false;
    bool m_forcedMovement = true;
    bool m_autoImageDirection = false;
};
