// Models packed into records and read back, the way the package writer and
// the loader use them.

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

#include <algorithm>
#include <sstream>

namespace {

// A model with one attribute of every kind, at their defaults.
std::shared_ptr<VxTestModel> makeModelOfEveryKind()
{
    auto model = VxTestModel::create("Every Kind");
    // The model pointer given to each constructor attaches the attribute to the model, so the
    // results of the bare new expressions need not be kept.
    VxModel* m = model.get();
    (new VxAttributeFloat("Float", m, 1))->setEmptyAllowed(true);
    new VxAttributeInt("Int", m);
    new VxAttributeUInt("UInt", m);
    new VxAttributeBool("Bool", m);
    new VxAttributeKey("Key", m);
    new VxAttributeDouble("Double", m);
    new VxAttributeFrameEdgeState("Edge", m);
    new VxAttributeString("String", m);
    new VxAttributeStringList("String List", m);
    new VxAttributeRect("Rect", m);
    new VxAttributeSize("Size", m);
    new VxAttributeColor("Color", m);
    new VxAttributeGradient("Gradient", m);
    new VxAttributePoint("Point", m);
    new VxAttributeVector3D("Vector", m);
    (new VxAttribute("Out", m))->setConnectionType(kConnectionOutput, true);
    (new VxAttribute("In", m))->setConnectionType(kConnectionInput, true);
    return model;
}

// The cast is unchecked: A must be exactly the kind, or a base of the kind, that
// makeModelOfEveryKind created under this name. A new attribute has to be added there before it
// can be fetched here.
template <typename A>
A* get(const std::shared_ptr<VxTestModel>& model, const char* name)
{
    return static_cast<A*>(model->attribute(name));
}

// The first argument of addPoint is the value and the second the time, so the curve goes from
// first at 0 to second at 1 and back to first at 2. curve(1, 3) therefore reads 3 at time 1, which
// the tests rely on.
std::unique_ptr<VxAnimationCurve> curve(float first, float second)
{
    auto result = defaultAnimationCurve();
    result->addPoint(first, 0.0f, true);
    result->addPoint(second, 1.0f, true);
    result->addPoint(first, 2.0f, true);
    return result;
}

// Works only on a model from makeModelOfEveryKind, since it fetches attributes by the names used
// there. Several values are picked so that a conversion to a narrower type on the way through a
// record would show.
void fillWithValues(const std::shared_ptr<VxTestModel>& model)
{
    model->setName("Filled");
    auto* f = get<VxAttributeFloat>(model, "Float");
    f->setValue(1.25f, true);
    f->setVariableValue(0.5f, true);
    f->setEmpty(true);
    // release() gives up the unique_ptr's ownership, so from here the attribute is answerable for
    // the curve. The 2 is the number the round trip test passes to curveValueAt to read this curve
    // again.
    f->setAnimation(curve(1, 3).release(), 2, true);
    get<VxAttributeInt>(model, "Int")->setValue(-12, true);
    // Above 2147483647, the largest signed 32-bit integer, so a trip through a signed int would
    // change it.
    get<VxAttributeUInt>(model, "UInt")->setValue(4000000000u, true);
    get<VxAttributeBool>(model, "Bool")->setValue(true, true);
    get<VxAttributeKey>(model, "Key")->setValue(0x01000013, true);
    // One third has no exact binary form and rounds differently as float and as double, so an
    // exact comparison fails if the value was ever narrowed to float.
    get<VxAttributeDouble>(model, "Double")->setValue(1.0 / 3.0, true);
    get<VxAttributeFrameEdgeState>(model, "Edge")->setValue(kFrameEdgeKill, true);
    // The two escaped bytes are one accented letter in UTF-8, so the text is longer in bytes than
    // in characters.
    get<VxAttributeString>(model, "String")->setValue("text \xc3\xa9", true);
    get<VxAttributeStringList>(model, "String List")->setValue("kDynamic", true);
    // value() returns a reference here, so the assignment writes straight into the attribute
    // without going through a setter. Size and Color below are filled the same way.
    get<VxAttributeRect>(model, "Rect")->value() = engine::Rect(10, 20, 30, 40.5f);
    get<VxAttributeSize>(model, "Size")->value() = engine::Size(640, 1136);
    get<VxAttributeColor>(model, "Color")->value() = engine::Color4F(255, 128, 0.5f, 7);
    get<VxAttributeGradient>(model, "Gradient")->setStop(0.25f, engine::Color4F(1, 2, 3, 4), true);
    get<VxAttributeGradient>(model, "Gradient")->setStop(1.0f, engine::Color4F(5, 6, 7, 8), true);
    auto* point = get<VxAttributePoint>(model, "Point");
    point->setValue(engine::Vec2(-3, 4.5f), true);
    point->setVariableValue(engine::Vec2(1, 2), true);
    // Axes are counted from x as 0: this empties y, the next line animates x, and index 2 on the
    // vector below is z.
    point->setAxisEmpty(1, true);
    point->setAxisAnimation(0, curve(0, 5).release(), 0);
    auto* vector = get<VxAttributeVector3D>(model, "Vector");
    vector->setValue(engine::Vec3(1, 2, 3), true);
    vector->setVariableValue(engine::Vec3(0.5f, 0, 0.25f), true);
    // The only key lies at time 1, so the curve gives (7, 8, 9) at time 0 as well. The round trip
    // test counts on that when it adds this key to the plain value.
    vector->addAnimationKey(engine::Vec3(7, 8, 9), 1.0f, 1);
    vector->setAxisEmpty(2, true);
    model->attribute("In")->setOverridable(true);
    model->attribute("In")->setOverridden(true);
}

// The key table a package writer builds: every name packing would write.
void installCollectedKeys(const std::vector<std::shared_ptr<VxTestModel>>& models)
{
    // Names collected by an earlier test would otherwise end up in this table too.
    clearCollectedKeyNames();
    setCollectingKeys(true);
    msgpack::zone zone;
    for (const auto& model : models) {
        model->collectKeys();
        VxPackContext context(&zone);
        // The packed result is thrown away with the zone. The call is made only for the key names
        // it leaves behind while collecting is on.
        model->packAttributes(context);
    }
    // Collecting is a global mode that also changes what packing writes, so it has to be off again
    // before a test packs the record it wants to examine.
    setCollectingKeys(false);
    installKeyNames(std::vector<std::string>(collectedKeyNames().begin(), collectedKeyNames().end()));
}

// A text of the object in which map entries are sorted and every number is
// written as a double, so that records written in another order or with
// other number types compare equal when their content is the same. Arrays of
// maps are sorted too: gradient stops have no order.
std::string canonical(const msgpack::object& object)
{
    std::ostringstream text;
    switch (object.type) {
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER:
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // Seventeen significant digits are enough to tell any two different doubles apart, so
        // rounding in the text can't hide a difference.
        text.precision(17);
        text << object.as<double>();
        break;
    case msgpack::type::ARRAY: {
        std::vector<std::string> elements;
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
            elements.push_back(canonical(object.via.array.ptr[i]));
        }
        // Only the first element is looked at to decide. Arrays of numbers keep their order
        // because it carries meaning: [1, 2] and [2, 1] are different points.
        if (object.via.array.size > 0 && object.via.array.ptr[0].type == msgpack::type::MAP) {
            std::sort(elements.begin(), elements.end());
        }
        text << '[';
        for (const std::string& element : elements) {
            text << element << ',';
        }
        text << ']';
        break;
    }
    case msgpack::type::MAP: {
        std::vector<std::string> entries;
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            // The recursion makes nested maps canonical before their text is sorted at this level.
            // A map {5: 1, 2: 3} becomes {2:3,5:1,} whichever entry was written first.
            entries.push_back(canonical(object.via.map.ptr[i].key) + ':' + canonical(object.via.map.ptr[i].val));
        }
        std::sort(entries.begin(), entries.end());
        text << '{';
        for (const std::string& entry : entries) {
            text << entry << ',';
        }
        text << '}';
        break;
    }
    default:
        // Strings, booleans and nil use msgpack's own output, which puts strings in quotes, so the
        // text "1" stays different from the number 1.
        text << object;
    }
    return text.str();
}

std::string packedAttributes(const std::shared_ptr<VxModel>& model)
{
    msgpack::zone zone;
    VxPackContext context(&zone);
    model->packAttributes(context);
    // The handle returned by reread is a temporary that lives until the end of this statement, and
    // canonical has built a string of its own by then. Nothing returned points into the zone.
    return canonical(reread(context.toObject()).get());
}

std::string packedConnections(const std::shared_ptr<VxModel>& model)
{
    msgpack::zone zone;
    VxPackContext context(&zone);
    model->packConnections(context);
    return canonical(reread(context.toObject()).get());
}

// The controller and the collecting flag are shared by the whole process. Both are reset before
// each test, so models or a mode left by another test can't leak in.
class VxModelRoundTripTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        setCollectingKeys(false);
    }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

} // namespace

TEST_F(VxModelRoundTripTest, EveryAttributeKindSurvivesPackAndUnpack)
{
    auto source = makeModelOfEveryKind();
    fillWithValues(source);
    // The table must be in place before the real packing below, because records hold key ids
    // instead of names.
    installCollectedKeys({source});

    msgpack::zone zone;
    VxPackContext context(&zone);
    source->packAttributes(context);
    msgpack::object_handle file = reread(context.toObject());

    // Unpacking fills attributes that already exist, so the copy has to be built with the same set
    // as the source.
    auto copy = makeModelOfEveryKind();
    copy->unpackAttributes(VxPackContext::fromObject(file.get()));
    EXPECT_EQ(copy->id(), source->id());
    EXPECT_EQ(packedAttributes(copy), packedAttributes(source));
    EXPECT_NE(packedAttributes(copy), packedAttributes(makeModelOfEveryKind()));

    // The comparison above packs both models with the same code and would miss a value that
    // packing drops from both. These reads look at the copy directly.
    EXPECT_EQ(copy->name(), "Filled");
    EXPECT_EQ(get<VxAttributeUInt>(copy, "UInt")->value(), 4000000000u);
    EXPECT_EQ(get<VxAttributeDouble>(copy, "Double")->value(), 1.0 / 3.0);
    EXPECT_EQ(get<VxAttributeFloat>(copy, "Float")->curveValueAt(1.0f, 2), 3.0f);
    EXPECT_TRUE(get<VxAttributeFloat>(copy, "Float")->isEmptyFlag());
    EXPECT_EQ(get<VxAttributeRect>(copy, "Rect")->value(), engine::Rect(10, 20, 30, 40.5f));
    EXPECT_EQ(get<VxAttributeGradient>(copy, "Gradient")->stopColor(1.0f), engine::Color4F(5, 6, 7, 8));
    // The x curve is curve(0, 5), which reads 5 at time 1. No animation was set on y, so it gives
    // 0.
    EXPECT_EQ(get<VxAttributePoint>(copy, "Point")->animatedValue(1.0f, 0), engine::Vec2(5, 0));
    // The plain value (1, 2, 3) plus the key (7, 8, 9). The variable value (0.5, 0, 0.25) takes no
    // part in the sum.
    EXPECT_EQ(get<VxAttributeVector3D>(copy, "Vector")->valueWithAnimation(0.0f, 1), engine::Vec3(8, 10, 12));
    EXPECT_TRUE(get<VxAttributeVector3D>(copy, "Vector")->isZEmpty());
    EXPECT_TRUE(copy->attribute("In")->overridden());
}

TEST_F(VxModelRoundTripTest, ConnectionsAndChildrenSurvivePackAndUnpack)
{
    VxModelController* store = VxModelController::getInstance();
    auto source = makeModelOfEveryKind();
    auto peer = makeModelOfEveryKind();
    auto child = VxTestModel::create("Child");
    // Connections and children are written as references to other models, so the peer and the
    // child must be in the store for the copy to find them.
    store->addModel(peer, -1);
    store->addModel(child, -1);
    source->attribute("Out")->connect(peer->attribute("In"), true);
    // A connection back to the source itself checks that such a reference follows the id to
    // whichever model holds it after loading.
    source->attribute("Out")->connect(source->attribute("In"), true);
    source->addChild(child, true);
    installCollectedKeys({source});

    msgpack::zone zone;
    VxPackContext context(&zone);
    source->packConnections(context);
    msgpack::object_handle file = reread(context.toObject());

    auto copy = makeModelOfEveryKind();
    // The record names the source by its id. With that id the copy becomes the target of the
    // source's connection to itself.
    copy->setId(source->id());
    store->addModel(copy, -1); // the loader registers before the connections pass
    source.reset();
    copy->unpackConnections(VxPackContext::fromObject(file.get()));
    EXPECT_EQ(copy->children(), (VxModelList{child}));
    // The order of connecting is kept, and the second target is the copy's own "In", not that of
    // the source.
    EXPECT_EQ(copy->attribute("Out")->connections(),
              (std::vector<VxBaseAttribute*>{peer->attribute("In"), copy->attribute("In")}));
    EXPECT_EQ(packedConnections(copy), canonical(file.get()));
}

TEST_F(VxModelRoundTripTest, HandBuiltRecordUnpacksAndPacksBackEquivalent)
{
    auto model = makeModelOfEveryKind();
    // Key ids depend on the installed table, so this has to come before the first call of the id
    // lambda below.
    installCollectedKeys({model});
    auto id = [](const char* name) { return keyIdForUnpacking(name); };
    // {id: 77, Class Name: "VxTestModel", Name: {overridden: false, value: "Hand"},
    //  Float: {overridden: false, value: 2.5, variableValue: 0, isEmpty: false},
    //  Point: {overridden: true, value: [1, 2], variableValue: [0, 0], isXEmpty: false, isYEmpty: true},
    //  Edge: {overridden: false, enum: 2}}
    msgpack::object_handle record = packed([&](auto& p) {
        // msgpack writes no end marks: each count says how many key and value pairs follow. An
        // entry added to or taken from this record needs the count of its own map changed as well.
        p.pack_map(6);
        p.pack(id("id"));
        p.pack(77);
        p.pack(id("Class Name"));
        p.pack(std::string("VxTestModel"));
        p.pack(id("Name"));
        p.pack_map(2);
        p.pack(id("overridden"));
        p.pack(false);
        p.pack(id("value"));
        p.pack(std::string("Hand"));
        p.pack(id("Float"));
        p.pack_map(4);
        p.pack(id("overridden"));
        p.pack(false);
        p.pack(id("value"));
        p.pack_float(2.5f);
        p.pack(id("variableValue"));
        p.pack_float(0.0f);
        p.pack(id("isEmpty"));
        p.pack(false);
        p.pack(id("Point"));
        p.pack_map(5);
        p.pack(id("overridden"));
        p.pack(true);
        p.pack(id("value"));
        p.pack_array(2);
        p.pack_float(1.0f);
        p.pack_float(2.0f);
        p.pack(id("variableValue"));
        p.pack_array(2);
        p.pack_float(0.0f);
        p.pack_float(0.0f);
        p.pack(id("isXEmpty"));
        p.pack(false);
        p.pack(id("isYEmpty"));
        p.pack(true);
        p.pack(id("Edge"));
        p.pack_map(2);
        p.pack(id("overridden"));
        p.pack(false);
        p.pack(id("enum"));
        p.pack(2);
    });
    model->unpackAttributes(VxPackContext::fromObject(record.get()));
    EXPECT_EQ(model->id(), 77u);
    EXPECT_EQ(model->name(), "Hand");

    // Packing writes every attribute; the entries of the hand-built record
    // come back exactly.
    msgpack::zone zone;
    VxPackContext context(&zone);
    model->packAttributes(context);
    msgpack::object_handle written = reread(context.toObject());
    const VxPackContext original = VxPackContext::fromObject(record.get());
    const VxPackContext rewritten = VxPackContext::fromObject(written.get());
    // The loop runs over the hand-built record, since the written one also holds the attributes
    // left at their defaults. Within one attribute the maps are compared whole, so an extra or
    // lost field there fails the test.
    for (const auto& entry : original.entries()) {
        const msgpack::object* again = findIntKey(rewritten, entry.first);
        // An assertion that ends the test, because the next line dereferences the pointer.
        ASSERT_NE(again, nullptr) << keyNameForId(entry.first);
        EXPECT_EQ(canonical(*again), canonical(entry.second)) << keyNameForId(entry.first);
    }
}
