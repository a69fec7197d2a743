/*
 * Turns script text into a tree of statements in two passes: the text is cut into tokens carrying
 * their line numbers, then a recursive parser groups them into statements and blocks. The value
 * readers then convert single words of a statement on request. They return false and leave the
 * caller's value as it was when a word cannot be used, so defaults set beforehand survive.
 */
#include "engine/3d/particle/PUScriptReader.h"

#include "engine/3d/particle/PUScriptLog.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

struct Token {
    std::string text;
    int line = 0;
    // Tells a real brace from a quoted word that happens to be one, which has the same text.
    bool brace = false; // "{" or "}"
};

// Splits the text into words and braces, comments left out.
std::vector<Token> tokensOf(const std::string& text)
{
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') {
                ++i;
            }
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/')) {
                // Line breaks inside a comment still count, or every later statement would be told
                // at the wrong line.
                line += text[i] == '\n' ? 1 : 0;
                ++i;
            }
            // A comment left open runs to the end of the text, and the bound keeps the index from
            // passing it.
            i = std::min(n, i + 2);
        } else if (c == '{' || c == '}') {
            tokens.push_back({std::string(1, c), line, true});
            ++i;
        } else if (c == '"') {
            const std::size_t start = ++i;
            while (i < n && text[i] != '"' && text[i] != '\n') {
                ++i;
            }
            // An empty pair of quotes still gives a token. A quote left open ends at the line
            // break, which stays unread so that the main loop counts it.
            tokens.push_back({text.substr(start, i - start), line, false});
            i += i < n && text[i] == '"' ? 1 : 0;
        } else {
            const std::size_t start = i;
            // A lone slash stays within a word, so "a/b" is one word, while "a//b" gives "a" and a
            // comment.
            while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n' && text[i] != '{' &&
                   text[i] != '}' && text[i] != '"' &&
                   !(text[i] == '/' && i + 1 < n && (text[i + 1] == '/' || text[i + 1] == '*'))) {
                ++i;
            }
            tokens.push_back({text.substr(start, i - start), line, false});
        }
    }
    return tokens;
}

// All levels of the recursion share one position in the tokens, so an inner call leaves it just
// past its own "}". Tokens and file name are held by reference and must outlive the parser.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const std::string& file) : _tokens(tokens), _file(file) {}

    // The statements up to the "}" closing the block at `depth` (0: the whole file).
    std::vector<PUScriptNode> statements(int depth, int openedAt)
    {
        std::vector<PUScriptNode> nodes;
        while (_next < _tokens.size()) {
            const Token& token = _tokens[_next];
            if (token.brace && token.text == "}") {
                ++_next;
                if (depth > 0) {
                    return nodes;
                }
                PUScriptLog::tell(_file, token.line, "'}' without a block skipped");
                continue;
            }
            PUScriptNode node;
            node.line = token.line;
            // A "{" without a keyword before it falls through with the keyword empty and is read
            // as a block below, which consumes the brace and keeps the loop moving.
            if (!token.brace) {
                node.keyword = token.text;
                ++_next;
                while (_next < _tokens.size() && !_tokens[_next].brace && _tokens[_next].line == node.line) {
                    node.values.push_back(_tokens[_next++].text);
                }
            }
            // Only the next token matters, not its line, so the brace may stand on a later line
            // than the keyword.
            if (_next < _tokens.size() && _tokens[_next].brace && _tokens[_next].text == "{") {
                ++_next;
                node.block = true;
                // Bounds the recursion: sixteen levels of blocks are read, and one opened inside
                // the sixteenth is dropped together with its keyword and values.
                if (depth + 1 > PUScriptReader::kMaxDepth) {
                    PUScriptLog::tell(_file, node.line,
                                      "blocks nested deeper than " + std::to_string(PUScriptReader::kMaxDepth) +
                                          " levels skipped");
                    skipBlock();
                    continue;
                }
                node.children = statements(depth + 1, node.line);
            }
            nodes.push_back(std::move(node));
        }
        // Reached only when the tokens run out. Each level still open tells its own opening line.
        if (depth > 0) {
            PUScriptLog::tell(_file, openedAt, "block not closed before the end of the file");
        }
        return nodes;
    }

private:
    // Past the "}" matching a "{" already read.
    void skipBlock()
    {
        // Counts braces instead of recursing, so the nesting of a skipped block costs no stack.
        std::size_t open = 1;
        while (_next < _tokens.size() && open > 0) {
            const Token& token = _tokens[_next++];
            if (token.brace) {
                open += token.text == "{" ? 1 : 0;
                open -= token.text == "}" ? 1 : 0;
            }
        }
    }

    const std::vector<Token>& _tokens;
    const std::string& _file;
    std::size_t _next = 0;
};

} // namespace

bool PUScriptReader::readFile(const std::string& fullPath, std::string& text)
{
    text.clear();
    std::error_code error;
    // The size is asked before loading, so a file that is too large never gets into memory.
    const std::uintmax_t size = std::filesystem::file_size(fullPath, error);
    if (error) {
        log("[PUParticleSystem3D] %s: cannot be read", fullPath.c_str());
        return false;
    }
    if (size > kMaxFileBytes) {
        log("[PUParticleSystem3D] %s: refused: larger than %zu bytes", fullPath.c_str(), kMaxFileBytes);
        return false;
    }
    text = FileUtils::getInstance()->getStringFromFile(fullPath);
    return true;
}

bool PUScriptReader::read(const std::string& text, const std::string& file, std::vector<PUScriptNode>& statements)
{
    statements.clear();
    // Checked here as well because the text need not have come through readFile.
    if (text.size() > kMaxFileBytes) {
        log("[PUParticleSystem3D] %s: refused: larger than %zu bytes", file.c_str(), kMaxFileBytes);
        return false;
    }
    const std::vector<Token> tokens = tokensOf(text);
    Parser parser(tokens, file);
    statements = parser.statements(0, 0);
    return true;
}

void PUScriptReader::tell(const std::string& file, const PUScriptNode& node, const char* what)
{
    // The text leaves out the value and the line, so the same problem with the same keyword adds
    // up to one kind in the log.
    PUScriptLog::tell(file, node.line, node.keyword + " " + what);
}

void PUScriptReader::skip(const std::string& file, const PUScriptNode& node, const char* kind)
{
    PUScriptLog::tell(file, node.line, std::string("unknown ") + kind + " '" + node.keyword + "' skipped");
}

bool PUScriptReader::readFloat(const PUScriptNode& node, std::size_t index, const std::string& file, float& value)
{
    if (index >= node.values.size()) {
        tell(file, node, "has too few values: skipped");
        return false;
    }
    const std::string& word = node.values[index];
    char* end = nullptr;
    const double read = std::strtod(word.c_str(), &end);
    // The whole word must be used up: "12px" stops after the 2 and is refused. An empty word needs
    // its own test, since there the end equals the start.
    if (word.empty() || end != word.c_str() + word.size()) {
        tell(file, node, "has a value that is not a number: skipped");
        return false;
    }
    // strtod accepts words such as "inf" and "nan", and gives infinity for a number too large for
    // a double.
    if (!std::isfinite(read)) {
        tell(file, node, "has a value that is not finite: skipped");
        return false;
    }
    if (std::fabs(read) > kMaxMagnitude) {
        tell(file, node, "has a value beyond 1e6: clamped");
        value = read > 0 ? kMaxMagnitude : -kMaxMagnitude;
        return true;
    }
    value = static_cast<float>(read);
    return true;
}

bool PUScriptReader::readVec3(const PUScriptNode& node, std::size_t index, const std::string& file, Vec3& value)
{
    // Read into a copy so that a bad second or third number does not leave the caller with half a
    // vector.
    Vec3 read;
    if (!readFloat(node, index, file, read.x) || !readFloat(node, index + 1, file, read.y) ||
        !readFloat(node, index + 2, file, read.z)) {
        return false;
    }
    value = read;
    return true;
}

bool PUScriptReader::readColour(const PUScriptNode& node, std::size_t index, const std::string& file, Color4F& value)
{
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The fourth value is read only when present: from index 0, three values leave alpha at 1 and
    // four replace it.
    const std::size_t count = node.values.size() > index + 3 ? 4 : 3;
    for (std::size_t i = 0; i < count; ++i) {
        if (!readFloat(node, index + i, file, channels[i])) {
            return false;
        }
    }
    bool clamped = false;
    for (float& channel : channels) {
        // A channel of 1.5 becomes 1 and one of -0.2 becomes 0, told in one line however many were
        // changed.
        const float kept = std::min(1.0f, std::max(0.0f, channel));
        clamped = clamped || kept != channel;
        channel = kept;
    }
    if (clamped) {
        tell(file, node, "has a colour channel outside 0 to 1: clamped");
    }
    value = Color4F(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool PUScriptReader::readBool(const PUScriptNode& node, std::size_t index, const std::string& file, bool& value)
{
    // The words are matched exactly, so "True" or "1" is told and leaves the value unchanged.
    const std::string word = index < node.values.size() ? node.values[index] : std::string();
    if (word == "true" || word == "on") {
        value = true;
        return true;
    }
    if (word == "false" || word == "off") {
        value = false;
        return true;
    }
    tell(file, node, "needs true or false: skipped");
    return false;
}

} // namespace engine
