/*
 * Pins how editor key codes turn into engine key codes: first the size of the table, then a sample
 * of characters, special keys and codes that must give no key.
 */
#include "player/input/VxEditorKeyMap.h"
#include "engine/event/EventKeyboard.h"

#include <gtest/gtest.h>

#include <optional>

using KeyCode = engine::EventKeyboard::KeyCode;

namespace {

// Base of the special keys' codes. It keeps them apart from characters: 0x30 alone is the digit 0,
// while K + 0x30 is F1.
constexpr int K = VxEditorKeyMap::kSpecialKey;

} // namespace

TEST(VxEditorKeyMapTest, HoldsEightyFourEntries)
{
    EXPECT_EQ(VxEditorKeyMap::entries().size(), 84u);
}

TEST(VxEditorKeyMapTest, TranslatesEditorCodesToEngineCodes)
{
    struct Case {
        int editorCode;
        // Empty when the editor code has no engine key, which no key number could say without
        // ambiguity.
        std::optional<int> engineCode;
    };
    const Case cases[] = {
        {0x41, 124},                                    // "A"
        {0x5A, static_cast<int>(KeyCode::KEY_Z)},       // "Z"
        {0x61, std::nullopt},                           // lower-case "a"
        {0x30, static_cast<int>(KeyCode::KEY_0)},       // "0"
        {0x39, static_cast<int>(KeyCode::KEY_9)},       // "9"
        {K + 0x04, std::nullopt},                       // return
        {K + 0x05, 164},                                // enter
        {K + 0x14, 27},                                 // right arrow
        {K + 0x30, static_cast<int>(KeyCode::KEY_F1)},  // F1
        {K + 0x3B, static_cast<int>(KeyCode::KEY_F12)}, // F12
        {K + 0x3C, std::nullopt},                       // past F12
        {0x20, static_cast<int>(KeyCode::KEY_SPACE)},
        {0x7D, static_cast<int>(KeyCode::KEY_RIGHT_BRACE)},
        {K + 0x55, static_cast<int>(KeyCode::KEY_MENU)},
        {K + 0x08, static_cast<int>(KeyCode::KEY_PAUSE)},
        {0, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        // The failing code is printed in hex so that it can be found in the table above.
        EXPECT_EQ(VxEditorKeyMap::engineKeyCode(c.editorCode), c.engineCode) << std::hex << c.editorCode;
    }
}
