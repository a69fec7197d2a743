#pragma once

#include "engine/math/Size.h"
#include "models/objects/VxModelObject.h"

#include <cstdint>
#include <string>

class VxAttribute;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeStringList;
class VxAttributeUInt;

// The generated base of the event observer, an invisible object that waits
// for one game event ("Event Type", with its "Limit Number" 1000, "Plays
// Before Redirect" 1, "Time" 1000 ms, "Function" and "Pause Current World"
// true) and then follows the one connection of its output port, which bears
// the observer's name.
class VxBaseModelObjectEventObserver : public VxModelObject {
public:
    // A name equal to one of the attributes' is refused (logic error).
    explicit VxBaseModelObjectEventObserver(const std::string& name);
    // The port is found by the model's current name.
    VxBaseModelObjectEventObserver(const VxBaseModelObjectEventObserver& source);

    // The model's reading (from a record, or from the dictionary form), then
    // the port takes the model's name; a name equal to one of the
    // attributes' is refused (logic error).
    void unpackAttributes(const VxPackContext& context) override;
    void initWithDictionary(const engine::__Dictionary* dictionary) override;
    // 60 x 60.
    engine::Size contentSize(float time) const override;

    std::string eventType() const;
    float limitNumber() const;
    float playsBeforeRedirect() const;
    // Milliseconds, for "kTimeout".
    std::uint32_t time() const;
    std::string functionName() const;
    bool pauseCurrentWorld() const;
    VxAttribute* port() const { return m_port; }

protected:
    VxAttributeStringList* m_eventType = nullptr;
    VxAttributeFloat* m_limitNumber = nullptr;
    VxAttributeFloat* m_playsBeforeRedirect = nullptr;
    VxAttributeUInt* m_time = nullptr;
    VxAttributeStringList* m_function = nullptr;
    VxAttributeBool* m_pauseCurrentWorld = nullptr;
    VxAttribute* m_port = nullptr;

private:
    void namePortAfterModel();
};
