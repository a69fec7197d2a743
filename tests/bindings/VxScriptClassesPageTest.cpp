// docs/script-classes.md, the authors' reference of the script classes, held
// to what the script host registers. The host is asked, not the sources
// read: every name on its global object that a bare global of the script
// engine lacks is the host's own, and what a script can call on it is found
// as a script finds it (a class's prototype and constructor, their own
// functions and accessors). So a class, a function or an accessor added,
// renamed or taken away anywhere (a table of natives, a shared native, a
// global function of the host) is seen without this test knowing where it
// is written.

#include "support/ScriptHostFixture.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include "bindings/VxJsClass.h"

#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/PropertyAndElement.h>
#include <js/SourceText.h>
#include <js/Warnings.h>
#include <jsapi.h>

#include <cctype>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The warnings reported while the reporter is set: the texts of the calls'
// logged complaints, before the host folds repeated texts.
std::vector<std::string>* gWarnings = nullptr;

void keepWarning(JSContext*, JSErrorReport* report)
{
    if (gWarnings != nullptr && report != nullptr && report->message()) {
        gWarnings->push_back(report->message().c_str());
    }
}

// One function, accessor or constructor of the page or of the host, named
// as the page writes it: "Entity: position()", "Mat4: Mat4.createIdentity()",
// "Mat4: arr", "Global functions: log()", "JSVec3: JSVec3()".
using Entries = std::set<std::string>;

// The entries of the page: the first name of each "- `…" line, under the
// heading it stands under; with its whole line, for the texts it quotes.
struct Page {
    Entries entries;
    std::map<std::string, std::string> lineOf;
    std::set<std::string> headings;
};

Page readPage(const std::string& text)
{
    static const std::regex heading(R"(^#{1,6} (.+)$)");
    static const std::regex entry(R"(^- `((\w+)\.)?(\w+)(\(?))");
    Page page;
    std::string section;
    std::istringstream lines(text);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, match, heading)) {
            section = match[1];
            page.headings.insert(section);
        } else if (std::regex_search(line, match, entry)) {
            const std::string owner = match[2].matched ? match[2].str() + "." : "";
            const std::string name = section + ": " + owner + match[3].str() + (match[4].length() > 0 ? "()" : "");
            page.entries.insert(name);
            page.lineOf[name] += line;
        }
    }
    return page;
}

// The names of the page's entries that the other set lacks, one a line.
std::string missingFrom(const Entries& entries, const Entries& other)
{
    std::string missing;
    for (const std::string& name : entries) {
        if (other.count(name) == 0) {
            missing += name + "\n";
        }
    }
    return missing;
}

// GitHub's anchor of a heading: lower case, blanks as hyphens, other marks gone.
std::string anchorOf(const std::string& heading)
{
    std::string anchor;
    for (char c : heading) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

// What the host registers: its classes, and the page's entries for them
// with the expression that calls each function (its `this` undefined).
struct Registered {
    std::set<std::string> classes;
    Entries entries;
    std::map<std::string, std::string> calls;
};

} // namespace

class ScriptClassesPage : public ScriptHostTest {
protected:
    // The names a bare global of the script engine has: the standard ones.
    std::string standardNames()
    {
        static const JSClass kBareGlobal = {
            "global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};
        JS::RealmOptions options;
        JS::RootedObject bare(cx(), JS_NewGlobalObject(cx(), &kBareGlobal, nullptr, JS::FireOnNewGlobalHook, options));
        EXPECT_TRUE(bare);
        JSAutoRealm realm(cx(), bare);
        EXPECT_TRUE(JS::InitRealmStandardClasses(cx()));
        const char* source = "Object.getOwnPropertyNames(globalThis).join('\\n')";
        JS::CompileOptions compile(cx());
        JS::SourceText<mozilla::Utf8Unit> text;
        EXPECT_TRUE(text.init(cx(), source, std::strlen(source), JS::SourceOwnership::Borrowed));
        JS::RootedValue names(cx());
        std::string out;
        EXPECT_TRUE(JS::Evaluate(cx(), compile, text, &names) && names.isString() &&
                    VxJsClass::stringToText(cx(), names.toString(), &out));
        return out;
    }

    // What the host registers, as the page's entries, with the expression
    // that calls each function (its `this` undefined) for the texts of its
    // complaints. The host's own names are those a bare global lacks; of
    // them a native function with a prototype is a class, one without a
    // global function, and a function of the start-up scripts a value type.
    Registered registered()
    {
        const std::string listing = textOf(
            "(function () {"
            // The listing's own result is no name of the host.
            " delete globalThis.text;"
            " var standard = " +
            quoted(standardNames()) +
            ".split('\\n');"
            " var out = [];"
            " function isNative(f) { return /\\[native code\\]/.test(Function.prototype.toString.call(f)); }"
            " function own(o, each) { Object.getOwnPropertyNames(o).forEach(function (k) {"
            "  var d = Object.getOwnPropertyDescriptor(o, k);"
            "  if (k !== 'constructor') { each(k, typeof d.value === 'function', !!(d.get || d.set)); } }); }"
            " Object.getOwnPropertyNames(globalThis).forEach(function (n) {"
            "  if (standard.indexOf(n) >= 0) { return; }"
            "  var v = globalThis[n];"
            "  var at = 'globalThis[' + JSON.stringify(n) + ']';"
            "  if (typeof v !== 'function') { out.push('other|' + n); return; }"
            "  if (!isNative(v)) { out.push('entry|' + n + ': ' + n + '()|'); return; }"
            "  if (!Object.prototype.hasOwnProperty.call(v, 'prototype')) {"
            "   out.push('entry|Global functions: ' + n + '()|' + at); return; }"
            "  out.push('class|' + n);"
            "  own(v.prototype, function (k, f, a) {"
            "   if (f) { out.push('entry|' + n + ': ' + k + '()|' + at + '.prototype[' + JSON.stringify(k) + ']'); }"
            "   else if (a) { out.push('entry|' + n + ': ' + k + '|'); } });"
            "  own(v, function (k, f, a) {"
            "   if (f) { out.push('entry|' + n + ': ' + n + '.' + k + '()|' + at + '[' + JSON.stringify(k) + ']'); }"
            "   else if (a) { out.push('entry|' + n + ': ' + n + '.' + k + '|'); } });"
            " });"
            " globalThis.text = out.join('\\n');"
            "})();");
        Registered found;
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string kind;
            std::string name;
            std::string call;
            std::getline(fields, kind, '|');
            std::getline(fields, name, '|');
            std::getline(fields, call);
            if (kind == "class") {
                found.classes.insert(name);
            } else if (kind == "entry") {
                found.entries.insert(name);
                found.calls[name] = call;
            } else {
                ADD_FAILURE() << "a global of the host that is no function: " << name;
            }
        }
        return found;
    }

    // The texts a call with twelve arguments raises (TypeErrors of `this`
    // aside) or logs, each run on its own: a function that ends the call
    // silently ends only its own run. A count of arguments in a text is
    // written N.
    std::vector<std::string> complaintsOf(const std::string& function)
    {
        std::vector<std::string> warnings;
        gWarnings = &warnings;
        JS::WarningReporter previous = JS::SetWarningReporter(cx(), keepWarning);
        run("text = '';"
            "try { " +
            function +
            ".apply(undefined, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]); }"
            "catch (e) { if (!(e instanceof TypeError)) { text = String(e.message); } }");
        JS::SetWarningReporter(cx(), previous);
        gWarnings = nullptr;
        std::vector<std::string> texts = warnings;
        std::string thrown;
        if (globalText("text", &thrown) && !thrown.empty()) {
            texts.push_back(thrown);
        }
        for (std::string& text : texts) {
            text = std::regex_replace(text, std::regex("\\b12\\b"), "N");
        }
        return texts;
    }

    static std::string quoted(const std::string& text)
    {
        std::string out = "'";
        for (char c : text) {
            if (c == '\\' || c == '\'') {
                out += '\\';
            }
            out += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        return out + "'";
    }
};

TEST_F(ScriptClassesPage, NamesEveryClassFunctionAndAccessorTheHostRegistersAndNothingElse)
{
    const Page page = readPage(testsupport::readFile(testsupport::sourceDir() + "/docs/script-classes.md"));
    const Registered host = registered();
    // The host has the classes and the functions a script meets; so has the page.
    EXPECT_EQ(host.classes.size(), 34u);
    EXPECT_GE(host.entries.size(), 460u);
    for (const std::string& name : host.classes) {
        EXPECT_EQ(page.headings.count(name), 1u) << "no heading \"" << name << "\" on the page";
    }
    EXPECT_EQ(missingFrom(host.entries, page.entries), "")
        << "registered by the host, missing from its section of the page";
    EXPECT_EQ(missingFrom(page.entries, host.entries), "") << "on the page, not registered by the host";
}

TEST_F(ScriptClassesPage, QuotesWhatEachFunctionSaysToAWrongCount)
{
    const Page page = readPage(testsupport::readFile(testsupport::sourceDir() + "/docs/script-classes.md"));
    int complaints = 0;
    for (const auto& [name, call] : registered().calls) {
        if (call.empty() || page.lineOf.count(name) == 0) {
            continue; // no function to call, or one the test above names
        }
        for (const std::string& text : complaintsOf(call)) {
            ++complaints;
            EXPECT_NE(page.lineOf.at(name).find("\"" + text + "\""), std::string::npos)
                << name << " says \"" << text << "\" to twelve arguments; its line:\n"
                << page.lineOf.at(name);
        }
    }
    // Nearly every function complains about twelve arguments.
    EXPECT_GE(complaints, 400);
}

TEST_F(ScriptClassesPage, TheFirstScriptPageLinksEachClassToItsSection)
{
    const std::string firstScript = testsupport::readFile(testsupport::sourceDir() + "/docs/first-script.md");
    for (const std::string& name : registered().classes) {
        const std::string link = "[`" + name + "`](script-classes.md#" + anchorOf(name) + ")";
        EXPECT_NE(firstScript.find("| " + link + " |"), std::string::npos)
            << "docs/first-script.md's class table has no row starting " << link;
    }
}
