#include "script/VxPlainLookup.h"

#include <js/Id.h>
#include <js/Object.h>
#include <js/PropertyDescriptor.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <cstring>

VxPlainLookup::Way VxPlainLookup::find(JSContext* cx, JS::HandleObject object, const char* name,
                                       JS::MutableHandleValue found)
{
    JSString* atom = pinned(cx, name);
    if (atom == nullptr) {
        return Way::kMayRunScript;
    }
    JS::RootedId id(cx, JS::PropertyKey::fromPinnedString(atom));
    JS::RootedObject holder(cx, object);
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
    while (holder) {
        // Ordinary objects only: a Proxy's traps are script code, and so
        // may be the lookups of any other kind.
        const JSClass* kind = JS::GetClass(holder);
        if (kind->isProxyObject() || !kind->isNativeObject()) {
            return Way::kMayRunScript;
        }
        if (!JS_GetOwnPropertyDescriptorById(cx, holder, id, &descriptor)) {
            JS_ClearPendingException(cx);
            return Way::kMayRunScript;
        }
        if (descriptor.isSome()) {
            if (!descriptor->isDataDescriptor()) {
                return Way::kMayRunScript;
            }
            found.set(descriptor->value());
            return Way::kFound;
        }
        if (!JS_GetPrototype(cx, holder, &holder)) {
            JS_ClearPendingException(cx);
            return Way::kMayRunScript;
        }
    }
    return Way::kMissing;
}

JSString* VxPlainLookup::pinned(JSContext* cx, const char* name)
{
    // The names are few: the script functions' and the settings'.
    constexpr std::size_t kKeptNames = 32;
    // The name of the call before first: a frame calls "update" over and
    // over.
    if (m_last < m_names.size() && std::strcmp(m_names[m_last].text.c_str(), name) == 0) {
        return m_names[m_last].atom;
    }
    for (std::size_t index = 0; index < m_names.size(); ++index) {
        if (std::strcmp(m_names[index].text.c_str(), name) == 0) {
            m_last = index;
            return m_names[index].atom;
        }
    }
    JSString* atom = JS_AtomizeAndPinString(cx, name);
    if (atom == nullptr) {
        JS_ClearPendingException(cx);
    } else if (m_names.size() < kKeptNames) {
        m_names.push_back({name, atom});
    }
    return atom;
}
