#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// What is told about one script file while it is read, logged when the
// reading ends (the object goes): each kind of problem (the same text at any
// line) in one line, at the line where it came first, with the number of
// times it came when that is more than once. At most kMaxKinds kinds are told
// a file; the statements of further kinds are counted in one closing line. A
// file of junk thus gives a few dozen lines, however long it is.
//
// While no log is open for a file, what is told about it is logged at once.
class PUScriptLog {
public:
    static constexpr std::size_t kMaxKinds = 32;

    // Opens the log of the file (as named in its lines) until the object goes.
    explicit PUScriptLog(std::string file);
    ~PUScriptLog();
    PUScriptLog(const PUScriptLog&) = delete;
    PUScriptLog& operator=(const PUScriptLog&) = delete;

    // "<file>:<line>: <text>", through the log open for the file, else logged at once.
    static void tell(const std::string& file, int line, const std::string& text);

private:
    struct Kind {
        std::string text;
        int line = 0;
        std::size_t count = 0;
    };
    void add(int line, const std::string& text);

    std::string _file;
    std::vector<Kind> _kinds;                             // in the order they came
    std::unordered_map<std::string, std::size_t> _byText; // index in _kinds
    std::size_t _untold = 0;                              // statements of kinds past kMaxKinds
};

} // namespace engine
