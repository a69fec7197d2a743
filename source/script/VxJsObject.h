#pragma once

#include <js/TypeDecls.h>

struct JSClass;

// Base of every native object with a script twin. The twin is kept alive by a
// persistent root for as long as the native object holds it; its private slot
// points back at the native object. Releasing the twin empties that slot, so a
// script that still holds the twin finds no native object behind it instead of
// freed memory. The twin itself is never destroyed here: once unrooted, the
// engine collects it when no script refers to it any more.
//
// The destructors of the classes that use this base call releaseJsObject();
// this base's own destructor does too, so a forgotten call never leaves a twin
// pointing at freed memory.
class VxJsObject {
public:
    // The reserved slot of a twin that holds its native object (a private
    // value, or undefined when there is none). Every twin class reserves it.
    static constexpr unsigned kPrivateSlot = 0;

    VxJsObject() = default;
    ~VxJsObject();

    VxJsObject(const VxJsObject&) = delete;
    VxJsObject& operator=(const VxJsObject&) = delete;

    // Gives this object a new twin of the script class with the given
    // prototype, whose private slot holds `native` (this object as the derived
    // class sees it). Any earlier twin is released first.
    void createJsObject(JS::HandleObject prototype, const JSClass* jsClass, void* native);
    // Adopts an existing script object as the twin; the earlier twin, if any,
    // is released. The adopted object's private slot is left as it is.
    void setJsObject(JSObject* object);
    // The twin, or null.
    JSObject* jsObject() const;
    // Empties the twin's private slot and unroots it. Does nothing without a twin.
    void releaseJsObject();

private:
    JS::PersistentRootedObject* root_ = nullptr;
};
