#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <string>

// Set once, on the main thread, when the game data has finished loading and
// the saved progress has been read again; until then `save` writes nothing,
// so the defaults of a half-loaded game never overwrite the saved progress.
extern bool progressLoaded;

// The keeper of the player's progress and options between runs, and the only
// writer of the saved settings (the engine's user-settings store). One
// instance, made on first use; destroyed and made afresh at launch. Main
// thread only.
class VxPSettingsController : public engine::Ref {
public:
    static VxPSettingsController* getInstance();
    // Deletes the instance, when there is one; the next getInstance makes a
    // fresh one.
    static void destroyInstance();
    // Deletes the instance, when there is one, and puts this one in its
    // place (taking ownership): the tests' way to stand in a controller of
    // their own.
    static void installInstance(VxPSettingsController* instance);

    ~VxPSettingsController() override;

    // Writes the progress to the store and flushes it; refused, with a log
    // line, while `progressLoaded` is false.
    virtual void save();
    // Reads every saved value into the controller.
    virtual void load();

    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    bool isRemoveAdsPurchased() const { return m_removeAdsPurchased; }
    void setRemoveAdsPurchased(bool purchased) { m_removeAdsPurchased = purchased; }
    // Whether showing the loading screen and starting the loader took longer
    // than 0.4 s at launch; not saved.
    bool isSlowDevice() const { return m_slowDevice; }
    void setSlowDevice(bool slow) { m_slowDevice = slow; }
    // The language code, from the platform services at launch; not saved.
    const std::string& language() const { return m_language; }
    void setLanguage(const std::string& language) { m_language = language; }
    std::int32_t selectedCharacter() const { return m_selectedCharacter; }
    // Marks the character at that position (its index among the character
    // asset models, in the model store's order) unlocked.
    virtual void unlockCharacter(std::uint32_t position);
    void setSelectedCharacter(std::int32_t position) { m_selectedCharacter = position; }

    // Read and written directly by the sound controls.
    bool muteEffectsSound = false;
    bool muteBackgroundSound = false;

protected:
    VxPSettingsController();

private:
    bool m_removeAdsPurchased = false;
    bool m_slowDevice = false;
    bool m_fullscreen = false;
    std::int32_t m_selectedCharacter = 0;
    std::string m_language = "EN";
    // The lock state of each character by position; true means unlocked.
    std::map<std::uint32_t, bool> m_characterUnlocked;
};
