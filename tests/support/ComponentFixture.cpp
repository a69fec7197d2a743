/*
 * Gives each test a fresh script host and a component factory that builds recording components.
 * The models, the host, the creators and the record outlive a single test, so SetUp clears what
 * may be left over and TearDown clears up again.
 */
#include "ComponentFixture.h"

#include "components/VxComponentFactory.h"
#include "core/VxModelController.h"
#include "script/VxScriptController.h"
#include "support/TestPaths.h"

// Google Test allows one capture of standard error at a time, so the body must not start another.
std::string componentLog(const std::function<void()>& body)
{
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}

void ComponentTest::SetUp()
{
    VxModelController::getInstance()->clearAllModels();
    VxScriptController::destroyInstance();
    // Set while no host exists, so that the getInstance call below starts one with this folder;
    // its start-up log is captured and dropped.
    VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
    componentLog([] { VxScriptController::getInstance(); });
    recordClass(VxTestComponentModel::staticTypeHash());
    record().clear();
}

void ComponentTest::TearDown()
{
    for (std::uint32_t hash : recordedClasses_) {
        setComponentCreator(hash, nullptr);
    }
    record().clear();
    VxScriptController::destroyInstance();
    VxScriptController::setStartupScriptFolder("");
    VxModelController::getInstance()->clearAllModels();
}

void ComponentTest::recordClass(std::uint32_t modelTypeHash)
{
    setComponentCreator(modelTypeHash, VxRecordingComponent::create);
    recordedClasses_.push_back(modelTypeHash);
}

std::vector<std::string> ComponentTest::takeRecord()
{
    std::vector<std::string> lines = record();
    record().clear();
    return lines;
}

VxRecordingComponent* ComponentTest::recording(VxComponent* component)
{
    // Gives null when the component is of another kind.
    return dynamic_cast<VxRecordingComponent*>(component);
}

std::shared_ptr<VxTestComponentModel> ComponentTest::child(const std::shared_ptr<VxModel>& parent,
                                                           const std::string& name)
{
    std::shared_ptr<VxTestComponentModel> model = VxTestComponentModel::make(name);
    if (parent) {
        parent->addChild(model, true);
    }
    return model;
}
