#pragma once

#include "../VxSettingsFixture.h"
#include "../VxWindowFixture.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/director/Director.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxNodeUI.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace playertest {

// The game flow played by the director on a 1136 × 640 window, with the
// progress loaded and the gameplay settings taken anew; screens are built
// as graph nodes joined by named links.
class VxScreenFlowFixture : public VxWindowFixture<VxSettingsFixture> {
protected:
    void SetUp() override
    {
        VxWindowFixture::SetUp();
        progressLoaded = true;
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
    }
    void TearDown() override
    {
        engine::Director* director = engine::Director::getInstance();
        director->end();
        director->mainLoop();
        VxScreenNavigator::getInstance()->reset();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxWindowFixture::TearDown();
    }

    // Sets a declared attribute of the model.
    template <typename A, typename V>
    static void set(const std::shared_ptr<VxModel>& model, const char* name, V value)
    {
        A* attribute = boundAttribute<A>(*model, name);
        ASSERT_NE(attribute, nullptr) << name;
        attribute->setValue(value, true);
    }
    // A node of the graph holding a screen of that key.
    std::shared_ptr<VxNodeUI> screenNode(const std::string& key)
    {
        auto screen = addNewModel<VxModelScreen>(key);
        set<VxAttributeString>(screen, "Key", key);
        auto node = addNewModel<VxNodeUI>(key);
        node->addChild(screen, true);
        return node;
    }
    // An output link of that name from one node, loading the other.
    static void link(const std::shared_ptr<VxModel>& from, const char* name, const std::shared_ptr<VxModel>& to)
    {
        auto* output = new VxAttribute(name, from.get());
        output->setConnectionType(kConnectionOutput, true);
        output->connect(to->attribute("Load"), true);
    }
};

} // namespace playertest
