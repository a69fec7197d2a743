#pragma once

// Call tables: each row is one call made from inside a component script,
// with what must come of it. The harness runs every row in the "update" of
// a fresh script component, checks the exact log, and collects garbage
// (shrinking) between rows, so that a wrapper or value that outlives its
// native object shows.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class VxScriptController;

enum class ScriptOutcome {
    kResult,     // the call gives `expected` (canonical text) and logs nothing
    kWentOn,     // the warning `expected` is logged and the script goes on
    kEnded,      // the error `expected` ("Error: ...") is logged; the rest is skipped
    kEndedSilent // nothing is logged and the rest is skipped
};

struct ScriptCallRow {
    ScriptCallRow(std::string call, std::string expected, ScriptOutcome outcome = ScriptOutcome::kResult,
                  std::string setup = "")
        : call(std::move(call)), expected(std::move(expected)), outcome(outcome), setup(std::move(setup))
    {
    }

    // A script expression; it stands on line 3 of the script, after `setup`
    // on line 2. `component` is the script's own component.
    std::string call;
    std::string expected;
    ScriptOutcome outcome = ScriptOutcome::kResult;
    std::string setup;
};

void PrintTo(const ScriptCallRow& row, std::ostream* os);

// Makes a component whose script is the text, calls its "update" once and
// returns the log written meanwhile.
using ScriptRunner = std::function<std::string(const std::string& script)>;

// The line logged for a script error or warning at a line of the row's
// script, for the component "Mover" of the asset "Hero".
std::string scriptErrorLine(unsigned line, const std::string& message);

// Runs and checks each row (gtest expectations, one trace per row).
void checkCallRows(VxScriptController* host, const std::vector<ScriptCallRow>& rows, const ScriptRunner& run);

// The canonical text of a script value as the table writes it: undefined,
// null, true, numbers to 6 significant digits (-0 as 0), "quoted strings",
// [arrays], and objects as Name{key: value, ...} with the constructor's name.
extern const char* const kScriptShowFunction;
