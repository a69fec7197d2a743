// The full-screen effects: their settings, the blur's weights, the pass's
// list of effects and what each effect draws through a recording ring.

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeUInt.h"
#include "engine/renderer/GLProgram.h"
#include "models/components/VxModelComponentGaussianBlurEffect.h"
#include "models/components/VxModelComponentPostEffects.h"
#include "models/components/VxModelComponentSimpleEffects.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "scene3d/rendering/VxFboPostEffectsPass.h"
#include "scene3d/rendering/VxFboRing.h"
#include "scene3d/rendering/VxFboTarget.h"
#include "scene3d/rendering/VxGaussianBlurFboEffect.h"
#include "scene3d/rendering/VxSimpleFboEffects.h"
#include "support/VxModelSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first width values of the uniform as the program holds it; none when
// the program has no such uniform.
std::vector<float> uniformOf(const engine::GLProgramState* state, const std::string& name, int width, bool integer)
{
    const GLuint program = state->getGLProgram()->getProgram();
    const GLint location = glGetUniformLocation(program, name.c_str());
    // The location is also negative for a uniform the linker dropped as unused, so callers see an
    // empty vector instead of a zero that could pass for a value.
    if (location < 0) {
        return {};
    }
    std::vector<float> values(static_cast<std::size_t>(width));
    if (integer) {
        // GL writes as many numbers as the uniform has components, whatever width asks for, so the
        // buffer holds the sixteen of a 4 × 4 matrix. The width must not exceed 16.
        GLint numbers[16] = {};
        glGetUniformiv(program, location, numbers);
        std::copy(numbers, numbers + width, values.begin());
    } else {
        GLfloat numbers[16] = {};
        glGetUniformfv(program, location, numbers);
        std::copy(numbers, numbers + width, values.begin());
    }
    return values;
}

// Targets that record each draw as "<target> from <source texture> h<horizontal>".
class RecordingRing : public VxFboRing {
public:
    // Does no GL drawing of its own. The fixed size of 200 × 100 is what the blur's pixelSize is
    // worked out from, 1 / 200 and 1 / 100.
    class Target : public VxFboTarget {
    public:
        Target(RecordingRing* ring, unsigned int name) : ring_(ring), name_(name) {}
        unsigned int texture() const override { return name_; }
        std::uint32_t width() const override { return 200; }
        std::uint32_t height() const override { return 100; }
        void begin() override {}
        void end() override {}
        void drawQuad(engine::GLProgramState* state, unsigned int source) override
        {
            // Read at the moment of the draw, because the blur changes this uniform of one program
            // between draws; afterwards only the last value would be left. An effect therefore has
            // to upload its uniforms before it calls drawQuad. A program without the uniform gives
            // a line with no h part.
            const std::vector<float> horizontal = uniformOf(state, "horizontal", 1, true);
            ring_->draws.push_back(std::to_string(name_) + " from " + std::to_string(source) +
                                   (horizontal.empty() ? "" : " h" + std::to_string(int(horizontal[0]))));
        }

    private:
        RecordingRing* ring_;
        unsigned int name_;
    };

    // A started ring has target 1 as its current one. A ring that is not started has none, so
    // current() gives null until the first advance().
    explicit RecordingRing(bool started)
    {
        for (unsigned int name = 1; name <= 3; ++name) {
            targets_.push_back(std::make_unique<Target>(this, name));
        }
        current_ = started ? 0 : -1;
    }
    VxFboTarget* current() const override { return current_ < 0 ? nullptr : targets_[current_].get(); }
    VxFboTarget* advance() override
    {
        // Goes round the three targets: index 0, 1, 2 and 0 again. From −1 the first step lands on
        // index 0.
        current_ = (current_ + 1) % static_cast<int>(targets_.size());
        return targets_[current_].get();
    }

    std::vector<std::string> draws;

private:
    // Each target keeps a plain pointer to this ring, so the ring must stay at its address while
    // targets are in use.
    std::vector<std::unique_ptr<Target>> targets_;
    int current_;
};

class VxFboPostEffectsGLTest : public MeshSceneGLTest {
protected:
    static std::shared_ptr<VxModelComponentSimpleEffects> simpleModel(const std::string& kernel)
    {
        auto model = makeModel<VxModelComponentSimpleEffects>("Simple " + kernel);
        attributeOf<VxAttributeStringList>(model, "Kernel Effect")->setValue(kernel, true);
        // Two different numbers, so that a mix-up of x and y would show in the uniform.
        attributeOf<VxAttributePoint>(model, "Pixelate Amount")->setValue(engine::Vec2(30, 40), true);
        return model;
    }
    static std::shared_ptr<VxModelComponentGaussianBlurEffect> blurModel(std::uint32_t passes, std::uint32_t size)
    {
        auto model = makeModel<VxModelComponentGaussianBlurEffect>("Blur");
        // The attribute is looked up by exactly this text, and attributeOf casts without checking,
        // so name and class must both match the model's.
        attributeOf<VxAttributeUInt>(model, "Passets Count")->setValue(passes, true);
        attributeOf<VxAttributeUInt>(model, "Blur Size")->setValue(size, true);
        return model;
    }
};

} // namespace

TEST_F(VxFboPostEffectsGLTest, SettingsAndBlurWeights)
{
    VxSimpleFboEffects simple;
    ASSERT_NE(simple.programState(), nullptr);
    EXPECT_FALSE(simple.isEnabled());
    // The text must match exactly, case included: "ksharpen" counts as no kernel. Kind 0 still
    // leaves the effect enabled, since configuring is what switches it on.
    const std::vector<std::pair<std::string, int>> kernels = {
        {"kSharpen", 1}, {"kBlur", 2}, {"kNone", 0}, {"ksharpen", 0}, {"", 0}};
    for (const auto& [text, kind] : kernels) {
        simple.configure(*simpleModel(text));
        EXPECT_EQ(simple.kernelType(), kind) << text;
        EXPECT_TRUE(simple.isEnabled());
    }

    // Entry 0 is the centre and entry i the weight on either side at distance i / 4, following a
    // bell curve with a deviation of one third. For size 5 the sides are about 0.181, 0.078, 0.019
    // and 0.003. The centre is not taken from the curve but gets what is left, 1 − 2 × 0.280 =
    // 0.440, so that all taps add up to 1.
    const std::vector<float> five = VxGaussianBlurFboEffect::weights(5);
    ASSERT_EQ(five.size(), 5u);
    float centre = 1.0f;
    for (int i = 1; i < 5; ++i) {
        const float expected =
            std::exp(-4.4999995f * (i / 4.0f) * (i / 4.0f)) / (std::sqrt(2.0f * 3.14159265f) * 0.33333334f * 5);
        EXPECT_NEAR(five[i], expected, 1e-6f) << i;
        centre -= 2 * expected;
    }
    EXPECT_NEAR(five[0], centre, 1e-6f);

    VxGaussianBlurFboEffect blur;
    // Sizes are held between 1 and 64: 0 becomes 1 and 65 becomes 64.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes = {{0, 1}, {1, 1}, {5, 5}, {64, 64}, {65, 64}};
    for (const auto& [size, kept] : sizes) {
        blur.configure(*blurModel(2, size));
        EXPECT_EQ(blur.blurSize(), kept) << size;
    }
    // With a single weight there are no sides to subtract, so the centre keeps the whole 1.
    EXPECT_EQ(VxGaussianBlurFboEffect::weights(1), std::vector<float>{1.0f});
}

TEST_F(VxFboPostEffectsGLTest, ThePassConfiguresOneEffectPerClassInModelOrderThenTheOthers)
{
    VxFboPostEffectsPass pass(nullptr);
    // Asked through the base class, the hash still has to be that of the derived pass.
    const VxBaseRenderPass& asBase = pass;
    EXPECT_EQ(asBase.typeHash(), VxFboPostEffectsPass::staticTypeHash());
    auto model = makeModel<VxModelComponentPostEffects>("Effects");
    model->addChild(blurModel(3, 5), true);
    model->addChild(simpleModel("kSharpen"), true);
    model->addChild(simpleModel("kBlur"), true);
    pass.applyEffectModels(model);
    ASSERT_EQ(pass.effects().size(), 2u);
    auto* blur = dynamic_cast<VxGaussianBlurFboEffect*>(pass.effects()[0].get());
    auto* simple = dynamic_cast<VxSimpleFboEffects*>(pass.effects()[1].get());
    ASSERT_TRUE(blur != nullptr && simple != nullptr);
    // The first model of a class wins: "kSharpen" is kind 1, and the later "kBlur" model neither
    // adds an effect nor overrides it.
    EXPECT_EQ(simple->kernelType(), 1);
    EXPECT_TRUE(blur->isEnabled() && simple->isEnabled());

    // A model with the simple effect only: it comes first, the blur follows
    // switched off; the same effects are kept.
    auto other = makeModel<VxModelComponentPostEffects>("Other");
    other->addChild(simpleModel("kBlur"), true);
    pass.applyEffectModels(other);
    ASSERT_EQ(pass.effects().size(), 2u);
    // The earlier pointers are compared here, so the pass must reorder the effects it already has
    // and not build new ones.
    EXPECT_EQ(pass.effects()[0].get(), simple);
    EXPECT_EQ(pass.effects()[1].get(), blur);
    EXPECT_EQ(simple->kernelType(), 2);
    EXPECT_FALSE(blur->isEnabled());
    pass.disableEffects();
    EXPECT_FALSE(simple->isEnabled());
}

TEST_F(VxFboPostEffectsGLTest, EffectsDrawThroughTheRingWithTheirUniforms)
{
    VxSimpleFboEffects simple;
    simple.configure(*simpleModel("kBlur"));
    // Without a current target there is no source to read, so nothing is drawn.
    RecordingRing idle(false);
    simple.apply(idle);
    EXPECT_TRUE(idle.draws.empty());
    RecordingRing ring(true);
    simple.apply(ring);
    EXPECT_EQ(ring.draws, std::vector<std::string>{"2 from 1"});
    EXPECT_EQ(uniformOf(simple.programState(), "kernelEffectType", 1, true), std::vector<float>{2});
    EXPECT_EQ(uniformOf(simple.programState(), "pixelateAmount", 2, false), (std::vector<float>{30, 40}));

    VxGaussianBlurFboEffect blur;
    // Zero passes draw nothing, even on a started ring.
    blur.configure(*blurModel(0, 5));
    RecordingRing none(true);
    blur.apply(none);
    EXPECT_TRUE(none.draws.empty());
    blur.configure(*blurModel(2, 3));
    RecordingRing blurRing(true);
    blur.apply(blurRing);
    // Each pass is a horizontal draw followed by a vertical one, and each draw reads the target
    // the one before it wrote. Two passes make four draws, which take the ring of three past its
    // start and end in target 2.
    const std::vector<std::string> expected = {"2 from 1 h1", "3 from 2 h0", "1 from 3 h1", "2 from 1 h0"};
    EXPECT_EQ(blurRing.draws, expected);
    // The uniform carries the number of weights, here the blur size 3, and not the 2 passes that
    // were configured.
    EXPECT_EQ(uniformOf(blur.programState(), "passesCount", 1, true), std::vector<float>{3});
    const std::vector<float> three = VxGaussianBlurFboEffect::weights(3);
    for (int i = 0; i < 3; ++i) {
        const std::string name = "weights[" + std::to_string(i) + "]";
        EXPECT_NEAR(uniformOf(blur.programState(), name, 1, false)[0], three[i], 1e-6f) << i;
    }
    EXPECT_EQ(uniformOf(blur.programState(), "pixelSize", 2, false), (std::vector<float>{0.005f, 0.01f}));
}
