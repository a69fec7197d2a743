#pragma once

// Components need a running script host (their twins). The fixture starts a
// fresh one from the project's start-up scripts, adds the recording kind as
// the factory row of the test component model and clears the record.

#include "VxRecordingComponent.h"
#include "VxTestComponentModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class VxModel;

// The log lines written while `body` runs.
std::string componentLog(const std::function<void()>& body);

class ComponentTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the recording kind for another model class too, until TearDown.
    void recordClass(std::uint32_t modelTypeHash);

    static std::vector<std::string>& record() { return VxRecordingComponent::record(); }
    // The record so far, then empties it.
    static std::vector<std::string> takeRecord();
    // The recording component of a container's component.
    static VxRecordingComponent* recording(VxComponent* component);

    // A test component model, a child of the parent when one is given.
    static std::shared_ptr<VxTestComponentModel> child(const std::shared_ptr<VxModel>& parent, const std::string& name);

private:
    std::vector<std::uint32_t> recordedClasses_;
};
