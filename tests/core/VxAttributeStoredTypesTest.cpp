// Which MessagePack types each value attribute accepts in its stored form.

#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeDouble.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeFrameEdgeState.h"
#include "core/attributes/VxAttributeGradient.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeKey.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeUInt.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "support/KeyTableSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Factory = std::function<VxBaseAttribute*(VxModel*)>;

// Builds an A named "A" on the model it is handed. Every class gets the same call shape this way,
// so one table can hold factories for all of them.
template <typename A>
Factory make()
{
    return [](VxModel* model) { return new A("A", model); };
}

// One value to store, under the name by which the accepted sets refer to it. The writer packs only
// the value; the map and key around it come from the test.
struct Sample {
    const char* name;
    VxPackWriter write;
};

// The second test reads this table by position: entries 8, 12 and 13 must stay "bin", "arr3" and
// "arr4", so a new sample belongs at the end. The two large integers sit just past a limit: 1 <<
// 31 is 2147483648, one more than a signed 32-bit integer holds, and 1 << 32 is 4294967296, one
// more than an unsigned one holds.
const Sample kSamples[] = {
    {"posint", [](auto& p) { p.pack(7); }},
    {"negint", [](auto& p) { p.pack(-7); }},
    {"int31", [](auto& p) { p.pack(std::uint64_t{1} << 31); }},
    {"int32", [](auto& p) { p.pack(std::uint64_t{1} << 32); }},
    {"f32", [](auto& p) { p.pack_float(1.5f); }},
    {"f64", [](auto& p) { p.pack_double(2.5); }},
    {"bool", [](auto& p) { p.pack(true); }},
    {"str", [](auto& p) { p.pack(std::string("s")); }},
    {"bin",
     [](auto& p) {
         p.pack_bin(1);
         p.pack_bin_body("b", 1);
     }},
    {"nil", [](auto& p) { p.pack_nil(); }},
    {"map", [](auto& p) { p.pack_map(0); }},
    {"arr2",
     [](auto& p) {
         p.pack_array(2);
         p.pack(1);
         p.pack_float(2.5f);
     }},
    {"arr3",
     [](auto& p) {
         p.pack_array(3);
         p.pack(1);
         p.pack(-2);
         p.pack_double(3.5);
     }},
    {"arr4",
     [](auto& p) {
         p.pack_array(4);
         p.pack(1);
         p.pack_float(0.5f);
         p.pack(0);
         p.pack(1);
     }},
    {"arr4str",
     [](auto& p) {
         // The length is right for a rectangle or a color but the last element is a string, so a
         // reader that checked only the element count would wrongly take it.
         p.pack_array(4);
         p.pack(1);
         p.pack(2);
         p.pack(3);
         p.pack(std::string("x"));
     }},
    {"arrmaps",
     [](auto& p) {
         p.pack_array(1);
         p.pack_map(0);
     }},
};

// One key of one class with the samples it takes. Samples outside the set must be refused, so a
// class that learns to read another type needs its set extended here.
struct Case {
    const char* className;
    Factory factory;
    const char* key;
    std::set<std::string> accepted;
};

} // namespace

// Stores each of the 16 samples under the key of each of the 22 rows, 352 records in all, and
// expects either a clean read or a type error.
TEST(VxAttributeStoredTypes, EachClassAcceptsItsTypesAndRefusesTheRest)
{
    VxModelController::getInstance()->clearAllModels();
    installStandardKeys();
    const std::set<std::string> numbers = {"posint", "negint", "int31", "int32", "f32", "f64"};
    // The integer rows differ by range: VxAttributeInt takes -7 but refuses 2147483648,
    // VxAttributeUInt takes 2147483648 but refuses -7, and both refuse 4294967296. Floats are
    // refused by both, even though the float classes take integers.
    const Case cases[] = {
        {"VxAttributeFloat", make<VxAttributeFloat>(), "value", numbers},
        {"VxAttributeDouble", make<VxAttributeDouble>(), "value", numbers},
        {"VxAttributeInt", make<VxAttributeInt>(), "value", {"posint", "negint"}},
        {"VxAttributeKey", make<VxAttributeKey>(), "value", {"posint", "negint"}},
        {"VxAttributeUInt", make<VxAttributeUInt>(), "value", {"posint", "int31"}},
        {"VxAttributeBool", make<VxAttributeBool>(), "value", {"bool"}},
        {"VxAttributeFloat", make<VxAttributeFloat>(), "variableValue", numbers},
        {"VxAttributeFloat", make<VxAttributeFloat>(), "isEmpty", {"bool"}},
        {"VxAttributeString", make<VxAttributeString>(), "value", {"str", "bin"}},
        {"VxAttributeStringList", make<VxAttributeStringList>(), "value", {"str", "bin"}},
        {"VxAttributeRect", make<VxAttributeRect>(), "value", {"arr4"}},
        {"VxAttributeSize", make<VxAttributeSize>(), "value", {"arr2"}},
        {"VxAttributeColor", make<VxAttributeColor>(), "value", {"arr4"}},
        {"VxAttributeGradient", make<VxAttributeGradient>(), "gradients", {"arrmaps"}},
        {"VxAttributePoint", make<VxAttributePoint>(), "value", {"arr2"}},
        {"VxAttributePoint", make<VxAttributePoint>(), "variableValue", {"arr2"}},
        {"VxAttributePoint", make<VxAttributePoint>(), "isXEmpty", {"bool"}},
        {"VxAttributeVector3D", make<VxAttributeVector3D>(), "value", {"arr3"}},
        {"VxAttributeVector3D", make<VxAttributeVector3D>(), "variableValue", {"arr3"}},
        {"VxAttributeVector3D", make<VxAttributeVector3D>(), "isZEmpty", {"bool"}},
        {"VxAttributeFrameEdgeState", make<VxAttributeFrameEdgeState>(), "enum", {"posint", "negint"}},
        {"VxAttribute", make<VxAttribute>(), "overridden", {"bool"}},
    };
    for (const Case& c : cases) {
        for (const Sample& sample : kSamples) {
            // A new model and attribute for each sample, so that no value or flag read from one
            // record carries over to the next.
            VxTestModel model("M");
            VxBaseAttribute* attribute = c.factory(&model);
            EXPECT_EQ(attribute->className(), c.className);
            // Records are keyed by number rather than by name, so the key table has to be
            // installed before this lookup.
            const std::int32_t key = keyIdForUnpacking(c.key);
            // The handle owns the memory of the decoded object, so it has to stay in scope until
            // unpackAttributes has run.
            msgpack::object_handle handle = packed([&](auto& p) {
                p.pack_map(1);
                p.pack(key);
                sample.write(p);
            });
            const VxPackContext record = VxPackContext::fromObject(handle.get());
            if (c.accepted.count(sample.name)) {
                EXPECT_NO_THROW(attribute->unpackAttributes(record))
                    << c.className << " " << c.key << " " << sample.name;
            } else {
                // Only the library's type_error counts as a refusal; a different exception fails
                // the row just as a silent read does.
                EXPECT_THROW(attribute->unpackAttributes(record), msgpack::type_error)
                    << c.className << " " << c.key << " " << sample.name;
            }
        }
    }
}

// Acceptance alone does not show that the number arrives intact, so this test checks the values:
// integers and doubles inside an array become floats, an integer becomes a double, and a bin
// becomes text.
TEST(VxAttributeStoredTypes, AcceptedNumbersAreConverted)
{
    VxModelController::getInstance()->clearAllModels();
    installStandardKeys();
    VxTestModel model("M");
    auto* color = new VxAttributeColor("Color", &model);
    auto* vector = new VxAttributeVector3D("Vector", &model);
    auto* number = new VxAttributeDouble("Double", &model);
    auto* text = new VxAttributeString("Text", &model);
    const std::int32_t value = keyIdForUnpacking("value");
    // Wraps the written value in a one-entry map under "value" and reads it into the given
    // attribute. The key number is looked up once, after the table is installed.
    auto read = [&](VxBaseAttribute* attribute, const VxPackWriter& write) {
        msgpack::object_handle handle = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(value);
            write(p);
        });
        attribute->unpackAttributes(VxPackContext::fromObject(handle.get()));
    };
    read(color, kSamples[13].write); // [1, 0.5f, 0, 1]
    EXPECT_EQ(color->value(), engine::Color4F(1.0f, 0.5f, 0.0f, 1.0f));
    read(vector, kSamples[12].write); // [1, -2, 3.5]
    EXPECT_EQ(vector->value(), engine::Vec3(1.0f, -2.0f, 3.5f));
    read(number, [](auto& p) { p.pack(3); });
    EXPECT_EQ(number->value(), 3.0);
    read(text, kSamples[8].write); // bin "b"
    EXPECT_EQ(text->value(), "b");
}
