#include "VxBehaviourWorldFixture.h"
#include "components/ComponentFixture.h"

#include "core/VxPackContext.h"
#include "models/components/VxModelComponentScript.h"
#include "script/VxScriptController.h"
#include "support/KeyTableSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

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

    static std::shared_ptr<VxModelComponentScript> script(const std::string& text)
    {
        auto model = addNewModel<VxModelComponentScript>("Mover");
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
