#pragma once

#include <map>
#include <optional>

// Key attributes of the game data hold key codes in the editor's numbering:
// printable characters by their ASCII code, special keys as 2^24 plus a small
// offset. This read-only map translates them into the engine's key codes
// (engine::EventKeyboard::KeyCode). It is built during static initialisation
// and lives until the program ends.
class VxEditorKeyMap {
public:
    // The editor's offset of its special keys.
    static constexpr int kSpecialKey = 1 << 24;

    // The engine key code of an editor key code, or nothing when the editor
    // code is not mapped (such a key never matches any key event).
    static std::optional<int> engineKeyCode(int editorCode);
    // Every entry, editor code first, in the editor codes' order.
    static const std::map<int, int>& entries();
};
