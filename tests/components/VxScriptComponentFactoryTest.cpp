/*
 * Checks what the component factory returns for script models, both when the script runs and when
 * it fails. The fixture builds a named script model under a named asset and can replace its script
 * by unpacking a small msgpack record, the way packed attributes are read. The tests then call the
 * factory while capturing the log, since a failing script shows itself as a null component plus
 * error lines.
 */
#include "components/VxComponentFactory.h"

#include "bindings/VxComponentScript.h"
#include "components/VxComponent.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "models/components/VxModelComponentScript.h"
#include "models/objects/VxModelAsset.h"
#include "support/ComponentFixture.h"
#include "support/KeyTableSupport.h"
#include "support/VxModelSupport.h"

#include <memory>
#include <string>

namespace {

class ScriptRow : public ComponentTest {
protected:
    void TearDown() override
    {
        // Empties the key names that scriptModel may have installed, so they do not carry over
        // into the next test.
        installKeyNames({});
        ComponentTest::TearDown();
    }

    // A registered script model under an asset (error lines find it in the
    // store), with the script text when one is given.
    std::shared_ptr<VxModelComponentScript> scriptModel(const char* script)
    {
        auto asset = makeModel<VxModelAsset>("Hero");
        auto model = addNewModel<VxModelComponentScript>("Mover");
        asset->addChild(model, true);
        assets.push_back(asset);
        // A null script leaves the model with its default one; an empty string would still be
        // unpacked as a script.
        if (script != nullptr) {
            installStandardKeys({"script", "attributes"});
            // The record is a map of one entry whose key is a numeric id, so the standard keys
            // must be installed before keyIdForUnpacking is called.
            msgpack::object_handle record = packed([&](auto& p) {
                p.pack_map(1);
                p.pack(keyIdForUnpacking("script"));
                p.pack(std::string(script));
            });
            model->unpackAttributes(VxPackContext::fromObject(record.get()));
        }
        return model;
    }

    // Keeps the parents owned after scriptModel returns, so that error lines can still name
    // "Hero".
    std::vector<std::shared_ptr<VxModelAsset>> assets;
};

} // namespace

TEST_F(ScriptRow, TheDefaultScriptGivesAScriptComponentHoldingTheModel)
{
    auto model = scriptModel(nullptr);
    std::unique_ptr<VxComponent> first;
    std::unique_ptr<VxComponent> second;
    EXPECT_EQ(componentLog([&] {
                  first.reset(createComponent(model));
                  second.reset(createComponent(model));
              }),
              "");
    auto* script = dynamic_cast<VxComponentScript*>(first.get());
    ASSERT_NE(script, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(script->model(), model);
    EXPECT_EQ(second->model(), model);
    // The model is itself the script source. The cast gives the address of that base part, so the
    // two pointers can be compared.
    EXPECT_EQ(script->scriptSource().get(), static_cast<VxComponentScriptSource*>(model.get()));
    EXPECT_EQ(script->compound(), nullptr);
}

TEST_F(ScriptRow, ScriptsThatFailGiveNoComponent)
{
    // The first script stops at compilation because of the missing expression; the second compiles
    // and throws when its top level runs. The closing log line tells the two stages apart.
    const struct {
        const char* script;
        const char* lastLine;
    } cases[] = {
        {"function update() {\n  var x = ;\n}", "[JSAPI] ComponentScript compiling error\n"},
        {"throw new Error('at the top');", "[JSAPI] ComponentScript execution error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto model = scriptModel(c.script);
        VxComponent* component = nullptr;
        const std::string logged = componentLog([&] { component = createComponent(model); });
        EXPECT_EQ(component, nullptr);
        // Must stop the test when the log is too short: the unsigned subtraction below would wrap
        // and substr would throw.
        ASSERT_GE(logged.size(), std::string(c.lastLine).size());
        EXPECT_EQ(logged.substr(logged.size() - std::string(c.lastLine).size()), c.lastLine) << logged;
        EXPECT_NE(logged.find("JS Error [asset: Hero, component: Mover, line: "), std::string::npos) << logged;
    }
}
