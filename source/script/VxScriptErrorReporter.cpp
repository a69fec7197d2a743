/*
 * Turns script failures into log lines and keeps a script that fails over and over from flooding
 * the log. Exceptions and host messages meet in reportError, which finds the script behind them,
 * builds the text with a fold key and counts the error in that key's slot. A slot tells its line
 * at once or lets the count wait for a per-frame scheduler callback, which is unscheduled when no
 * count waits. Memory errors go past the map, to two slots of their own or a told-once set.
 */
#include "script/VxScriptErrorReporter.h"

#include "core/VxLog.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxScriptClassTable.h"
#include "script/VxScriptController.h"

#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Stack.h>
#include <jsapi.h>

#include <climits>

namespace {

// A report's file name read as a model id: an unsigned decimal number, else 0.
uint32_t modelIdFromFileName(const char* fileName)
{
    if (fileName[0] == '\0') {
        return 0;
    }
    uint64_t id = 0;
    for (const char* c = fileName; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return 0;
        }
        // The limit is tested after each digit, so the 64-bit value cannot wrap: "4294967296"
        // reaches 429496729 * 10 + 6, one above UINT32_MAX, and gives 0.
        id = id * 10 + static_cast<uint64_t>(*c - '0');
        if (id > UINT32_MAX) {
            return 0;
        }
    }
    return static_cast<uint32_t>(id);
}

} // namespace

VxScriptErrorReporter::VxScriptErrorReporter(VxScriptController& host) : m_host(host) {}

void VxScriptErrorReporter::setComponentModelLookup(ComponentModelLookup lookup)
{
    m_componentModelLookup = std::move(lookup);
}

std::shared_ptr<VxComponentScriptSource> VxScriptErrorReporter::modelOfFile(const char* fileName) const
{
    // A name that is not a number still reaches the lookup, as id 0. The name itself must not be
    // null, since its first character is read unchecked.
    return m_componentModelLookup ? m_componentModelLookup(modelIdFromFileName(fileName)) : nullptr;
}

std::shared_ptr<VxComponentScriptSource> VxScriptErrorReporter::modelOfCurrentObject() const
{
    JSObject* current = m_host.currentObject();
    return current != nullptr ? VxScriptClassTable::componentSourceOf(current) : nullptr;
}

std::shared_ptr<VxComponentScriptSource> VxScriptErrorReporter::scriptRunningNow() const
{
    JS::AutoFilename file;
    // The call is false when no script frame is on the stack, and a frame may have no file name,
    // which modelOfFile could not take.
    if (!m_componentModelLookup || !JS::DescribeScriptedCaller(m_host.context(), &file) || file.get() == nullptr) {
        return nullptr;
    }
    return modelOfFile(file.get());
}

// The key has to be filled before the map is touched, because it picks the slot. The map is
// emptied only for a key it lacks: with 1024 folds held, a known place goes on folding, while a
// new one clears the map and becomes its single entry.
void VxScriptErrorReporter::reportError(const char* message, const JSErrorReport* report)
{
    FoldKey key;
    std::string text = errorLine(message, report, &key);
    if (m_errorLines.size() >= kErrorLinesKept && m_errorLines.find(key) == m_errorLines.end()) {
        m_errorLines.clear();
    }
    fold(m_errorLines[std::move(key)], std::move(text));
}

std::string VxScriptErrorReporter::errorLine(const char* message, const JSErrorReport* report, FoldKey* fold) const
{
    std::shared_ptr<VxComponentScriptSource> model;
    // A file name in the report decides alone. If it leads to no model, the line becomes an "E: "
    // line and the current object is not asked.
    if (report != nullptr && report->filename != nullptr) {
        model = modelOfFile(report->filename);
    } else {
        model = modelOfCurrentObject();
    }
    return errorLine(model, message, report, fold);
}

std::string VxScriptErrorReporter::errorLine(const std::shared_ptr<VxComponentScriptSource>& model, const char* message,
                                             const JSErrorReport* report, FoldKey* fold) const
{
    unsigned line = report != nullptr ? report->lineno : 0;
    VxComponentScriptSource::OwnerKind owner = model ? model->ownerKind() : VxComponentScriptSource::OwnerKind::kNone;
    std::string text;
    if (owner == VxComponentScriptSource::OwnerKind::kAsset || owner == VxComponentScriptSource::OwnerKind::kScene) {
        text = owner == VxComponentScriptSource::OwnerKind::kAsset ? "JS Error [asset: " : "JS Error [scene: ";
        text += model->ownerName() + ", component: " + model->componentName() + ", line: " + std::to_string(line) +
                "] - " + message;
        if (fold != nullptr) {
            // A warning and the error it leads to, at one place, are two lines.
            const unsigned column = report != nullptr ? report->column : 0;
            const bool warning = report != nullptr && report->isWarning();
            *fold = FoldKey(model->componentModelId(),
                            std::to_string(line) + ":" + std::to_string(column) + (warning ? " warning" : ""));
        }
    } else {
        text = std::string("E: ") + message;
        if (fold != nullptr) {
            *fold = FoldKey(0, text);
        }
    }
    return text;
}

// Counts lines written, not errors: a folded line standing for 50 errors adds one. The text goes
// in as an argument of "%s" because script messages may hold percent signs.
void VxScriptErrorReporter::tellLine(const std::string& text)
{
    ++m_errorCount;
    log("%s", text.c_str());
}

void VxScriptErrorReporter::fold(FoldedLine& line, std::string text)
{
    // The text is replaced before the count is taken, so whichever line is told next carries the
    // latest message.
    line.text = std::move(text);
    tellFolded(line, line.rate.count());
}

void VxScriptErrorReporter::tellFolded(FoldedLine& line, std::size_t times)
{
    // Zero means that no line is due now. The flag keeps the callback from being scheduled twice,
    // and the callback holds a bare this, so it must be unscheduled before the reporter goes away.
    if (times == 0) {
        if (line.rate.waiting() && !m_tellingDueLines) {
            m_tellingDueLines = true;
            engine::Director::getInstance()->getScheduler()->schedulePerFrame([this](float) { tellDueLines(); }, this,
                                                                              0, false);
        }
        return;
    }
    // Three errors since the last line add " (3 since the last line)"; a single one is told bare.
    tellLine(times > 1 ? line.text + " (" + std::to_string(times) + " since the last line)" : line.text);
}

void VxScriptErrorReporter::tellDueLines()
{
    // Gathered over both loops, as one waiting slot is enough to keep the callback. The flag
    // m_tellingDueLines is still set here, so tellFolded does not schedule again from within.
    bool waiting = false;
    const auto tellDue = [&](FoldedLine& line) {
        tellFolded(line, line.rate.due());
        waiting = waiting || line.rate.waiting();
    };
    for (FoldedLine& line : m_outOfMemoryLines) {
        tellDue(line);
    }
    for (auto& entry : m_errorLines) {
        tellDue(entry.second);
    }
    if (!waiting) {
        m_tellingDueLines = false;
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    }
}

void VxScriptErrorReporter::tellWaitingLines()
{
    for (FoldedLine& line : m_outOfMemoryLines) {
        tellFolded(line, line.rate.rest());
    }
    for (auto& entry : m_errorLines) {
        tellFolded(entry.second, entry.second.rate.rest());
    }
    // Done after the loops, so that a callback scheduled by tellFolded on the way is removed too.
    if (m_tellingDueLines) {
        m_tellingDueLines = false;
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    }
}

void VxScriptErrorReporter::reportPendingException()
{
    JSContext* cx = m_host.context();
    JSObject* globalObject = m_host.global();
    if (cx == nullptr || globalObject == nullptr || !JS_IsExceptionPending(cx)) {
        return;
    }
    JSAutoRealm realm(cx, globalObject);
    JS::ExceptionStack exception(cx);
    // Takes the exception off the context first, because building the report may run script code,
    // such as a thrown object's toString, which needs a context with nothing pending.
    if (!JS::StealPendingExceptionStack(cx, &exception)) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::ErrorReportBuilder builder(cx);
    if (!builder.init(cx, exception, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(cx);
        return;
    }
    // An exception's text as a script would print it ("TypeError: ...").
    const char* message =
        builder.toStringResult() ? builder.toStringResult().c_str() : builder.report()->message().c_str();
    std::string text = message != nullptr ? message : "";
    if (text.find("out of memory") != std::string::npos) {
        // Slot 0 serves all scripts, so the key is not wanted. Its line names the script of the
        // latest such error.
        fold(m_outOfMemoryLines[0], errorLine(text.c_str(), builder.report(), nullptr));
        return;
    }
    reportError(text.c_str(), builder.report());
}

void VxScriptErrorReporter::reportHostError(const std::string& message)
{
    reportError(message.c_str(), nullptr);
}

bool VxScriptErrorReporter::tellOutOfMemory(const std::shared_ptr<VxComponentScriptSource>& component)
{
    if (!component) {
        fold(m_outOfMemoryLines[1], errorLine(nullptr, "out of memory", nullptr, nullptr));
        return false;
    }
    // The insert both tests and marks: a second stop of the same model finds its id in the set and
    // tells nothing.
    if (!m_outOfMemoryTold.insert(component->componentModelId()).second) {
        return false;
    }
    tellLine(errorLine(component, "out of memory", nullptr, nullptr));
    return true;
}
