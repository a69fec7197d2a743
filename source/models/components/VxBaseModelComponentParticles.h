#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeStringList;
class VxAttributeVector3D;

// The base of the particle effect model, with an identity of its own: the
// attributes, the effect's script text (stored under "script") and the
// effect file the runtime component loads.
class VxBaseModelComponentParticles : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxBaseModelComponentParticles)

public:
    explicit VxBaseModelComponentParticles(const std::string& name);
    // Binds the attributes again and copies the script text.
    VxBaseModelComponentParticles(const VxBaseModelComponentParticles& source);

    // The model's keys and "script".
    void collectKeys() override;
    // The model's record and the script text under "script", even when empty.
    void packAttributes(VxPackContext& context) override;
    // Reads "script" first (str or bin; anything else throws
    // msgpack::type_error before any attribute is read), then
    // the model's record. A record without "script" keeps the text.
    void unpackAttributes(const VxPackContext& context) override;

    const std::string& script() const { return m_script; }
    void setScript(const std::string& script);
    // "data/effects/VxModelComponentParticles_ID" + the id + ".pu": always
    // under "data/", whatever the model store's data folder.
    std::string effectFilePath() const;

    // A Boolean signal on "Enabled" switches the running effect.
    bool enabled() const;
    engine::Vec3 position() const;
    float scale() const;
    // The editor's preset; the player does not use it.
    std::string preset() const;

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeVector3D* m_position = nullptr;
    VxAttributeFloat* m_scale = nullptr;
    VxAttributeStringList* m_preset = nullptr;
    std::string m_script;
};
