/*
 * Checks the converter, timer, animation curve, math and distance models: their attributes when
 * new, and the values that some of them derive. The timer's period comes from a random draw, which
 * the tests replace with fixed numbers through VxRandom's shared source; the curve's duration is
 * turned from frames into seconds. The last test wires two math models together from a packed
 * record, for which both must already be in the model controller.
 */
#include "VxComponentModelTesting.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/components/VxModelComponentAnimationCurve.h"
#include "models/components/VxModelComponentMath.h"
#include "models/components/VxModelComponentTimer.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using componenttest::created;

namespace {

class VxLogicModelsTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override
    {
        // The random source is shared and outlives the test. Putting an empty one back keeps a
        // fixed draw from reaching later tests.
        VxRandom::setSource({});
        VxModelController::getInstance()->clearAllModels();
    }
};

} // namespace

TEST_F(VxLogicModelsTest, FreshModelsListTheirAttributes)
{
    // This is the whole range of a float, its largest value printed with six digits. It is a
    // std::string so that the literals below can be joined to it with +.
    const std::string all = " in [-3.40282e+38, 3.40282e+38]";
    // The math model's last attribute is named with a single space. It holds the result, and the
    // connection test below looks it up by that name.
    componenttest::expectGoldenLists({
        {"VxModelComponentConverter",
         {
             "Name: VxAttributeString = \"Converter\"",
             "Self: VxAttribute role 2",
             "inPoint: VxAttributePoint = (0, 0) role 1",
             "inXFloat: VxAttributeFloat = 0" + all + " role 1",
             "inYFloat: VxAttributeFloat = 0" + all + " role 1",
             "inZFloat: VxAttributeFloat = 0" + all + " role 1",
             "outXFloat: VxAttributeFloat = 0" + all + " role 2",
             "outYFloat: VxAttributeFloat = 0" + all + " role 2",
             "out3D: VxAttributeVector3D role 2",
             "Conversion: VxAttributeStringList = \"\"",
         }},
        {"VxModelComponentTimer",
         {
             "Name: VxAttributeString = \"Timer\"",
             "Self: VxAttribute role 2",
             "Timeout: VxAttributeBool = false role 2",
             "Timer: VxAttributeFloat = 0" + all + " flag 1",
             "Time: VxAttributeFloat = 0" + all + " role 2",
         }},
        {"VxModelComponentAnimationCurve",
         {
             "Name: VxAttributeString = \"Animation Curve\"",
             "Self: VxAttribute role 2",
             "Out: VxAttributeFloat = 0" + all + " role 2",
             "3D: VxAttributeVector3D role 2",
             "Duration: VxAttributeInt = 100 in [-2147483648, 2147483647]",
             "Play: VxAttributeBool = false role 1",
             "Looped: VxAttributeBool = false",
             "Output: VxAttribute role 2",
         }},
        {"VxModelComponentMath",
         {
             "Name: VxAttributeString = \"Math\"",
             "Self: VxAttribute role 2",
             "Operators: VxAttributeStringList = \"\"",
             "A: VxAttributeFloat = 0" + all + " role 1",
             "B: VxAttributeFloat = 0" + all + " role 1",
             " : VxAttributeFloat = 0" + all + " role 2",
         }},
        {"VxModelComponentDistance",
         {
             "Name: VxAttributeString = \"Distance\"",
             "Self: VxAttribute role 2",
             "Reached: VxAttributeBool = false role 2",
             "Target: VxAttributeFloat = 0" + all,
         }},
    });
    // Vector attributes are listed above without a value, so their zero defaults need this
    // separate check.
    componenttest::expectVectorDefaults({
        {"VxModelComponentConverter", "out3D", engine::Vec3(0.0f, 0.0f, 0.0f)},
        {"VxModelComponentAnimationCurve", "3D", engine::Vec3(0.0f, 0.0f, 0.0f)},
    });
}

// The draw, from 0 to 32767, is mapped to a factor from -1 to 1, and the period is the value plus
// the variance times that factor. For 2 and 0.5, draw 0 gives 2 - 0.5 = 1.5 and draw 32767 gives
// 2.5. The period is not held at zero: 0.25 with variance 1 and draw 0 gives -0.75.
TEST_F(VxLogicModelsTest, RandomTimerSpreadsTheValueByItsVariance)
{
    const struct {
        float value;
        float variance;
        int draw;
        float period;
    } cases[] = {
        {2.0f, 0.5f, 0, 1.5f},     {2.0f, 0.5f, 32767, 2.5f}, {2.0f, 0.0f, 0, 2.0f},
        {2.0f, 0.0f, 32767, 2.0f}, {0.25f, 1.0f, 0, -0.75f},  {0.0f, 0.0f, 123, 0.0f},
    };
    auto timer = created<VxModelComponentTimer>("VxModelComponentTimer");
    auto* attribute = static_cast<VxAttributeFloat*>(timer->attribute("Timer"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " +- " << c.variance << ", draw " << c.draw);
        attribute->setValue(c.value, true);
        attribute->setVariableValue(c.variance, true);
        // The draw is copied into the lambda, because the shared source keeps the lambda beyond
        // this pass of the loop.
        VxRandom::setSource([draw = c.draw] { return draw; });
        EXPECT_EQ(timer->randomTimer(), c.period);
    }
    // The middle draw: the product first, then the sum, in single precision.
    attribute->setValue(2.0f, true);
    attribute->setVariableValue(0.5f, true);
    VxRandom::setSource([] { return 16384; });
    // 16384 lies just above the middle, so the factor is about 0.00003 and not 0. The comparison
    // is exact, so this line must stay in float and keep the order of its steps; working in double
    // could round to a different last digit.
    const float unit = 16384.0f / 32767.0f * 2.0f - 1.0f;
    EXPECT_EQ(timer->randomTimer(), 2.0f + 0.5f * unit);
}

TEST_F(VxLogicModelsTest, DurationInSecondsCountsFramesOfAThirtiethSecond)
{
    // Seconds are frames divided by 30, so 100 frames give 3.3333333. A negative count is passed
    // through, with -30 giving -1. The value for one frame is divided in double and rounded to
    // float once, since the comparison allows no difference.
    const struct {
        std::int32_t frames;
        float seconds;
    } cases[] = {
        {100, 3.3333333f}, {30, 1.0f}, {-30, -1.0f}, {0, 0.0f}, {1, static_cast<float>(1.0 / 30.0)},
    };
    auto curve = created<VxModelComponentAnimationCurve>("VxModelComponentAnimationCurve");
    // Checked before any value is set, this covers the default duration of 100 frames.
    EXPECT_EQ(curve->durationSeconds(), 3.3333333f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        static_cast<VxAttributeInt*>(curve->attribute("Duration"))->setValue(c.frames, true);
        EXPECT_EQ(curve->durationSeconds(), c.seconds);
    }
}

TEST_F(VxLogicModelsTest, AConnectionRecordNamingTheBlankPortReachesTheResult)
{
    VxModelController* store = VxModelController::getInstance();
    auto source = created<VxModelComponentMath>("VxModelComponentMath");
    auto target = created<VxModelComponentMath>("VxModelComponentMath");
    // Both models have to be in the controller before the record is read, since the record names
    // the target only by its id.
    store->addModel(source, -1);
    store->addModel(target, -1);
    // This fixture installs no keys in SetUp, so the port names are installed here, before the
    // record is packed with them.
    installStandardKeys({" ", "A"});
    // The result of one math node is wired to "A" of the other.
    msgpack::object_handle record = packed([&](auto& p) {
        p.pack_map(2);
        p.pack(keyIdForUnpacking("id"));
        p.pack(source->id());
        p.pack(keyIdForUnpacking(" "));
        // A port's connections are two arrays of equal length that belong together by position:
        // the first model id goes with the first attribute name. The target attribute is written
        // as plain text, while the port itself is a key id.
        p.pack_map(2);
        p.pack(keyIdForUnpacking("connectedModels"));
        p.pack_array(1);
        p.pack(target->id());
        p.pack(keyIdForUnpacking("connectedAttributes"));
        p.pack_array(1);
        p.pack(std::string("A"));
    });
    source->unpackConnections(VxPackContext::fromObject(record.get()));
    // Stops the test here if the port is missing, as the next line would follow a null pointer.
    ASSERT_NE(source->attribute(" "), nullptr);
    EXPECT_TRUE(source->attribute(" ")->isConnectedTo(target->attribute("A")));
    // Names are matched exactly. Neither two spaces nor an empty name finds the port, so nothing
    // may trim or shorten the single space on the way.
    EXPECT_EQ(source->attribute("  "), nullptr);
    EXPECT_EQ(source->attribute(""), nullptr);

    static_cast<VxAttributeStringList*>(source->attribute("Operators"))->setValue("kSubtract", true);
    EXPECT_EQ(source->operators(), "kSubtract");
}
