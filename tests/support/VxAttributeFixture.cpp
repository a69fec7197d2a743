/*
 * Prepares a fresh store, key table and model for each test, and carries attribute records between
 * an attribute and pack contexts.
 */
#include "support/VxAttributeFixture.h"

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxRandom.h"

void VxAttributeFixture::SetUp()
{
    VxModelController::getInstance()->clearAllModels();
    setCollectingKeys(false);
    installStandardKeys();
    model = VxTestModel::create("M");
    model->addListener(&listener);
}

void VxAttributeFixture::TearDown()
{
    // The source is set on the class, so draws fixed by one test would otherwise reach the next.
    VxRandom::setSource(nullptr);
}

void VxAttributeFixture::read(VxBaseAttribute* attribute, const VxPackWriter& write)
{
    msgpack::object_handle handle = packed(write);
    attribute->unpackAttributes(VxPackContext::fromObject(handle.get()));
}

VxPackContext VxAttributeFixture::write(VxBaseAttribute* attribute)
{
    VxPackContext context(&zone);
    attribute->packAttributes(context);
    // The handle owns the unpacked object's memory, so the fixture keeps it for the returned
    // context.
    handles.push_back(reread(context.toObject()));
    return VxPackContext::fromObject(handles.back().get());
}

std::int32_t VxAttributeFixture::key(const char* name)
{
    return keyIdForUnpacking(name);
}

void VxAttributeFixture::fixDraws(std::vector<int> values)
{
    // Copies of the lambda share this counter. With {3, 5} a third draw throws std::out_of_range.
    auto next = std::make_shared<std::size_t>(0);
    VxRandom::setSource([values, next] { return values.at((*next)++); });
}
