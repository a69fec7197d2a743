/*
 * Keeps one process-wide table through which script classes and the native code using them meet
 * without naming each other. Registration calls fill it with functions, declarations, classes per
 * kind and reader pointers; the lookups then select a kind's entry or forward to a reader. A
 * reader that was never set gives null or false.
 */
#include "script/VxScriptClassTable.h"

#include "script/VxJsObject.h"
#include "script/VxScriptController.h"

#include <js/Object.h>
#include <jsapi.h>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// A kind's classes: its own and those that count as it.
struct Kind {
    // Used to make twins and find prototypes; setting it does not make its objects count as the
    // kind, which takes an addMember() call.
    const JSClass* own = nullptr;
    std::vector<std::pair<const JSClass*, VxScriptClassTable::NativeReader>> members;

    // The reader of the object's class, or null.
    VxScriptClassTable::NativeReader readerOf(JSObject* object) const
    {
        const JSClass* actual = object != nullptr ? JS::GetClass(object) : nullptr;
        // Classes are compared by address, so an object matches only if its exact class was added.
        for (const auto& [jsClass, read] : members) {
            if (jsClass == actual) {
                return read;
            }
        }
        return nullptr;
    }
};

struct Table {
    std::vector<VxScriptClassTable::GlobalFunction> globalFunctions;
    std::vector<VxScriptClassTable::Declare> declarations;
    // Indexed by the kind's enum value; kCount is the array's size and so no valid kind itself.
    std::array<Kind, static_cast<std::size_t>(VxNativeKind::kCount)> kinds;
    VxScriptClassTable::ModelReader readModel = nullptr;
    VxScriptClassTable::VectorReader readVector = nullptr;
    VxScriptClassTable::ComponentCollector collectComponent = nullptr;
    VxScriptClassTable::ComponentSourceReader componentSourceOf = nullptr;
};

Table& table()
{
    // Built on first use, so registrations made during static initialisation work whatever order
    // the source files are initialised in.
    static Table instance;
    return instance;
}

Kind& kindOf(VxNativeKind kind)
{
    return table().kinds[static_cast<std::size_t>(kind)];
}

} // namespace

void VxScriptClassTable::addGlobalFunction(const char* name, JSNative native, unsigned argumentCount)
{
    table().globalFunctions.push_back(GlobalFunction{name, native, argumentCount});
}

const std::vector<VxScriptClassTable::GlobalFunction>& VxScriptClassTable::globalFunctions()
{
    return table().globalFunctions;
}

void VxScriptClassTable::addDeclaration(Declare declare)
{
    table().declarations.push_back(std::move(declare));
}

void VxScriptClassTable::declareAll(JSContext* cx, JS::HandleObject global, const std::function<void()>& onFailure)
{
    // A failed declaration does not end the loop. onFailure has to deal with the pending error
    // before the next declaration runs. A declaration must not add another, since growing the
    // vector would invalidate this iteration.
    for (const Declare& declare : table().declarations) {
        if (!declare(cx, global)) {
            onFailure();
        }
    }
}

void VxScriptClassTable::setClass(VxNativeKind kind, const JSClass* jsClass)
{
    kindOf(kind).own = jsClass;
}

const JSClass* VxScriptClassTable::jsClass(VxNativeKind kind)
{
    return kindOf(kind).own;
}

void VxScriptClassTable::addMember(VxNativeKind kind, const JSClass* jsClass, NativeReader read)
{
    Kind& entry = kindOf(kind);
    for (const auto& member : entry.members) {
        if (member.first == jsClass) {
            return;
        }
    }
    entry.members.emplace_back(jsClass, read);
}

bool VxScriptClassTable::isOf(JSObject* object, VxNativeKind kind)
{
    return kindOf(kind).readerOf(object) != nullptr;
}

void* VxScriptClassTable::nativeOf(JSObject* object, VxNativeKind kind)
{
    // Null has two causes here: the class does not count as the kind, or its reader found no
    // native. isOf() tells them apart, as it looks only for a reader.
    const NativeReader read = kindOf(kind).readerOf(object);
    return read != nullptr ? read(object) : nullptr;
}

JSObject* VxScriptClassTable::prototype(JSContext* cx, VxNativeKind kind)
{
    VxScriptController* host = VxScriptController::fromContext(cx);
    return host != nullptr ? host->prototype(jsClass(kind)) : nullptr;
}

void VxScriptClassTable::makeTwin(VxJsObject& object, VxNativeKind kind, void* native)
{
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    const JSClass* twinClass = jsClass(kind);
    // Returning here leaves any earlier twin in place, because only createJsObject() releases it.
    if (cx == nullptr || host->global() == nullptr || twinClass == nullptr) {
        return;
    }
    JSAutoRealm realm(cx, host->global());
    // Rooted because creating the twin allocates, and a collection then could move or free an
    // unrooted prototype.
    JS::RootedObject twinPrototype(cx, prototype(cx, kind));
    object.createJsObject(twinPrototype, twinClass, native);
}

void VxScriptClassTable::setModelReader(ModelReader read)
{
    table().readModel = read;
}

std::shared_ptr<VxModel> VxScriptClassTable::modelOf(JSObject* object, VxNativeKind kind)
{
    // The reader gets the kind's own class, not its members, so a class that merely counts as the
    // kind is not tried.
    return table().readModel != nullptr ? table().readModel(object, jsClass(kind)) : nullptr;
}

void VxScriptClassTable::setVectorReader(VectorReader readVector)
{
    table().readVector = readVector;
}

bool VxScriptClassTable::readVector(JSContext* cx, JS::HandleValue value, engine::Vec3* out, bool* three)
{
    // Without a reader, out and three are left unwritten, so callers should use them only after
    // true.
    return table().readVector != nullptr && table().readVector(cx, value, out, three);
}

void VxScriptClassTable::setComponentScriptClass(ComponentCollector collect, ComponentSourceReader sourceOf)
{
    table().collectComponent = collect;
    table().componentSourceOf = sourceOf;
}

VxComponentScript* VxScriptClassTable::collectComponent(const std::function<JSObject*()>& run)
{
    if (table().collectComponent == nullptr) {
        // The script still runs for its effects, but the object it returns is dropped.
        run();
        return nullptr;
    }
    return table().collectComponent(run);
}

std::shared_ptr<VxComponentScriptSource> VxScriptClassTable::componentSourceOf(JSObject* object)
{
    return table().componentSourceOf != nullptr ? table().componentSourceOf(object) : nullptr;
}
