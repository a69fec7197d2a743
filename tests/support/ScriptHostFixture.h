#pragma once

// A fresh script host per test, started from the project's start-up scripts
// (or from a folder a test writes), with helpers to run scripts and read the
// log they write.

#include "engine/platform/Application.h"
#include "models/components/VxModelComponent.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxScriptController.h"

#include <gtest/gtest.h>
#include <js/TypeDecls.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The log lines written while `body` runs.
std::string captureLog(const std::function<void()>& body);

// The number of lines of a log that hold the text.
std::size_t countLines(const std::string& logged, const std::string& text);

// An application that runs no loop: while one exists, SIGTERM is a stop
// request; a new one clears the request.
class IdleApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return false; }
};

// A script component's model as the host sees it.
struct FakeScriptModel : VxComponentScriptSource {
    uint32_t id = 1;
    std::string script;
    std::string name = "Mover";
    OwnerKind owner = OwnerKind::kAsset;
    std::string owningName = "Hero";

    uint32_t componentModelId() const override { return id; }
    std::string componentScript() const override { return script; }
    std::string componentName() const override { return name; }
    OwnerKind ownerKind() const override { return owner; }
    std::string ownerName() const override { return owningName; }
};

// A component model that gives the script host what it reads.
class ScriptComponentModel : public VxModelComponent, public FakeScriptModel {
public:
    using VxModelComponent::VxModelComponent;
};

class VxComponentScript;

class ScriptHostTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the host from the given start-up folder (the fixture starts it
    // from the project's scripts); returns the start-up log.
    std::string restartHost(const std::string& startupFolder);

    VxScriptController* host() const { return host_; }
    JSContext* cx() const { return host_->context(); }

    // Evaluates the source; returns the log it wrote.
    std::string run(const std::string& source, bool* ok = nullptr);
    // A global property's value as an object (null when it is none).
    JSObject* globalObject(const char* name);
    // A global property's text; false when it holds no string.
    bool globalText(const char* name, std::string* text);
    // Runs a script that leaves a text in the global "text", failing when it
    // logs anything or leaves none; the text.
    std::string textOf(const std::string& source);

    // Registers a model for error lines and returns it.
    std::shared_ptr<FakeScriptModel> addModel(uint32_t id, const std::string& script);

    // Makes a script component of a new model of the script, named `name`
    // and owned by the asset `asset`, and gives it its model as a container
    // does (so that the host finds the model from its object too).
    std::unique_ptr<VxComponentScript> makeComponent(const std::string& asset, const std::string& name,
                                                     const std::string& script);

    // Makes a lone script component of a new model of the script, calls its
    // "update" once and deletes it; returns the log of all three.
    std::string runLoneComponent(const std::string& script);

    std::string startupLog_;
    std::map<uint32_t, std::shared_ptr<FakeScriptModel>> models_;
    uint32_t nextModelId_ = 1000;

private:
    VxScriptController* host_ = nullptr;
};
