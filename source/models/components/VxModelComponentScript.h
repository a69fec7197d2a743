#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"
#include "script/VxComponentScriptSource.h"

#include <memory>
#include <string>
#include <utility>

// A component run by a game script: the script's text and the settings and
// ports the script declares. Those attributes are not fixed by the class:
// the model file lists one descriptor per attribute under "attributes", and
// loading creates them behind "Name" and "Self" before their values are read.
class VxModelComponentScript : public VxModelComponent, public VxComponentScriptSource {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentScript)

public:
    // "Name", "Self" and the default script: empty init, start, update,
    // signal and requested functions.
    explicit VxModelComponentScript(const std::string& name);
    // The copy has the source's script; the declared attributes come along
    // with every other attribute.
    VxModelComponentScript(const VxModelComponentScript& source);

    std::string script() const { return m_script; }
    // The script's text for a model made in memory rather than read.
    void setScript(std::string script) { m_script = std::move(script); }

    // The model's keys, "attributes" and "script".
    void collectKeys() override;
    // The model's record, "script", then under "attributes" one descriptor
    // per attribute ("Name" and "Self" included), in the attributes' order.
    void packAttributes(VxPackContext& context) override;
    // Takes "script" when present, creates the attributes of "attributes"
    // whose names are new (overridable, with their declared role and flags),
    // then reads every attribute. A malformed descriptor throws
    // msgpack::type_error.
    void unpackAttributes(const VxPackContext& context) override;

    // What the script host reads: the id, the script text, "Name", and the
    // first live parent when it is a kind of asset or exactly a scene.
    std::uint32_t componentModelId() const override { return id(); }
    std::string componentScript() const override { return m_script; }
    std::string componentName() const override { return name(); }
    OwnerKind ownerKind() const override;
    std::string ownerName() const override;

private:
    std::string m_script;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentScript();
