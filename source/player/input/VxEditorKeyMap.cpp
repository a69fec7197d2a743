/*
 * Answers key lookups from one map that is built during static initialisation and not changed
 * afterwards. buildKeyMap fills the digits, letters and function keys by counting up from the
 * first of each run, then adds the remaining keys from a table of single pairs. engineKeyCode and
 * entries both read that same map.
 */
#include "player/input/VxEditorKeyMap.h"

#include "engine/event/EventKeyboard.h"

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

constexpr int K = VxEditorKeyMap::kSpecialKey;

std::map<int, int> buildKeyMap()
{
    std::map<int, int> keys;
    // Counting up relies on the engine numbering KEY_0 to KEY_9 without gaps: '3' (0x33) becomes
    // KEY_0 + 3. The letters and function keys need the same.
    for (int i = 0; i < 10; ++i) {
        keys['0' + i] = static_cast<int>(KeyCode::KEY_0) + i;
    }
    // Upper-case letters only: the editor stores letter keys in upper case.
    for (int i = 0; i < 26; ++i) {
        keys['A' + i] = static_cast<int>(KeyCode::KEY_A) + i;
    }
    // F1 to F12 are K + 0x30 to K + 0x3B, clear of the special keys listed below.
    for (int i = 0; i < 12; ++i) {
        keys[K + 0x30 + i] = static_cast<int>(KeyCode::KEY_F1) + i;
    }
    const std::pair<int, KeyCode> others[] = {
        {0x20, KeyCode::KEY_SPACE},
        {0x27, KeyCode::KEY_APOSTROPHE},
        {0x2C, KeyCode::KEY_COMMA},
        {0x2E, KeyCode::KEY_PERIOD},
        {0x3A, KeyCode::KEY_COLON},
        {0x3B, KeyCode::KEY_SEMICOLON},
        {0x2D, KeyCode::KEY_MINUS},
        {0x2B, KeyCode::KEY_PLUS},
        {0x3D, KeyCode::KEY_EQUAL},
        {0x2F, KeyCode::KEY_SLASH},
        {0x5C, KeyCode::KEY_BACK_SLASH},
        {0x5F, KeyCode::KEY_UNDERSCORE},
        {0x7B, KeyCode::KEY_LEFT_BRACE},
        {0x7D, KeyCode::KEY_RIGHT_BRACE},
        {0x5B, KeyCode::KEY_LEFT_BRACKET},
        {0x5D, KeyCode::KEY_RIGHT_BRACKET},
        {K + 0x00, KeyCode::KEY_ESCAPE},
        // The editor's return key (K + 0x04) is not mapped, only its enter key.
        {K + 0x05, KeyCode::KEY_ENTER},
        {K + 0x01, KeyCode::KEY_TAB},
        {K + 0x03, KeyCode::KEY_BACKSPACE},
        {K + 0x06, KeyCode::KEY_INSERT},
        {K + 0x07, KeyCode::KEY_DELETE},
        {K + 0x14, KeyCode::KEY_RIGHT_ARROW},
        {K + 0x12, KeyCode::KEY_LEFT_ARROW},
        {K + 0x15, KeyCode::KEY_DOWN_ARROW},
        {K + 0x13, KeyCode::KEY_UP_ARROW},
        {K + 0x16, KeyCode::KEY_PG_UP},
        {K + 0x17, KeyCode::KEY_PG_DOWN},
        {K + 0x10, KeyCode::KEY_HOME},
        {K + 0x11, KeyCode::KEY_END},
        {K + 0x24, KeyCode::KEY_CAPS_LOCK},
        {K + 0x26, KeyCode::KEY_SCROLL_LOCK},
        {K + 0x25, KeyCode::KEY_NUM_LOCK},
        {K + 0x09, KeyCode::KEY_PRINT},
        {K + 0x08, KeyCode::KEY_PAUSE},
        {K + 0x55, KeyCode::KEY_MENU},
    };
    for (const auto& [editorCode, engineCode] : others) {
        // A later pair would silently replace an earlier one with the same editor code, so a new
        // pair needs a code not used yet.
        keys[editorCode] = static_cast<int>(engineCode);
    }
    return keys;
}

// Built before the program's entry point runs.
const std::map<int, int> g_keyMap = buildKeyMap();

} // namespace

std::optional<int> VxEditorKeyMap::engineKeyCode(int editorCode)
{
    // find keeps an unmapped code apart from a key whose engine code is 0, and adds no entry.
    auto found = g_keyMap.find(editorCode);
    if (found == g_keyMap.end()) {
        return std::nullopt;
    }
    return found->second;
}

const std::map<int, int>& VxEditorKeyMap::entries()
{
    return g_keyMap;
}
