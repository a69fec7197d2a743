/*
 * Notes the work under way when a value is made, and later reads the value only if that work may
 * still run, under a Watch when the value is an object.
 */
#include "script/VxScriptValue.h"

#include "script/VxScriptController.h"

VxScriptValue::VxScriptValue(JSContext* cx, JS::HandleValue value)
    : m_value(cx, value), m_owner(cx), m_function(cx), m_cx(cx)
{
    if (VxScriptController* host = VxScriptController::fromContext(cx)) {
        host->currentWork(&m_owner, &m_function, &m_name);
    }
}

bool VxScriptValue::readWithin(void (*read)(void*), void* context) const
{
    VxScriptController* host = VxScriptController::fromContext(m_cx);
    if (host == nullptr) {
        return false;
    }
    JS::RootedObject owner(m_cx, m_owner);
    JS::RootedValue function(m_cx, m_function);
    // Asked before the value's kind is looked at, so even a plain number goes unread once its work
    // is stopped.
    if (host->stopping() || host->workStopped(owner, function, m_name)) {
        return false;
    }
    if (!m_value.isObject()) {
        // Reading a value of no object runs no script code.
        read(context);
        return true;
    }
    // Named so that it lasts until the return: an unnamed temporary would be gone before the read.
    VxScriptController::Watch work(*host, owner, function, m_name.c_str());
    read(context);
    return true;
}
