#pragma once

#include "core/VxLineRate.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

class JSErrorReport;
class VxComponentScriptSource;
class VxScriptController;

// The script host's error lines: each script error, warning, time-out and
// stop for memory as one line naming the script it came from ("JS Error
// [asset: ...", "JS Error [scene: ..." or "E: " and the message), errors of
// one place folded to a line a second, and the count of lines told. Main
// thread only.
class VxScriptErrorReporter {
public:
    // Finds a script component's model by id; null when there is none.
    using ComponentModelLookup = std::function<std::shared_ptr<VxComponentScriptSource>(uint32_t modelId)>;
    // What a line is folded by: its script model and place (line and
    // column; warnings apart from errors), else (no script named) 0 and the
    // line itself.
    using FoldKey = std::pair<std::uint32_t, std::string>;

    explicit VxScriptErrorReporter(VxScriptController& host);
    VxScriptErrorReporter(const VxScriptErrorReporter&) = delete;
    VxScriptErrorReporter& operator=(const VxScriptErrorReporter&) = delete;

    // Where error lines find the model of a script component by id.
    void setComponentModelLookup(ComponentModelLookup lookup);
    // The model of the component script whose file (its model id) is given,
    // or null.
    std::shared_ptr<VxComponentScriptSource> modelOfFile(const char* fileName) const;
    // The script model of the object whose work is under way, or null.
    std::shared_ptr<VxComponentScriptSource> modelOfCurrentObject() const;
    // The script of the code that runs now (the innermost scripted frame's
    // file), or null: what names work of no component's at an interruption
    // (a getter on the global object, a script run whole).
    std::shared_ptr<VxComponentScriptSource> scriptRunningNow() const;

    // Logs one script error or warning as one line, folded (see
    // VxScriptController::reportError).
    void reportError(const char* message, const JSErrorReport* report);
    // Takes the exception that a failed engine call left pending and
    // reports it.
    void reportPendingException();
    // Reports an error that the host itself raises, outside any script.
    void reportHostError(const std::string& message);
    // The out-of-memory line of the script that took the scripts past their
    // limit: once per component model (its other components would tell it
    // again), or, for none, at most once a second. True when the line of a
    // component model was told now.
    bool tellOutOfMemory(const std::shared_ptr<VxComponentScriptSource>& component);

    // The line for the given script model (none: "E: " and the message).
    std::string errorLine(const std::shared_ptr<VxComponentScriptSource>& model, const char* message,
                          const JSErrorReport* report, FoldKey* fold) const;
    // Logs a script error line and counts it.
    void tellLine(const std::string& text);
    // How many script error lines the host has logged since it started.
    std::uint64_t errorCount() const { return m_errorCount; }
    // When the host ends: tells every count that waits.
    void tellWaitingLines();

private:
    // Error lines told at most once a second, with the count since the last.
    struct FoldedLine {
        VxLineRate rate;
        // The line of the latest error counted.
        std::string text;
    };
    // The folds of reportError that the host remembers at most.
    static constexpr std::size_t kErrorLinesKept = 1024;

    // The line of reportError.
    std::string errorLine(const char* message, const JSErrorReport* report, FoldKey* fold) const;
    // Counts an error of a fold and tells it with its text when a line is
    // due; else its count waits for tellDueLines.
    void fold(FoldedLine& line, std::string text);
    void tellFolded(FoldedLine& line, std::size_t times);
    // Every frame while counts wait: tells those whose second has passed.
    void tellDueLines();

    VxScriptController& m_host;
    ComponentModelLookup m_componentModelLookup;
    // The component models whose scripts ran out of memory, told once each.
    std::unordered_set<std::uint32_t> m_outOfMemoryTold;
    // The other out-of-memory lines, at most once a second per kind (the
    // engine's own, the host's stop of a call of no component): a script
    // that keeps the heap full runs out again on every call.
    FoldedLine m_outOfMemoryLines[2];
    // The other error lines, at most once a second for each script model
    // and place, whatever the text (a script that throws in its update
    // throws again every frame, its text may change each time), or for each
    // text of no script. Forgotten all at once when it holds kErrorLinesKept
    // folds (texts of no script can differ every time).
    std::map<FoldKey, FoldedLine> m_errorLines;
    // tellDueLines runs every frame (counts wait).
    bool m_tellingDueLines = false;
    std::atomic<std::uint64_t> m_errorCount{0};
};
