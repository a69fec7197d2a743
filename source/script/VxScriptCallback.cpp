/*
 * Holds a script function under persistent roots and enrols itself with the script host from
 * construction to destruction. A call goes back through that host, which receives the function,
 * its object, the owner and the name. letGo() disarms the callback without destroying it.
 */
#include "script/VxScriptCallback.h"

#include "script/VxScriptController.h"

#include <js/Value.h>
#include <jsapi.h>

#include <utility>

VxScriptCallback::VxScriptCallback(JSContext* cx, JS::HandleObject self, JS::HandleValue function, std::string name)
    : m_host(VxScriptController::fromContext(cx)), m_self(cx, self), m_function(cx, function), m_owner(cx),
      m_name(std::move(name))
{
    if (m_host != nullptr) {
        m_owner = m_host->currentObject();
        m_host->keepCallback(this);
    }
}

VxScriptCallback::~VxScriptCallback()
{
    if (m_host != nullptr) {
        m_host->forgetCallback(this);
    }
}

bool VxScriptCallback::call(const JS::HandleValueArray& args)
{
    // An undefined function is the mark letGo() leaves, so a disarmed callback stops here.
    if (m_host == nullptr || m_function.isUndefined()) {
        return false;
    }
    // The call reads nothing of the callback once it began: what it runs
    // may replace the callback (a button's onClick setting its onClick).
    VxScriptController* host = m_host;
    JSContext* cx = host->context();
    // These roots and the copied name stay valid even if the callback is destroyed during the
    // call.
    JS::RootedObject self(cx, m_self);
    JS::RootedValue function(cx, m_function);
    JS::RootedObject owner(cx, m_owner);
    const std::string name = m_name;
    JS::RootedValue result(cx);
    return host->callKept(self, function, owner, name.c_str(), args, &result);
}

void VxScriptCallback::letGo()
{
    m_function.setUndefined();
    m_owner = nullptr;
}
