#pragma once

#include "components/VxComponent.h"

#include <cstdint>
#include <string>

// The common frame of the nodes of 3D behaviour graphs (logic, input and
// scene action nodes): their ports are the attributes of their own model,
// told apart by identity; their settings are read under the owning entity's
// overrides first; they send through their container, and a node without a
// container (one made for a 2D world object) sends nothing.
class VxGraphComponent : public VxComponent {
protected:
    // The own model's attribute of that name, or null.
    VxBaseAttribute* port(const std::string& name) const;
    // Whether the target is the own model's attribute of that name.
    bool isPort(const VxBaseAttribute* target, const std::string& name) const;
    // Whether the own model's attribute of that name is linked to anything.
    bool isConnected(const std::string& name) const;

    // The current value of a setting, or the fallback when the component
    // sees no attribute of that name and type.
    float floatSetting(const std::string& name, float fallback = 0.0f) const;
    bool boolSetting(const std::string& name, bool fallback = false) const;
    std::int32_t intSetting(const std::string& name, std::int32_t fallback = 0) const;
    std::string textSetting(const std::string& name) const;
    engine::Vec2 pointSetting(const std::string& name, engine::Vec2 fallback = engine::Vec2()) const;
    engine::Vec3 vectorSetting(const std::string& name, engine::Vec3 fallback = engine::Vec3()) const;

    // Sends from the output port of that name.
    void sendBool(const std::string& output, bool value);
    void sendFloat(const std::string& output, float value);
    void sendVec2(const std::string& output, const engine::Vec2& value);
    void sendVec3(const std::string& output, const engine::Vec3& value);
    void sendComponent(const std::string& output, VxComponent* value);
    void sendEntity(const std::string& output, VxEntityCc* value);
    void sendValue(const std::string& output, JS::HandleValue value);

private:
    // The attribute a setting is read from: the one the component sees under
    // the name, else (before the component joins a container) its own
    // model's.
    VxBaseAttribute* setting(const std::string& name) const;
};
