/*
 * Keeps a screen's mute buttons, the two saved mute flags and the running audio in step. init
 * binds the buttons; a press then reaches one of three handlers, which read the flags to choose a
 * direction and call the mute or unmute method for effects, music or both. Those four methods
 * return at once if the flag already has the wanted value. Otherwise they set the flag, redraw the
 * buttons and leave any stopping or starting of sound to the end. The piece that played is held
 * from muteMusic to unmuteMusic.
 */
#include "player/sound/VxSoundController.h"

#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/menu/MenuItem.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/resources/VxModelSound.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxPScreen.h"
#include "player/services/VxPSettingsController.h"
#include "player/sound/VxSound.h"

namespace {

// Changes only how the buttons look; no press handler runs, so the handlers themselves can lead
// here.
void showPressed(const std::vector<engine::MenuItem*>& buttons, bool pressed)
{
    for (engine::MenuItem* button : buttons) {
        if (pressed) {
            button->selected();
        } else {
            button->unselected();
        }
    }
}

bool musicPlaying()
{
    return engine::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying();
}

} // namespace

VxSoundController::VxSoundController(VxPScreen* screen) : m_screen(screen) {}

void VxSoundController::init()
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    const bool effectsMuted = settings->muteEffectsSound;
    const bool musicMuted = settings->muteBackgroundSound;
    m_muteAllButtons = m_screen->findButtonsByAction("kMuteAllSound");
    m_muteEffectsButtons = m_screen->findButtonsByAction("kMuteSoundEffects");
    m_muteMusicButtons = m_screen->findButtonsByAction("kMuteBackgroundMusic");

    for (engine::MenuItem* button : m_muteAllButtons) {
        button->setTarget(this, CC_MENU_SELECTOR(VxSoundController::onMuteAll));
    }
    // Pressed only when both kinds are muted; with one of them muted this button stays up.
    showPressed(m_muteAllButtons, effectsMuted && musicMuted);
    for (engine::MenuItem* button : m_muteEffectsButtons) {
        button->setTarget(this, CC_MENU_SELECTOR(VxSoundController::onMuteEffects));
    }
    showPressed(m_muteEffectsButtons, effectsMuted);
    for (engine::MenuItem* button : m_muteMusicButtons) {
        button->setTarget(this, CC_MENU_SELECTOR(VxSoundController::onMuteMusic));
    }
    showPressed(m_muteMusicButtons, musicMuted);
}

void VxSoundController::onMuteAll(engine::Ref*)
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    // A mixed state counts as not muted. With effects muted and music on, the press goes to the
    // else branch, where muteEffects returns early and muteMusic does the work.
    if (settings->muteEffectsSound && settings->muteBackgroundSound) {
        unmuteEffects();
        unmuteMusic();
    } else {
        muteEffects();
        muteMusic();
    }
}

void VxSoundController::onMuteEffects(engine::Ref*)
{
    if (VxPSettingsController::getInstance()->muteEffectsSound) {
        unmuteEffects();
    } else {
        muteEffects();
    }
}

void VxSoundController::onMuteMusic(engine::Ref*)
{
    if (VxPSettingsController::getInstance()->muteBackgroundSound) {
        unmuteMusic();
    } else {
        muteMusic();
    }
}

void VxSoundController::updateMuteAllButtons()
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    showPressed(m_muteAllButtons, settings->muteEffectsSound && settings->muteBackgroundSound);
}

void VxSoundController::muteEffects()
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    if (settings->muteEffectsSound) {
        return;
    }
    // Set before the sounds are stopped, so that an effect requested from here on is refused by
    // VxSound::play.
    settings->muteEffectsSound = true;
    showPressed(m_muteEffectsButtons, true);
    updateMuteAllButtons();
    engine::experimental::AudioEngine::stopAll();
}

void VxSoundController::unmuteEffects()
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    if (!settings->muteEffectsSound) {
        return;
    }
    // Only opens the way for new effects; those ended by muteEffects are not started again.
    settings->muteEffectsSound = false;
    showPressed(m_muteEffectsButtons, false);
    updateMuteAllButtons();
}

void VxSoundController::muteMusic()
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    if (settings->muteBackgroundSound) {
        return;
    }
    // Must be read before stopBackgroundMusic below ends the piece. If no music is playing,
    // nothing is saved here.
    if (VxSound* music = VxSound::currentMusic()) {
        m_savedMusic = music->model();
        m_savedMusicLoop = music->isLoop();
    }
    settings->muteBackgroundSound = true;
    showPressed(m_muteMusicButtons, true);
    updateMuteAllButtons();
    m_screen->stopBackgroundMusic();
}

void VxSoundController::unmuteMusic()
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    if (!settings->muteBackgroundSound) {
        return;
    }
    // Has to come before any play call below, because VxSound::play does nothing while the flag is
    // set.
    settings->muteBackgroundSound = false;
    showPressed(m_muteMusicButtons, false);
    updateMuteAllButtons();

    // First choice: the remembered piece with its remembered loop setting, started anew in group
    // 0.
    if (m_savedMusic) {
        VxSound::playAndRelease(m_savedMusic, 0, m_savedMusicLoop, true);
    }
    // Second choice, when nothing was saved or the saved piece did not start: the screen's own
    // music.
    if (!musicPlaying()) {
        m_screen->playBackgroundMusic();
    }
    // Last choice: the first screen model that has a "Music" value, with that screen's own loop
    // setting. The search ends there, whether or not the piece starts.
    if (!musicPlaying()) {
        for (const std::shared_ptr<VxModelScreen>& screen :
             VxModelController::getInstance()->getModelsOfClass<VxModelScreen>()) {
            if (std::shared_ptr<VxModelSound> music = valueOf(boundAttribute<VxAttributeSound>(*screen, "Music"))) {
                VxSound::playAndRelease(music, 0, valueOf(boundAttribute<VxAttributeBool>(*screen, "Loop Music")),
                                        true);
                break;
            }
        }
    }
    m_savedMusic.reset();
    m_savedMusicLoop = false;
}
