#pragma once

#include "core/VxPackContext.h"
#include "support/KeyTableSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A fixture for attribute tests: an empty store, the standard key table, and
// a shared model "M" whose listener writes down every notice.
class VxAttributeFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads an attribute's record written with msgpack-c's packer.
    void read(VxBaseAttribute* attribute, const VxPackWriter& write);
    // Packs an attribute's record and reads it back as a file reader would.
    VxPackContext write(VxBaseAttribute* attribute);
    // The key id of a name in the installed table.
    static std::int32_t key(const char* name);
    std::size_t notices() const { return listener.events.size(); }
    // Makes VxRandom return these draws, in order.
    static void fixDraws(std::vector<int> values);

    VxRecordingListener listener; // declared first: it outlives the model
    std::shared_ptr<VxTestModel> model;
    msgpack::zone zone;
    std::vector<msgpack::object_handle> handles;
};
