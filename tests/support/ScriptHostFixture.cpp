/*
 * Gives each test its own script host and turns what is written to standard error into strings a
 * test can compare. SetUp destroys any running host before starting one, and the helpers then
 * evaluate source in it, read globals back through the JS API or make script components. The
 * host's model lookup and the helpers share models_: a component's model is put there before the
 * host is asked for the component, so its id can be resolved.
 */
#include "ScriptHostFixture.h"

#include "bindings/VxComponentScript.h"
#include "support/TestPaths.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <sstream>

// googletest allows one stderr capture at a time, so body must not call captureLog again, nor
// run(), restartHost() or runLoneComponent(), which use it.
std::string captureLog(const std::function<void()>& body)
{
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}

std::size_t countLines(const std::string& logged, const std::string& text)
{
    std::size_t count = 0;
    std::istringstream in(logged);
    for (std::string line; std::getline(in, line);) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

void ScriptHostTest::SetUp()
{
    restartHost(testsupport::sourceDir() + "/scripts");
}

void ScriptHostTest::TearDown()
{
    // The host goes while the fixture still exists, since its model lookup captures this and reads
    // models_.
    VxScriptController::destroyInstance();
    VxScriptController::setStartupScriptFolder("");
}

std::string ScriptHostTest::restartHost(const std::string& startupFolder)
{
    VxScriptController::destroyInstance();
    VxScriptController::setStartupScriptFolder(startupFolder);
    startupLog_ = captureLog([this] { host_ = VxScriptController::getInstance(); });
    host_->setComponentModelLookup([this](uint32_t id) -> std::shared_ptr<VxComponentScriptSource> {
        auto found = models_.find(id);
        return found != models_.end() ? found->second : nullptr;
    });
    return startupLog_;
}

std::string ScriptHostTest::run(const std::string& source, bool* ok)
{
    bool result = false;
    std::string out = captureLog([&] { result = host_->evaluate(source); });
    if (ok != nullptr) {
        *ok = result;
    }
    return out;
}

JSObject* ScriptHostTest::globalObject(const char* name)
{
    JSAutoRealm realm(cx(), host_->global());
    JS::RootedObject global(cx(), host_->global());
    JS::RootedValue value(cx());
    if (!JS_GetProperty(cx(), global, name, &value) || !value.isObject()) {
        return nullptr;
    }
    // The pointer leaves the rooted value behind, so a caller that runs more script or allocates
    // must root it first.
    return &value.toObject();
}

bool ScriptHostTest::globalText(const char* name, std::string* text)
{
    JSAutoRealm realm(cx(), host_->global());
    JS::RootedObject global(cx(), host_->global());
    JS::RootedValue value(cx());
    if (!JS_GetProperty(cx(), global, name, &value) || !value.isString()) {
        return false;
    }
    JS::RootedString string(cx(), value.toString());
    JS::UniqueChars bytes = JS_EncodeStringToUTF8(cx(), string);
    if (!bytes) {
        return false;
    }
    *text = bytes.get();
    return true;
}

std::string ScriptHostTest::textOf(const std::string& source)
{
    EXPECT_EQ(run(source), "");
    std::string text;
    if (!globalText("text", &text)) {
        ADD_FAILURE() << "no text";
    }
    return text;
}

std::shared_ptr<FakeScriptModel> ScriptHostTest::addModel(uint32_t id, const std::string& script)
{
    auto model = std::make_shared<FakeScriptModel>();
    model->id = id;
    model->script = script;
    models_[id] = model;
    return model;
}

std::unique_ptr<VxComponentScript> ScriptHostTest::makeComponent(const std::string& asset, const std::string& name,
                                                                 const std::string& script)
{
    auto model = std::make_shared<ScriptComponentModel>(name);
    model->setSelfReference(model);
    // The model base has its own id() and name(), so the fields are set through FakeScriptModel,
    // where the names are unambiguous.
    FakeScriptModel& source = *model;
    // Ids count up from 1000; an id given to addModel that is already in the map replaces that
    // entry.
    source.id = nextModelId_++;
    source.script = script;
    source.name = name;
    source.owningName = asset;
    models_[source.id] = model;
    std::unique_ptr<VxComponentScript> component(host_->createComponentScript(model));
    if (component) {
        component->setModel(model);
    }
    return component;
}

std::string ScriptHostTest::runLoneComponent(const std::string& script)
{
    auto model = addModel(nextModelId_++, script);
    return captureLog([&] {
        // Owned inside the captured body, so that whatever its destruction logs is in the result
        // too.
        std::unique_ptr<VxComponentScript> component(host_->createComponentScript(model));
        if (component) {
            component->update(0.25f);
        }
    });
}
