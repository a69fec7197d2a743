#pragma once

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

#include <string>

class VxScriptController;
namespace JS {
class HandleValueArray;
}

// A script function that native code keeps to call later (a button's
// onClick, a rewarded video's completion), with the object it is called on
// and its owner: the script object whose call gave it (the host's current
// object then; none outside calls, where the object it is called on stands
// in). It is called the way the host calls a named function: under the time
// limit and the memory count, not once the program is asked to end, and not
// again once it ran too long. Error lines and a time-out name the owner's
// script, which a call that takes the scripts past their memory limit stops;
// the callbacks of a stopped script let go of their functions then (what
// their scope holds goes with them) and are never called again.
//
// Main thread; made while the script host runs. Once that host ends, the
// callback calls nothing.
class VxScriptCallback {
public:
    // `name` names the call in error lines, as a function's name does.
    VxScriptCallback(JSContext* cx, JS::HandleObject self, JS::HandleValue function, std::string name);
    ~VxScriptCallback();
    VxScriptCallback(const VxScriptCallback&) = delete;
    VxScriptCallback& operator=(const VxScriptCallback&) = delete;

    // Calls the function with the arguments; the script's errors are
    // reported. False when it failed or no call was made.
    bool call(const JS::HandleValueArray& args);

private:
    friend class VxScriptController;

    // The owner's script was stopped: the function goes and is never called.
    void letGo();

    // The host the callback is known to, while that host lives.
    VxScriptController* m_host;
    JS::PersistentRootedObject m_self;
    JS::PersistentRootedValue m_function;
    JS::PersistentRootedObject m_owner;
    std::string m_name;
};
