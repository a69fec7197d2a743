/*
 * Runs tables of script calls and compares the log of each with the exact text its outcome
 * predicts. Each row is wrapped in an update function, handed to the caller's runner, and its
 * result is logged through the show function, which has to be evaluated in the host first.
 */
#include "support/ScriptCallTable.h"

#include "script/VxScriptController.h"

#include <gtest/gtest.h>
#include <js/GCAPI.h>

#include <ostream>

// Rounding to six digits hides floating-point noise: 0.1 + 0.2 shows as 0.3.
const char* const kScriptShowFunction = R"(
function show(v) {
    if (v === undefined) { return 'undefined'; }
    if (v === null) { return 'null'; }
    if (typeof v === 'number') { return String(Number(v.toPrecision(6))); }
    if (typeof v === 'string') { return JSON.stringify(v); }
    if (typeof v !== 'object') { return String(v); }
    if (Array.isArray(v)) { return '[' + v.map(show).join(', ') + ']'; }
    var name = v.constructor && v.constructor.name ? v.constructor.name : '';
    return name + '{' + Object.keys(v).map(function (k) { return k + ': ' + show(v[k]); }).join(', ') + '}';
}
)";

void PrintTo(const ScriptCallRow& row, std::ostream* os)
{
    *os << row.call;
}

std::string scriptErrorLine(unsigned line, const std::string& message)
{
    return "JS Error [asset: Hero, component: Mover, line: " + std::to_string(line) + "] - " + message;
}

void checkCallRows(VxScriptController* host, const std::vector<ScriptCallRow>& rows, const ScriptRunner& run)
{
    ASSERT_TRUE(host->evaluate(kScriptShowFunction));
    for (const ScriptCallRow& row : rows) {
        SCOPED_TRACE(row.call);
        const std::string script =
            "function update() {\n" + row.setup + "\nvar result = (" + row.call + ");\nlog('= ' + show(result));\n}";
        const std::string logged = run(script);
        std::string expected;
        switch (row.outcome) {
        case ScriptOutcome::kResult:
            expected = "JS Log: = " + row.expected + " \n";
            break;
        case ScriptOutcome::kWentOn:
            // After the warning the call yields undefined, so the log line still follows.
            expected = scriptErrorLine(3, row.expected) + "\nJS Log: = undefined \n";
            break;
        case ScriptOutcome::kEnded:
            expected = scriptErrorLine(3, row.expected) + "\n";
            break;
        // The expected text stays empty, so a stray log line fails the row.
        case ScriptOutcome::kEndedSilent:
            break;
        }
        EXPECT_EQ(logged, expected);
        JSContext* cx = host->context();
        JS::PrepareForFullGC(cx);
        JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    }
}
