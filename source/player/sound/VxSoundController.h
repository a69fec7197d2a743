#pragma once

#include "engine/base/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class MenuItem;
}
class VxModelSound;
class VxPScreen;

// The mute buttons of one screen ("kMuteAllSound", "kMuteSoundEffects",
// "kMuteBackgroundMusic") wired to the two mute flags of the saved
// progress: each button shows pressed while its sound is muted; muting the
// music remembers the piece that played, unmuting plays it again. Owned by
// its screen.
class VxSoundController : public engine::Ref {
public:
    explicit VxSoundController(VxPScreen* screen);

    // Collects and binds the screen's mute buttons and shows their state.
    void init();

    void onMuteAll(engine::Ref* sender);
    void onMuteEffects(engine::Ref* sender);
    void onMuteMusic(engine::Ref* sender);

    void muteEffects();
    void unmuteEffects();
    void muteMusic();
    void unmuteMusic();
    void updateMuteAllButtons();

    const std::shared_ptr<VxModelSound>& savedMusic() const { return m_savedMusic; }

private:
    VxPScreen* m_screen;
    std::vector<engine::MenuItem*> m_muteAllButtons;
    std::vector<engine::MenuItem*> m_muteEffectsButtons;
    std::vector<engine::MenuItem*> m_muteMusicButtons;
    std::shared_ptr<VxModelSound> m_savedMusic;
    bool m_savedMusicLoop = false;
};
