#include "VxBehaviourWorldFixture.h"
#include "support/ComponentFixture.h"

#include "core/VxPackContext.h"
#include "models/components/VxModelComponentScript.h"
#include "script/VxScriptController.h"
#include "support/KeyTableSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class ScriptOnWorldObject : public behaviourtest::VxBehaviourWorldFixture {
protected:
    void SetUp() override
    {
        VxBehaviourWorldFixture::SetUp();
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        componentLog([] { VxScriptController::getInstance(); });
    }
    void TearDown() override
    {
        installKeyNames({});
        VxBehaviourWorldFixture::TearDown();
        VxScriptController::setStartupScriptFolder("");
    }

    static std::shared_ptr<VxModelComponentScript> script(const std::string& text, const std::string& name = "Mover")
    {
        auto model = addNewModel<VxModelComponentScript>(name);
        installStandardKeys({"script", "attributes"});
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("script"));
            p.pack(text);
        });
        model->unpackAttributes(VxPackContext::fromObject(record.get()));
        return model;
    }
};

} // namespace

TEST_F(ScriptOnWorldObject, IsDrivenByTheObjectLikeItsOtherComponents)
{
    auto mover = script("log('made');\n"
                        "function init() { log('init'); }\n"
                        "function start() { log('start'); }\n"
                        "function update(dt) { log('update'); }\n"
                        "function onRemove() { log('removed'); }\n");
    VxPObjectAssetUnit* made = nullptr;
    // The object is made with its components (the script's top level runs)
    // and gets its first update as it joins the world.
    EXPECT_EQ(componentLog([&] { made = unit(engine::Vec2(300.0f, 300.0f), unitAsset({mover})); }),
              "JS Log: made \nJS Log: init \nJS Log: start \nJS Log: update \n");
    ASSERT_NE(made, nullptr);
    // Then one update per frame of the world.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(componentLog([&] { frame(); }), "JS Log: update \n");
    }
    // A removed object's script hears of it when the object goes, after
    // that frame's update.
    made->setState(VxPObject::kStateRemoved);
    EXPECT_EQ(componentLog([&] { frame(); }), "JS Log: update \nJS Log: removed \n");
}

// At the program's end the world has its objects' scripts say "onRemove"
// while it stands, in the order in which its teardown deletes the objects
// (those only a queue holds, the game field's in order, each before the
// objects under it, the characters last) and seeing what it sees there
// (no entity, no scene, no interface screen), each once: the deletion that
// may follow says nothing more.
TEST_F(ScriptOnWorldObject, AtTheEndEachSaysOnRemoveOnceInTheOrderOfTheWorldsTeardown)
{
    // A world of a scripted character, three scripted units (the second
    // carried by the first, as a linker's rehang does) and one that left the
    // game field while a copy of it waits in the queue; what its scripts say
    // as `end` ends it.
    auto play = [&](const std::function<void()>& end) {
        std::uint32_t id = 900;
        auto named = [&](const std::string& me) {
            auto model = script("var me = '" + me + "';\n" +
                                    "function onRemove() {\n"
                                    "    log('removed', me, component.entity(), component.scene(), component.ui());\n"
                                    "}\n",
                                me);
            // The host compiles a script once for each model id.
            model->setId(++id);
            return model;
        };
        carrier(behaviourtest::Carrier::kCharacter, {named("hero")}, engine::Vec2(100.0f, 300.0f));
        VxPObjectAssetUnit* first = unit(engine::Vec2(200.0f, 300.0f), unitAsset({named("first")}));
        VxPObjectAssetUnit* carried = unit(engine::Vec2(300.0f, 300.0f), unitAsset({named("carried")}));
        unit(engine::Vec2(400.0f, 300.0f), unitAsset({named("last")}));
        VxPObjectAssetUnit* gone = unit(engine::Vec2(500.0f, 300.0f), unitAsset({named("gone")}));
        frame();
        carried->retain();
        carried->removeFromParentAndCleanup(false);
        first->addChild(carried);
        carried->release();
        screen->queueSpawn(gone, nullptr, engine::Vec2(500.0f, 400.0f), 0.0f);
        gone->setState(VxPObject::kStateRemoved);
        gone->removeFromParent();
        std::string said;
        std::istringstream lines(componentLog(end));
        for (std::string line; std::getline(lines, line);) {
            said += line.rfind("JS Log: ", 0) == 0 ? line + "\n" : "";
        }
        return said;
    };
    const std::string deleted = play([&] { startWorld(); });
    EXPECT_EQ(deleted, "JS Log: removed gone null null null \nJS Log: removed first null null null \n"
                       "JS Log: removed carried null null null \nJS Log: removed last null null null \n"
                       "JS Log: removed hero null null null \n");
    EXPECT_EQ(play([&] { screen->tellRemovalAtTheEnd([] { return true; }); }), deleted);
    EXPECT_EQ(componentLog([&] { startWorld(); }).find("JS Log"), std::string::npos);
}
