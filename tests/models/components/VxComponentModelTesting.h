#pragma once

#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "support/VxAttributeDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace componenttest {

// A model of a registered class made by its creator, cast to T.
template <typename T = VxModel>
std::shared_ptr<T> created(const std::string& className)
{
    return std::static_pointer_cast<T>(VxModelController::getInstance()->classFactory.at(className)());
}

// The attribute lines of a model made by its class's creator.
struct GoldenList {
    const char* className;
    std::vector<std::string> lines;
};

inline void expectGoldenLists(const std::vector<GoldenList>& table)
{
    for (const GoldenList& row : table) {
        SCOPED_TRACE(row.className);
        EXPECT_EQ(describeAttributes(*created(row.className)), row.lines);
    }
}

// The defaults the attribute lines do not show: 3D vectors and colours.
struct VectorDefault {
    const char* className;
    const char* attribute;
    engine::Vec3 value;
};

inline void expectVectorDefaults(const std::vector<VectorDefault>& table)
{
    for (const VectorDefault& row : table) {
        SCOPED_TRACE(std::string(row.className) + " " + row.attribute);
        std::shared_ptr<VxModel> model = created(row.className);
        auto* vector = dynamic_cast<VxAttributeVector3D*>(model->attribute(row.attribute));
        ASSERT_NE(vector, nullptr);
        EXPECT_EQ(vector->value(), row.value);
        EXPECT_EQ(vector->variableValue(), engine::Vec3(0.0f, 0.0f, 0.0f));
    }
}

inline engine::Color4F colorOf(const VxModel& model, const std::string& name)
{
    auto* color = dynamic_cast<VxAttributeColor*>(model.attribute(name));
    return color ? color->value() : engine::Color4F(-1.0f, -1.0f, -1.0f, -1.0f);
}

} // namespace componenttest
