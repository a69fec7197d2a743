/*
 * Checks the factory that turns a class name into an attribute attached to a model. Each test
 * makes a script model as owner, calls createAttribute with the owner's raw pointer, then looks at
 * both the result and the owner's attribute count. The count is what shows that a refused call
 * left nothing behind.
 */
#include "core/attributes/VxAttributeFactory.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/components/VxModelComponentScript.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The model store is one instance shared by the tests, so it is emptied before and after each of
// them.
class VxAttributeFactoryTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

// The class names the factory makes, in its order.
const char* const kMadeClasses[] = {
    "VxAttributeAnimation",   "VxAttributeAsset",       "VxAttributeColor",    "VxAttributeEntity",
    "VxAttributeEntityAsset", "VxAttributeInt",         "VxAttributeUInt",     "VxAttributeBool",
    "VxAttributeFloat",       "VxAttributeDouble",      "VxAttributeGradient", "VxAttributeMesh",
    "VxAttributeObject",      "VxAttributeObjectAsset", "VxAttributePoint",    "VxAttributeRect",
    "VxAttributeShape",       "VxAttributeSize",        "VxAttributeSound",    "VxAttributeSprite",
    "VxAttributeString",      "VxAttributeStringList",  "VxAttributeVector3D", "VxAttribute",
};

} // namespace

TEST_F(VxAttributeFactoryTest, MakesExactlyItsClassesAttachedWithTheirDefaults)
{
    auto owner = makeModel<VxModelComponentScript>("Script");
    for (const char* className : kMadeClasses) {
        SCOPED_TRACE(className);
        // The owner refuses a name it already has, so each class gets its own, such as "Declared
        // VxAttributeInt".
        const std::string name = std::string("Declared ") + className;
        VxBaseAttribute* attribute = createAttribute(className, name, owner.get());
        // A null result ends the test here, because the lines below dereference the pointer.
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->className(), className);
        EXPECT_EQ(attribute->name(), name);
        EXPECT_EQ(attribute->model(), owner.get());
        EXPECT_EQ(owner->attribute(name), attribute);
        EXPECT_EQ(attribute->variable(), 0);
        EXPECT_EQ(attribute->connectionType(), kConnectionNone);
    }
    // A new script model already has 2 attributes, so the 24 names above bring it to 26.
    EXPECT_EQ(owner->attributeCount(), 2u + std::size(kMadeClasses));
    auto* point = static_cast<VxAttributePoint*>(owner->attribute("Declared VxAttributePoint"));
    auto* vector = static_cast<VxAttributeVector3D*>(owner->attribute("Declared VxAttributeVector3D"));
    EXPECT_FALSE(point->emptyAllowed());
    EXPECT_FALSE(vector->emptyAllowed());
}

TEST_F(VxAttributeFactoryTest, OtherNamesMakeNothing)
{
    auto owner = makeModel<VxModelComponentScript>("Script");
    // Near misses count as unknown: the empty name, lower case, a trailing space. The match is
    // exact.
    for (const char* className :
         {"", "vxattributestring", "VxAttributeString ", "VxAttributeKey", "VxAttributeStringMap",
          "VxAttributeSubScene", "VxAttributeKeyframeAnimation", "VxAttributeFrameEdgeState", "VxBaseAttribute"}) {
        EXPECT_EQ(createAttribute(className, "Speed", owner.get()), nullptr) << className;
    }
    // Still the 2 it started with, so the failed calls attached nothing under "Speed".
    EXPECT_EQ(owner->attributeCount(), 2u);
}

TEST_F(VxAttributeFactoryTest, ANameTheOwnerHasThrowsAndAddsNothing)
{
    auto owner = makeModel<VxModelComponentScript>("Script");
    // "Self" is among the attributes the new model starts with. The class name is a valid one, so
    // the throw comes from the name alone.
    EXPECT_THROW(createAttribute("VxAttribute", "Self", owner.get()), std::logic_error);
    EXPECT_EQ(owner->attributeCount(), 2u);
}
