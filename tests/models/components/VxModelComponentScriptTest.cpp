/*
 * Records in msgpack form are fed to a script component, and the tests check the attributes,
 * values and script text it ends up with. Most of them go through declare, which packs attribute
 * descriptors plus optional value entries and hands the record to unpackAttributes; declaredLines
 * and declared then look at the result. Keys of the outer record go through keyIdForUnpacking,
 * while keys inside a descriptor are plain strings. Later tests pack a model, read it back, and
 * look up the script's owner through its parents.
 */
#include "models/components/VxModelComponentScript.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "support/KeyTableSupport.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One declared attribute as a model file stores it (the five entries the
// player reads, plus the editor's entries).
struct Descriptor {
    // The names "Name" and "Self" are skipped on reading, because every model already has those
    // two attributes.
    std::string name;
    // An empty or unknown class creates no attribute and raises no error.
    std::string className;
    // 1 gives an input and 2 an output; other values, such as 0, 7 or -1, leave a setting without
    // a role.
    std::int64_t connectionType = 0;
    // Ends up as variable() being 1, which the description lines print as "flag 1".
    bool hasVariance = false;
    // Decides emptyAllowed() on floats, points and vectors.
    bool hasEmpty = false;
};

// Writes the nine entries in the same order in which a model writes them, as
// AFreshModelWritesDescriptorsOfNameAndSelfOnly checks. The count in the map header must match the
// pairs that follow, so a new entry means raising the 9. The spelling "overidden" is part of the
// format.
void packDescriptor(msgpack::packer<msgpack::sbuffer>& p, const Descriptor& descriptor)
{
    p.pack_map(9);
    p.pack(std::string("name"));
    p.pack(descriptor.name);
    p.pack(std::string("className"));
    p.pack(descriptor.className);
    p.pack(std::string("connectionType"));
    p.pack(descriptor.connectionType);
    p.pack(std::string("editable"));
    p.pack(true);
    p.pack(std::string("overidden"));
    p.pack(false);
    p.pack(std::string("essential"));
    p.pack(true);
    p.pack(std::string("listItems"));
    // Each list item is itself an array of two strings; MalformedDescriptorsAreTypeErrors shows
    // that a bare string in its place is refused.
    p.pack_array(1);
    p.pack_array(2);
    p.pack(std::string("kSlow"));
    p.pack(std::string("Slow"));
    p.pack(std::string("hasVariance"));
    p.pack(descriptor.hasVariance);
    p.pack(std::string("hasEmpty"));
    p.pack(descriptor.hasEmpty);
}

// The limits are the lowest and highest finite float, printed with six significant digits.
const char* const kFloatRange = " in [-3.40282e+38, 3.40282e+38]";

class VxModelComponentScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        setCollectingKeys(false);
        // These are the names the tests use as keys of the outer record, and they are installed
        // before the model is made or any record is packed.
        installStandardKeys({"attributes", "script", "Self", "Speed", "Offset", "Turn", "Hit", "Go", "Out"});
        model = makeModel<VxModelComponentScript>("Mover");
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }

    // Reads a record of "attributes" and the extra entries that `extra`
    // writes (`extraCount` of them).
    void declare(const std::vector<Descriptor>& descriptors, std::uint32_t extraCount = 0,
                 const VxPackWriter& extra = nullptr)
    {
        msgpack::object_handle record = packed([&](auto& p) {
            // The header is written before the entries, so extraCount must be exactly the number
            // of key and value pairs that extra packs. With one extra entry the map has size 2.
            p.pack_map(1 + extraCount);
            p.pack(keyIdForUnpacking("attributes"));
            p.pack_array(static_cast<std::uint32_t>(descriptors.size()));
            for (const Descriptor& descriptor : descriptors) {
                packDescriptor(p, descriptor);
            }
            if (extra) {
                extra(p);
            }
        });
        // The handle owns the memory of the unpacked objects, so it has to live until this call
        // returns.
        model->unpackAttributes(VxPackContext::fromObject(record.get()));
    }
    // The lines of the attributes behind "Name" and "Self".
    std::vector<std::string> declaredLines() const
    {
        std::vector<std::string> lines = describeAttributes(*model);
        // Erasing two lines needs at least two to be there, which holds because "Name" and "Self"
        // come first in every model read here.
        lines.erase(lines.begin(), lines.begin() + 2);
        return lines;
    }
    template <typename A>
    A* declared(const std::string& name) const
    {
        // Gives null both for a missing name and for an attribute of another class. The hash
        // comparison comes first, so the static_cast runs only on an exact match.
        VxBaseAttribute* attribute = model->attribute(name);
        return attribute && attribute->typeHash() == A::staticTypeHash() ? static_cast<A*>(attribute) : nullptr;
    }

    std::shared_ptr<VxModelComponentScript> model;
};

// One row of the table below: the descriptors to read and the description lines expected for them.
// The label in what becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
struct DescriptorCase {
    const char* what;
    std::vector<Descriptor> descriptors;
    std::vector<std::string> lines;
};

// Deriving from the fixture runs SetUp for each row, so no row sees attributes declared by
// another.
class VxModelComponentScriptDescriptors : public VxModelComponentScriptTest,
                                          public testing::WithParamInterface<DescriptorCase> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DescriptorCase. Without it, failures would print the raw bytes of the row.
void PrintTo(const DescriptorCase& c, std::ostream* os)
{
    *os << c.what;
}

} // namespace

TEST_P(VxModelComponentScriptDescriptors, CreateTheDeclaredAttributes)
{
    declare(GetParam().descriptors);
    EXPECT_EQ(declaredLines(), GetParam().lines);
    // The two built-in attributes keep their places and classes even in the row that declares a
    // float "Self" and a flag "Name".
    EXPECT_EQ(describeAttribute(*model->attributeAt(0)), "Name: VxAttributeString = \"Mover\"");
    EXPECT_EQ(describeAttribute(*model->attributeAt(1)), "Self: VxAttribute role 2");
}

// Several rows put a refused descriptor next to others to show that reading goes on: "Turn" is
// still created after an unknown and an empty class. In the row with "Speed" twice the first
// descriptor wins entirely, so the result is a float without a role or "flag 1", although the
// second asks for an input flag with variance.
INSTANTIATE_TEST_SUITE_P(
    Rows, VxModelComponentScriptDescriptors,
    testing::Values(
        DescriptorCase{"InputPort",
                       {{"Hit", "VxAttributeBool", 1, false, false}},
                       {"Hit: VxAttributeBool = false role 1 overridable"}},
        DescriptorCase{
            "OutputPort", {{"Out", "VxAttribute", 2, false, false}}, {"Out: VxAttribute role 2 overridable"}},
        DescriptorCase{"UnknownRolesAreSettings",
                       {{"Go", "VxAttributeBool", 7, false, false}, {"Hit", "VxAttributeBool", -1, false, false}},
                       {"Go: VxAttributeBool = false overridable", "Hit: VxAttributeBool = false overridable"}},
        DescriptorCase{"NameAndSelfAreSkipped",
                       {{"Self", "VxAttributeFloat", 0, true, true}, {"Name", "VxAttributeBool", 1, false, false}},
                       {}},
        DescriptorCase{"UnknownOrEmptyClassCreatesNothing",
                       {{"Go", "VxAttributeNope", 0, false, false},
                        {"Hit", "", 1, false, false},
                        {"Turn", "VxAttributeInt", 0, true, false}},
                       {"Turn: VxAttributeInt = 0 in [-2147483648, 2147483647] flag 1 overridable"}},
        DescriptorCase{"ATakenNameKeepsItsClassAndFlags",
                       {{"Speed", "VxAttributeFloat", 0, false, true}, {"Speed", "VxAttributeBool", 1, true, false}},
                       {std::string("Speed: VxAttributeFloat = 0") + kFloatRange + " empty allowed overridable"}},
        DescriptorCase{"FloatEmptiness",
                       {{"Speed", "VxAttributeFloat", 0, false, true}, {"Turn", "VxAttributeFloat", 0, false, false}},
                       {std::string("Speed: VxAttributeFloat = 0") + kFloatRange + " empty allowed overridable",
                        std::string("Turn: VxAttributeFloat = 0") + kFloatRange + " overridable"}}),
    [](const testing::TestParamInfo<DescriptorCase>& info) { return std::string(info.param.what); });

TEST_F(VxModelComponentScriptTest, TheSpeedRecordGivesAVariableOverridableFloat)
{
    // The 1 counts the "Speed" entry that the lambda writes. It gives a value to an attribute that
    // only this same record declares, so the attribute has to exist before its value is read.
    declare({{"Speed", "VxAttributeFloat", 0, true, false}}, 1, [](auto& p) {
        p.pack(keyIdForUnpacking("Speed"));
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack(3.0f);
    });
    EXPECT_EQ(attributeNames(*model), (std::vector<std::string>{"Name", "Self", "Speed"}));
    // Connection type 0 prints no role, hasVariance prints "flag 1", and the packed 3.0 shows as
    // the value.
    EXPECT_EQ(declaredLines(), std::vector<std::string>{std::string("Speed: VxAttributeFloat = 3") + kFloatRange +
                                                        " flag 1 overridable"});
    ASSERT_NE(declared<VxAttributeFloat>("Speed"), nullptr);
    // The descriptor had hasEmpty false, and setting variance must not switch it on.
    EXPECT_FALSE(declared<VxAttributeFloat>("Speed")->emptyAllowed());
}

TEST_F(VxModelComponentScriptTest, PointsAndVectorsMayBeDeclaredEmpty)
{
    declare({{"Offset", "VxAttributePoint", 0, false, true},
             {"Turn", "VxAttributeVector3D", 0, false, true},
             {"Go", "VxAttributePoint", 0, false, false},
             {"Hit", "VxAttributeVector3D", 0, true, false}});
    ASSERT_NE(declared<VxAttributePoint>("Offset"), nullptr);
    ASSERT_NE(declared<VxAttributeVector3D>("Turn"), nullptr);
    EXPECT_TRUE(declared<VxAttributePoint>("Offset")->emptyAllowed());
    EXPECT_TRUE(declared<VxAttributeVector3D>("Turn")->emptyAllowed());
    EXPECT_FALSE(declared<VxAttributePoint>("Go")->emptyAllowed());
    EXPECT_FALSE(declared<VxAttributeVector3D>("Hit")->emptyAllowed());
    // "Hit" is declared with variance but without emptiness, which shows that the two flags are
    // carried separately.
    EXPECT_EQ(model->attribute("Hit")->variable(), 1);
}

TEST_F(VxModelComponentScriptTest, ValuesVariableValuesAndCurvesComeFromTheSameRecord)
{
    declare({{"Speed", "VxAttributeFloat", 0, true, true}}, 1, [](auto& p) {
        p.pack(keyIdForUnpacking("Speed"));
        // Four entries follow: value, variableValue, isEmpty and animations. The header has to
        // grow with any entry added here.
        p.pack_map(4);
        p.pack(keyIdForUnpacking("value"));
        p.pack(2.5f);
        p.pack(keyIdForUnpacking("variableValue"));
        p.pack(0.5f);
        p.pack(keyIdForUnpacking("isEmpty"));
        p.pack(true);
        p.pack(keyIdForUnpacking("animations"));
        p.pack_array(1);
        packFlatCurveElement(p, 0, 7.0f);
    });
    auto* speed = declared<VxAttributeFloat>("Speed");
    ASSERT_NE(speed, nullptr);
    // The stored value stays readable as 2.5 although the same record marks the attribute as
    // empty.
    EXPECT_EQ(speed->value(), 2.5f);
    EXPECT_EQ(speed->variableValue(), 0.5f);
    EXPECT_TRUE(speed->isEmpty());
    // The flat curve holds 7 at any time, so getting 7 and not 2.5 shows that the answer comes
    // from the curve.
    EXPECT_EQ(speed->curveValueAt(1.0f, 0), 7.0f);
}

TEST_F(VxModelComponentScriptTest, ASecondReadAddsOnlyNewNames)
{
    declare({{"Speed", "VxAttributeFloat", 0, true, false}, {"Hit", "VxAttributeBool", 1, false, false}});
    // The pointer is kept so that the second read can be shown to leave the object itself in
    // place, not just its name.
    VxBaseAttribute* speed = model->attribute("Speed");
    // "Speed" comes back with another class, role and flags, and "Hit" with the output role; both
    // are ignored because the names are taken.
    declare({{"Go", "VxAttributeBool", 2, false, false},
             {"Speed", "VxAttributeInt", 1, false, true},
             {"Hit", "VxAttributeBool", 2, false, false}});
    // "Go" is first in the second record but still lands at the end, since new attributes are
    // appended.
    EXPECT_EQ(attributeNames(*model), (std::vector<std::string>{"Name", "Self", "Speed", "Hit", "Go"}));
    EXPECT_EQ(model->attribute("Speed"), speed);
    EXPECT_EQ(speed->connectionType(), kConnectionNone);
    EXPECT_EQ(speed->variable(), 1);
    EXPECT_EQ(model->attribute("Hit")->connectionType(), kConnectionInput);
}

TEST_F(VxModelComponentScriptTest, DescriptorKeysAreReadByNameAndClassNamesMayBeBinary)
{
    msgpack::object_handle record = packed([](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("attributes"));
        p.pack_array(2);
        // Reordered, an unknown key, a binary class name, no flags.
        p.pack_map(3);
        // A key the reader does not know must be stepped over together with its value, here a
        // number.
        p.pack(std::string("comment"));
        p.pack(12);
        p.pack(std::string("className"));
        // "VxAttributeInt" is 14 bytes long, and header and body must agree on that length.
        p.pack_bin(14);
        p.pack_bin_body("VxAttributeInt", 14);
        p.pack(std::string("name"));
        p.pack(std::string("Turn"));
        // Nothing but a name: the class is empty.
        p.pack_map(1);
        p.pack(std::string("name"));
        p.pack(std::string("Go"));
    });
    model->unpackAttributes(VxPackContext::fromObject(record.get()));
    // Only "Turn" appears. Its missing connectionType and flags count as 0 and false, so the line
    // shows neither a role nor "flag 1", and "Go" is dropped for its empty class.
    EXPECT_EQ(declaredLines(),
              std::vector<std::string>{"Turn: VxAttributeInt = 0 in [-2147483648, 2147483647] overridable"});
}

TEST_F(VxModelComponentScriptTest, MalformedDescriptorsAreTypeErrors)
{
    // The wrong shapes go from the outside in: a map in place of the list, a string in place of a
    // descriptor, a number as name, a string as connection type, and a list item that is not a
    // pair.
    const std::vector<VxPackWriter> cases = {
        [](auto& p) { p.pack_map(0); },
        [](auto& p) {
            p.pack_array(1);
            p.pack(std::string("Speed"));
        },
        [](auto& p) {
            p.pack_array(1);
            p.pack_map(1);
            p.pack(std::string("name"));
            p.pack(3);
        },
        [](auto& p) {
            p.pack_array(1);
            p.pack_map(1);
            p.pack(std::string("connectionType"));
            p.pack(std::string("input"));
        },
        [](auto& p) {
            p.pack_array(1);
            p.pack_map(1);
            p.pack(std::string("listItems"));
            p.pack_array(1);
            p.pack(std::string("kSlow"));
        },
    };
    // All cases run on the same model, so anything a failed read left behind would add up in the
    // count checked at the end.
    for (const VxPackWriter& writeAttributes : cases) {
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("attributes"));
            writeAttributes(p);
        });
        EXPECT_THROW(model->unpackAttributes(VxPackContext::fromObject(record.get())), msgpack::type_error);
    }
    // Only "Name" and "Self" remain.
    EXPECT_EQ(model->attributeCount(), 2u);
}

TEST_F(VxModelComponentScriptTest, TheScriptIsTheDefaultUntilARecordGivesOne)
{
    const std::string defaultScript = "function init(){\n\n}\n\nfunction start(){\n\n}\n\nfunction update(dt){\n\n}\n\n"
                                      "function signal(name, value, sender){\n\n}\n\n"
                                      "function requested(name, arg, sender){\n    return this;\n}\n";
    // The length is checked apart from the text, so that a changed line break or indent in the
    // expected string is noticed here.
    EXPECT_EQ(defaultScript.size(), 168u);
    EXPECT_EQ(model->script(), defaultScript);
    // This record has an empty attribute list and no "script" entry, which must leave the default
    // in place.
    declare({});
    EXPECT_EQ(model->script(), defaultScript);

    // The escapes are UTF-8 bytes of an accented letter, so the text must come through byte for
    // byte. The hex escape ends before "t" because that is not a hex digit; a letter from a to f
    // there would be taken into it.
    const std::string text = "function update(dt){ move(\xc3\xa9t\xc3\xa9); }";
    msgpack::object_handle record = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("script"));
        p.pack(text);
    });
    model->unpackAttributes(VxPackContext::fromObject(record.get()));
    EXPECT_EQ(model->script(), text);
    EXPECT_EQ(model->componentScript(), text);
    // clone returns the base type, hence the cast. The loaded text, not the default, has to reach
    // the copy.
    auto copy = std::static_pointer_cast<VxModelComponentScript>(model->clone(false, false));
    EXPECT_EQ(copy->script(), text);
}

TEST_F(VxModelComponentScriptTest, AFreshModelWritesDescriptorsOfNameAndSelfOnly)
{
    // The zone is declared before the context that packs into it, so it is also destroyed after
    // it.
    msgpack::zone zone;
    VxPackContext context(&zone);
    model->packAttributes(context);
    msgpack::object_handle written = reread(context.toObject());
    const VxPackContext record = VxPackContext::fromObject(written.get());
    std::string script;
    ASSERT_TRUE(record.get("script", script));
    EXPECT_EQ(script, model->script());
    const msgpack::object* descriptors = record.find("attributes");
    ASSERT_NE(descriptors, nullptr);
    ASSERT_EQ(descriptors->type, msgpack::type::ARRAY);
    // The size is asserted, not just expected, because the loop below indexes both entries
    // directly.
    ASSERT_EQ(descriptors->via.array.size, 2u);
    const char* const keys[] = {"name",      "className", "connectionType", "editable", "overidden",
                                "essential", "listItems", "hasVariance",    "hasEmpty"};
    const struct {
        const char* name;
        const char* className;
        int connectionType;
    } expected[] = {{"Name", "VxAttributeString", 0}, {"Self", "VxAttribute", 2}};
    for (std::uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const msgpack::object& map = descriptors->via.array.ptr[i];
        ASSERT_EQ(map.type, msgpack::type::MAP);
        ASSERT_EQ(map.via.map.size, 9u);
        // Key order is checked first because the checks after this loop address the entries by
        // position.
        for (std::uint32_t k = 0; k < 9; ++k) {
            EXPECT_EQ(map.via.map.ptr[k].key.as<std::string>(), keys[k]);
        }
        const msgpack::object_kv* entries = map.via.map.ptr;
        EXPECT_EQ(entries[0].val.as<std::string>(), expected[i].name);
        EXPECT_EQ(entries[1].val.as<std::string>(), expected[i].className);
        EXPECT_EQ(entries[2].val.as<int>(), expected[i].connectionType);
        // These positions are editable, overidden, essential, hasVariance and hasEmpty. Position 6
        // is left out because listItems is an array, not a flag.
        for (int flag : {3, 4, 5, 7, 8}) {
            EXPECT_EQ(entries[flag].val.type, msgpack::type::BOOLEAN);
            EXPECT_FALSE(entries[flag].val.as<bool>());
        }
        EXPECT_EQ(entries[6].val.type, msgpack::type::ARRAY);
        EXPECT_EQ(entries[6].val.via.array.size, 0u);
    }
}

TEST_F(VxModelComponentScriptTest, WrittenDeclarationsReadBackTheSame)
{
    // The set mixes settings, inputs and an output, with different flag combinations, so a field
    // lost in writing shows up in at least one line.
    declare({{"Speed", "VxAttributeFloat", 0, true, true},
             {"Offset", "VxAttributePoint", 0, false, true},
             {"Turn", "VxAttributeVector3D", 1, true, false},
             {"Hit", "VxAttributeBool", 1, false, false},
             {"Out", "VxAttribute", 2, false, false},
             {"Go", "VxAttributeString", 0, true, true}},
            1, [](auto& p) {
                p.pack(keyIdForUnpacking("Speed"));
                p.pack_map(1);
                p.pack(keyIdForUnpacking("value"));
                p.pack(4.0f);
            });
    msgpack::zone zone;
    VxPackContext context(&zone);
    model->packAttributes(context);
    msgpack::object_handle written = reread(context.toObject());

    // The comparison covers the "Name" line too, so the second model is made with the same name.
    auto readBack = makeModel<VxModelComponentScript>("Mover");
    readBack->unpackAttributes(VxPackContext::fromObject(written.get()));
    EXPECT_EQ(describeAttributes(*readBack), describeAttributes(*model));
    // Checks emptiness on the point and the vector directly. The casts do not test the type and
    // rely on the classes declared above for "Offset" and "Turn".
    auto emptyAllowed = [](const VxModel& owner) {
        return std::vector<bool>{static_cast<VxAttributePoint*>(owner.attribute("Offset"))->emptyAllowed(),
                                 static_cast<VxAttributeVector3D*>(owner.attribute("Turn"))->emptyAllowed()};
    };
    EXPECT_EQ(emptyAllowed(*readBack), (std::vector<bool>{true, false}));
    EXPECT_EQ(readBack->script(), model->script());
}

TEST_F(VxModelComponentScriptTest, TheScriptHostSeesTheModelsOwner)
{
    EXPECT_EQ(model->componentModelId(), model->id());
    EXPECT_EQ(model->componentName(), "Mover");
    // Without a parent there is no owner, and its name is an empty string.
    EXPECT_EQ(model->ownerKind(), VxComponentScriptSource::OwnerKind::kNone);
    EXPECT_EQ(model->ownerName(), "");

    // The character model comes from the class factory and must count as an asset like a plain
    // one. The test model is also named "Hero" below, yet gives kNone and an empty name, since
    // only assets and scenes are owners.
    const struct {
        std::shared_ptr<VxModel> parent;
        VxComponentScriptSource::OwnerKind kind;
        const char* name;
    } cases[] = {
        {createVxModelAsset(), VxComponentScriptSource::OwnerKind::kAsset, "Hero"},
        {VxModelController::getInstance()->classFactory.at("VxModelAssetCharacter")(),
         VxComponentScriptSource::OwnerKind::kAsset, "Hero"},
        {createVxModelScene(), VxComponentScriptSource::OwnerKind::kScene, "Hero"},
        {VxTestModel::create(), VxComponentScriptSource::OwnerKind::kNone, ""},
    };
    // The table holds the parents by shared pointer, so each is still alive while its script is
    // asked for the owner.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent->className());
        auto script = makeModel<VxModelComponentScript>("Mover");
        c.parent->setName("Hero");
        c.parent->addChild(script, true);
        EXPECT_EQ(script->ownerKind(), c.kind);
        EXPECT_EQ(script->ownerName(), c.name);
    }
    // The first live parent counts.
    auto first = createVxModelScene();
    auto second = createVxModelAsset();
    // The order of these two calls matters: the scene becomes the first parent and hides the
    // asset.
    first->addChild(model, true);
    second->addChild(model, true);
    EXPECT_EQ(model->ownerKind(), VxComponentScriptSource::OwnerKind::kScene);
    // Dropping the test's reference ends the scene, so a child must not keep its parent alive. The
    // lookup then passes over the dead parent and reaches the asset.
    first.reset();
    EXPECT_EQ(model->ownerKind(), VxComponentScriptSource::OwnerKind::kAsset);
}
