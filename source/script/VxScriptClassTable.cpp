#include "script/VxScriptClassTable.h"

#include "script/VxJsObject.h"
#include "script/VxScriptController.h"

#include <jsapi.h>

#include <array>
#include <cstddef>
#include <vector>

namespace {

struct Table {
    std::vector<VxScriptClassTable::GlobalFunction> globalFunctions;
    std::vector<VxScriptClassTable::Declare> declarations;
    std::array<VxScriptClassTable::ClassGetter, static_cast<std::size_t>(VxNativeKind::kCount)> classes{};
    VxScriptClassTable::ModelReader readModel = nullptr;
    VxScriptClassTable::Vec2Reader readVec2 = nullptr;
    VxScriptClassTable::Vec3Reader readVec3 = nullptr;
    VxScriptClassTable::ComponentCollector collectComponent = nullptr;
    VxScriptClassTable::ComponentSourceReader componentSourceOf = nullptr;
};

Table& table()
{
    static Table instance;
    return instance;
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
    for (const Declare& declare : table().declarations) {
        if (!declare(cx, global)) {
            onFailure();
        }
    }
}

void VxScriptClassTable::setClass(VxNativeKind kind, ClassGetter jsClass)
{
    table().classes[static_cast<std::size_t>(kind)] = jsClass;
}

const JSClass* VxScriptClassTable::jsClass(VxNativeKind kind)
{
    const ClassGetter getter = table().classes[static_cast<std::size_t>(kind)];
    return getter != nullptr ? getter() : nullptr;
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
    if (cx == nullptr || host->global() == nullptr || twinClass == nullptr) {
        return;
    }
    JSAutoRealm realm(cx, host->global());
    JS::RootedObject twinPrototype(cx, prototype(cx, kind));
    object.createJsObject(twinPrototype, twinClass, native);
}

void VxScriptClassTable::setModelReader(ModelReader read)
{
    table().readModel = read;
}

std::shared_ptr<VxModel> VxScriptClassTable::modelOf(JSObject* object, VxNativeKind kind)
{
    return table().readModel != nullptr ? table().readModel(object, jsClass(kind)) : nullptr;
}

void VxScriptClassTable::setVectorReaders(Vec2Reader readVec2, Vec3Reader readVec3)
{
    table().readVec2 = readVec2;
    table().readVec3 = readVec3;
}

bool VxScriptClassTable::readVec2(JSContext* cx, JS::HandleValue value, engine::Vec2* out)
{
    return table().readVec2 != nullptr && table().readVec2(cx, value, out);
}

bool VxScriptClassTable::readVec3(JSContext* cx, JS::HandleValue value, engine::Vec3* out)
{
    return table().readVec3 != nullptr && table().readVec3(cx, value, out);
}

void VxScriptClassTable::setComponentScriptClass(ComponentCollector collect, ComponentSourceReader sourceOf)
{
    table().collectComponent = collect;
    table().componentSourceOf = sourceOf;
}

VxComponentScript* VxScriptClassTable::collectComponent(const std::function<JSObject*()>& run)
{
    if (table().collectComponent == nullptr) {
        run();
        return nullptr;
    }
    return table().collectComponent(run);
}

std::shared_ptr<VxComponentScriptSource> VxScriptClassTable::componentSourceOf(JSObject* object)
{
    return table().componentSourceOf != nullptr ? table().componentSourceOf(object) : nullptr;
}
