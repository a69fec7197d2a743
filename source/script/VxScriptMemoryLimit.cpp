#include "script/VxScriptMemoryLimit.h"

#include "engine/platform/Application.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxScriptClassTable.h"
#include "script/VxScriptController.h"
#include "script/VxScriptErrorReporter.h"
#include "script/VxScriptJobQueue.h"
#include "script/VxScriptWatch.h"

#include "core/VxLog.h"

#include <js/CallAndConstruct.h>
#include <js/GCAPI.h>
#include <js/PropertyAndElement.h>
#include <js/PropertyDescriptor.h>
#include <js/shadow/Function.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// How much the scripts' memory may grow while one call runs.
constexpr std::uint64_t kCallMemoryGrowthBytes = 512ull * 1024 * 1024;

// What objects in the nursery hold beside them (the contents of young typed
// arrays, the characters of young strings) enters the engine's count only
// once they are tenured; the engine asks for a collection of the nursery
// once that passes this many times the nursery's size.
constexpr std::uint64_t kYoungHeldPerNurseryByte = 8;

// The engine's memory figures that make the scripts' count.
constexpr const char* kFigures[] = {"gcBytes", "mallocBytes"};

// The native behind a function object of the engine's own, told from the
// function's slot and confirmed by the engine (JS_IsNativeFunction), or null
// when it cannot be told: then the function is called through the engine.
JSNative nativeOf(JSObject* function)
{
    if (function == nullptr || !JS_ObjectIsFunction(function)) {
        return nullptr;
    }
    const JS::Value& slot = reinterpret_cast<const JS::shadow::Function*>(function)
                                ->fixedSlots()[JS::shadow::Function::NativeFuncOrInterpretedEnvSlot];
    void* pointer = slot.toPrivate();
    JSNative native = nullptr;
    static_assert(sizeof native == sizeof pointer, "a native is held as a pointer");
    std::memcpy(&native, &pointer, sizeof native);
    return native != nullptr && JS_IsNativeFunction(function, native) ? native : nullptr;
}

} // namespace

VxScriptMemoryLimit::VxScriptMemoryLimit(VxScriptController& host)
    : m_host(host), m_heapLimit(static_cast<std::uint64_t>(VX_SCRIPT_HEAP_LIMIT_MEBIBYTES) * 1024 * 1024)
{
}

void VxScriptMemoryLimit::start(JSContext* cx, JS::HandleObject global)
{
    m_cx = cx;
    m_overrunObject = std::make_unique<JS::PersistentRootedObject>(cx);
    m_overrunFunction = std::make_unique<JS::PersistentRootedValue>(cx);
    JS_SetGCCallback(cx, onGarbageCollection, this);
    if (!global) {
        return;
    }
    JSAutoRealm realm(cx, global);
    JS::RootedObject memoryInfo(cx, js::gc::NewMemoryInfoObject(cx));
    if (!memoryInfo) {
        JS_ClearPendingException(cx);
        return;
    }
    // The figures' getters, found once: each reading calls them, without a
    // lookup of their names.
    for (std::size_t index = 0; index < std::size(kFigures); ++index) {
        JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
        if (!JS_GetOwnPropertyDescriptor(cx, memoryInfo, kFigures[index], &descriptor) || descriptor.isNothing() ||
            !descriptor->hasGetter() || descriptor->getter() == nullptr) {
            JS_ClearPendingException(cx);
            return;
        }
        m_figureGetters[index] = std::make_unique<JS::PersistentRootedObject>(cx, descriptor->getter());
        m_figureNatives[index] = nativeOf(descriptor->getter());
    }
    m_memoryInfo = std::make_unique<JS::PersistentRootedObject>(cx, memoryInfo);
    m_youngBound = kYoungHeldPerNurseryByte * static_cast<std::uint64_t>(JS_GetGCParameter(cx, JSGC_MAX_NURSERY_BYTES));
}

void VxScriptMemoryLimit::stop()
{
    m_stopped.clear();
    m_overrunObject.reset();
    m_overrunFunction.reset();
    m_memoryInfo.reset();
    for (std::unique_ptr<JS::PersistentRootedObject>& getter : m_figureGetters) {
        getter.reset();
    }
}

void VxScriptMemoryLimit::setHeapLimit(std::uint64_t bytes)
{
    m_heapLimit = bytes;
    m_heldPastLimit = 0;
}

std::uint64_t VxScriptMemoryLimit::scriptBytes() const
{
    if (m_cx == nullptr || !m_memoryInfo) {
        return 0;
    }
    std::uint64_t bytes = 0;
    for (std::size_t index = 0; index < std::size(kFigures); ++index) {
        // The getter's call: its callee and `this`, the callee's place taking
        // the result.
        JS::RootedValueArray<2> call(m_cx);
        call[0].setObject(**m_figureGetters[index]);
        call[1].setObject(**m_memoryInfo);
        bool read = false;
        if (JSNative native = m_figureNatives[index]) {
            // The getter reads the engine's counters: called as the engine
            // would, without its way through a call.
            read = native(m_cx, 0, call.begin());
        } else {
            JSAutoRealm realm(m_cx, *m_memoryInfo);
            JS::RootedValue result(m_cx);
            read = JS::Call(m_cx, call[1], call[0], JS::HandleValueArray::empty(), &result);
            call[0].set(result);
        }
        const JS::Value value = call[0];
        if (!read || !value.isNumber() || !(value.toNumber() >= 0)) {
            JS_ClearPendingException(m_cx);
            return 0;
        }
        bytes += static_cast<std::uint64_t>(value.toNumber());
    }
    return bytes + m_host.jobs().heldBytes();
}

std::uint64_t VxScriptMemoryLimit::allowedScriptBytes() const
{
    return std::max(m_heapLimit, m_heldPastLimit);
}

void VxScriptMemoryLimit::followHeldPastLimit(std::uint64_t bytes)
{
    // The count holds garbage too: what is left past the limit is no more
    // than it.
    if (bytes != 0 && m_heldPastLimit != 0 && bytes + kLookStepBytes < m_heldPastLimit) {
        m_heldPastLimit = bytes > m_heapLimit ? bytes + kLookStepBytes : 0;
    }
}

void VxScriptMemoryLimit::beginCall(bool mayCollect)
{
    if (m_collectionDue && mayCollect) {
        // What a script stopped for memory let go of goes now that no call
        // holds its functions, and the freed pages go back to the system;
        // what is left past the limit stays allowed.
        m_collectionDue = false;
        JS_GC(m_cx);
        malloc_trim(0);
        const std::uint64_t held = scriptBytes();
        m_heldPastLimit = held > m_heapLimit ? held + kLookStepBytes : 0;
    }
    std::uint64_t memory = scriptBytes();
    followHeldPastLimit(memory);
    if (memory > allowedScriptBytes() && mayCollect) {
        // What the scripts let go of counts no more once collected; what is
        // left is no call's doing (native code made it between calls).
        JS_GC(m_cx);
        memory = scriptBytes();
        if (memory > allowedScriptBytes()) {
            m_heldPastLimit = memory + kLookStepBytes;
        }
        followHeldPastLimit(memory);
    }
    m_callStartBytes = memory;
    m_lookedAtBytes = memory;
}

bool VxScriptMemoryLimit::exceeded()
{
    const auto exceeded = [this](std::uint64_t bytes) {
        return bytes > allowedScriptBytes() ||
               (m_callStartBytes != 0 && bytes > m_callStartBytes && bytes - m_callStartBytes > kCallMemoryGrowthBytes);
    };
    std::uint64_t bytes = scriptBytes();
    if (bytes == 0) {
        return false;
    }
    // Far from the limits even with the fullest nursery, and nothing left
    // past the limit to follow: what follows would find nothing.
    if (m_heldPastLimit == 0 && !exceeded(bytes + m_youngBound)) {
        return false;
    }
    const std::uint64_t young =
        kYoungHeldPerNurseryByte * static_cast<std::uint64_t>(JS_GetGCParameter(m_cx, JSGC_NURSERY_BYTES));
    followHeldPastLimit(bytes + young);
    if (!exceeded(bytes)) {
        if (!exceeded(bytes + young)) {
            return false;
        }
        // Near the limit, what young objects hold counts too: the call that
        // made them is judged by it, not the one that happens to run when
        // the nursery is next collected. The engine collects a nursery of
        // its least size only when it asked for it: when it did not, a full
        // collection (below) empties it.
        const std::uint32_t minorCollections = JS_GetGCParameter(m_cx, JSGC_MINOR_GC_NUMBER);
        JS::RunIdleTimeGCTask(JS_GetRuntime(m_cx));
        bytes = scriptBytes();
        if (!exceeded(bytes) && JS_GetGCParameter(m_cx, JSGC_MINOR_GC_NUMBER) != minorCollections) {
            return false;
        }
    }
    // The figures count garbage until it is collected: what the scripts
    // still hold decides.
    const bool checking = m_checking;
    m_checking = true;
    JS_GC(m_cx);
    m_checking = checking;
    bytes = scriptBytes();
    followHeldPastLimit(bytes);
    return exceeded(bytes);
}

bool VxScriptMemoryLimit::lookAtInterruption(bool programGrew)
{
    m_checking = true;
    if (programGrew && scriptBytes() < m_lookedAtBytes + kLookStepBytes / 2) {
        // The program grew and the count did not follow: what young objects
        // hold beside them (the elements of a young array, filled to 2 GiB
        // while the nursery held nothing else) enters it only once they
        // leave the nursery, which the engine does not collect alone at its
        // least size. A collection of the whole heap empties it.
        JS_GC(m_cx);
    }
    const bool past = exceeded();
    m_lookedAtBytes = scriptBytes();
    m_checking = false;
    return past;
}

bool VxScriptMemoryLimit::checkEndedCall()
{
    if (m_host.watch().interrupted() || engine::Application::stopRequested() || !exceeded()) {
        return false;
    }
    keepOverrun(nullptr);
    letGoOfOverrun();
    return true;
}

void VxScriptMemoryLimit::keepOverrun(std::shared_ptr<VxComponentScriptSource> script)
{
    m_overrun = true;
    m_overrunScript = std::move(script);
    JS::RootedObject object(m_cx);
    JS::RootedValue function(m_cx);
    m_host.watch().currentWork(&object, &function, &m_overrunName, &m_overrunWorkScript);
    m_overrunObject->set(object);
    m_overrunFunction->set(function);
}

bool VxScriptMemoryLimit::stopped(JSObject* object) const
{
    for (const auto& stopped : m_stopped) {
        if (stopped->get() == object) {
            return true;
        }
    }
    return false;
}

void VxScriptMemoryLimit::letGoOfPendingOverrun()
{
    if (m_overrun) {
        letGoOfOverrun();
    }
}

void VxScriptMemoryLimit::letGoOfOverrun()
{
    JSContext* cx = m_cx;
    m_overrun = false;
    JS::RootedObject object(cx, m_overrunObject->get());
    JS::RootedValue function(cx, m_overrunFunction->get());
    std::string name;
    name.swap(m_overrunName);
    const std::uint32_t workScript = m_overrunWorkScript;
    m_overrunWorkScript = 0;
    m_overrunObject->set(nullptr);
    m_overrunFunction->setUndefined();
    const std::shared_ptr<VxComponentScriptSource> running = std::move(m_overrunScript);

    // The script whose work it was: the owner's, or, for work of no owner,
    // the one it was done for (a script run whole).
    const std::shared_ptr<VxComponentScriptSource> worksScript =
        object ? VxScriptClassTable::componentSourceOf(object) : m_host.reporter().modelOfId(workScript);
    if (VxScriptWatch::anotherScript(running, worksScript)) {
        // The code that kept it was another script's: that script is told
        // and stopped, and the work it ran in is cut for this once.
        if (m_host.reporter().tellOutOfMemory(running) && m_host.watch().stopScript(running->componentModelId())) {
            log("E: no function of this component's script is called again");
        }
        m_host.jobs().dropStopped();
        m_collectionDue = true;
        return;
    }
    const bool told = m_host.reporter().tellOutOfMemory(worksScript ? worksScript : running);
    if (object && VxScriptClassTable::isOf(object, VxNativeKind::kComponentScript)) {
        // A component's script: none of its functions is called again, and
        // its object lets go of them and of whatever the script put on it,
        // so that what the script's own scope holds goes with them. What it
        // put where others reach it (the global object) stays.
        m_stopped.erase(std::remove_if(m_stopped.begin(), m_stopped.end(),
                                       [](const std::unique_ptr<JS::PersistentRootedObject>& kept) {
                                           return VxScriptClassTable::nativeOf(
                                                      kept->get(), VxNativeKind::kComponentScript) == nullptr;
                                       }),
                        m_stopped.end());
        if (!stopped(object)) {
            m_stopped.push_back(std::make_unique<JS::PersistentRootedObject>(cx, object));
        }
        // Its callbacks, kept by native code, let go of its functions too.
        m_host.letGoOfCallbacksOf(object);
        JSAutoRealm realm(cx, object);
        JS::RootedIdVector keys(cx);
        if (js::GetPropertyKeys(cx, object, JSITER_OWNONLY | JSITER_HIDDEN | JSITER_SYMBOLS, &keys)) {
            for (std::size_t i = 0; i < keys.length(); ++i) {
                JS::ObjectOpResult deleted;
                if (!JS_DeletePropertyById(cx, object, keys[i], deleted)) {
                    JS_ClearPendingException(cx);
                }
            }
        } else {
            JS_ClearPendingException(cx);
        }
        if (told) {
            log("E: no function of this component's script is called again");
        }
    } else if (object && function.isObject()) {
        // Any other object's function, as after the time limit.
        m_host.watch().markTimedOut(object, function, name);
    } else if (!object) {
        // A script run whole: the jobs it left are not run.
        m_host.watch().markTimedOut(object, function, name, workScript);
    }
    // Its jobs are dropped, and what the call left behind goes before the
    // next call, not on top of what that call makes.
    m_host.jobs().dropStopped();
    m_collectionDue = true;
}

void VxScriptMemoryLimit::onGarbageCollection(JSContext*, JSGCStatus status, JS::GCReason, void* data)
{
    // Collections come with growth: the limit is looked at between the
    // watchdog's looks too, before a fast-growing call gets far past it.
    auto* limit = static_cast<VxScriptMemoryLimit*>(data);
    VxScriptWatch& watch = limit->m_host.watch();
    if (status != JSGC_BEGIN || !watch.watching() || limit->m_checking) {
        return;
    }
    watch.askMemoryLook();
}
