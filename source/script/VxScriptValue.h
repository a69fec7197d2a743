#pragma once

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

#include <string>

// A script value that native code keeps to pass on later (a Delay's waiting
// signals), with the work that gave it: its owner, the script object whose
// call was under way then (none outside calls), that call's function and
// name. Whatever reads it later (its getters, its conversions) runs script
// code of that owner's script, so it is read inside the owner's Watch
// (VxScriptController::Watch), which the value opens for it.
//
// Main thread; made while the script host runs, and gone before it ends.
class VxScriptValue {
public:
    VxScriptValue(JSContext* cx, JS::HandleValue value);
    VxScriptValue(const VxScriptValue&) = delete;
    VxScriptValue& operator=(const VxScriptValue&) = delete;

    JS::HandleValue value() const { return m_value; }

    // Runs `read` (which reads the value) as work of the owner's script, the
    // way VxScriptController::Watch runs work: false, without running it,
    // when no script code may run for that owner (the program ends, the
    // owner's script was stopped, or what gave the value ran too long).
    template <typename Read>
    bool read(Read&& read) const;

private:
    JS::PersistentRootedValue m_value;
    JS::PersistentRootedObject m_owner;
    JS::PersistentRootedValue m_function;
    std::string m_name;
    JSContext* m_cx;

    bool readWithin(void (*read)(void*), void* context) const;
};

template <typename Read>
bool VxScriptValue::read(Read&& read) const
{
    return readWithin([](void* context) { (*static_cast<Read*>(context))(); }, &read);
}
