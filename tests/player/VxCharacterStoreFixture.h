#pragma once

#include "VxStoreFixture.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/GLView.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/components/VxModelComponentCharacterIcon.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"
#include "player/sound/VxSound.h"
#include "support/TestSounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace playertest {

// A sound model whose file is a generated tone.
class CharacterStoreTone : public VxModelSound {
public:
    explicit CharacterStoreTone(const std::string& name) : VxModelSound(name) {}
    std::string filePath() const override { return testsupport::scratchPath("character-store-tone.wav"); }
};

// The store fixture with characters: their models, their icons, a coin
// balance, recorded notices and opened web pages, and tone sounds.
class VxCharacterStoreFixture : public VxStoreFixture {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        VxStoreFixture::SetUp();
        // Interface screens are built on a window of this size.
        m_view = new engine::GLView();
        m_view->setFrameSize(1280, 720);
        m_view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(m_view);
        ASSERT_TRUE(testsupport::writeToneWav(testsupport::scratchPath("character-store-tone.wav"), 2.0));
        VxServices::setMessageBox([this](const std::string&, const std::string& message, bool) {
            notices.push_back(message);
            return 1;
        });
        VxServices::setUrlOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override
    {
        for (engine::Ref* held : holds) {
            held->release();
        }
        holds.clear();
        // Ends the director's frame too, so every node made here is gone
        // with the sounds it owns before the others stop.
        VxStoreFixture::TearDown();
        VxSound::stopSounds(0, true);
        engine::experimental::AudioEngine::end();
        VxServices::setMessageBox({});
        VxServices::setUrlOpener({});
        VxRandom::setSource({});
        engine::Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
    }

    // A character of the store's list (added at its end).
    std::shared_ptr<VxModelAssetCharacter> character(const std::string& name, const std::string& method,
                                                     float price = 0.0f)
    {
        auto model = addNewModel<VxModelAssetCharacter>(name);
        set<VxAttributeStringList>(model, "Purchase Method", method);
        set<VxAttributeFloat>(model, "Price", price);
        return model;
    }
    // An animation of that many frames, each an image without picture.
    static std::shared_ptr<VxModelAnimation> animation(int frames)
    {
        auto model = addNewModel<VxModelAnimation>("Animation");
        for (int i = 0; i < frames; ++i) {
            model->addChild(addNewModel<VxModelObjectImage>("Frame " + std::to_string(i)), true);
        }
        return model;
    }
    // Gives the character an icon component with the icons of one frame each
    // that are asked for.
    void giveIcons(const std::shared_ptr<VxModelAssetCharacter>& character, bool regular, bool locked, bool selected)
    {
        auto icons = addNewModel<VxModelComponentCharacterIcon>("Icons");
        if (regular) {
            set<VxAttributeAnimation>(icons, "Regular Icon", animation(1));
        }
        if (locked) {
            set<VxAttributeAnimation>(icons, "Locked Icon", animation(1));
        }
        if (selected) {
            set<VxAttributeAnimation>(icons, "Selected Icon", animation(1));
        }
        character->addChild(icons, true);
    }
    std::shared_ptr<CharacterStoreTone> tone() { return addNewModel<CharacterStoreTone>("Tone"); }

    static VxScoreGroup<std::int32_t>& coins() { return scoresFor("").coins; }
    static VxPSettingsController* settings() { return VxPSettingsController::getInstance(); }
    static bool unlocked(std::uint32_t position) { return settings()->isCharacterUnlocked(position); }
    // The node, kept until the end of the test.
    template <typename N>
    N* hold(N* node)
    {
        if (node != nullptr) {
            node->retain();
            holds.push_back(node);
        }
        return node;
    }

    engine::GLView* m_view = nullptr;
    std::vector<std::string> notices;
    std::vector<std::string> opened;
    std::vector<engine::Ref*> holds;
};

} // namespace playertest
