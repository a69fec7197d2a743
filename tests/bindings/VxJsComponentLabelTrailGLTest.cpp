// The script classes ComponentLabel and ComponentTrail on the label and
// trail components of an asset entity in a running 3D scene.

#include "bindings/VxJsComponentLabel.h"
#include "bindings/VxJsComponentTrail.h"

#include "ScriptMeshSceneFixture.h"
#include "behaviours/world3d/VxComponentLabel.h"
#include "behaviours/world3d/VxComponentTrail.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/3d/MotionStreak3D.h"
#include "engine/label/LabelBMFont.h"
#include "models/components/VxModelComponentLabel.h"
#include "models/components/VxModelComponentTrail.h"
#include "models/resources/VxModelFont.h"

#include <memory>
#include <string>

namespace {

using Row = ScriptCallRow;
constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;
// Rows with this outcome expect an empty text: the call ends the script without a message.
constexpr ScriptOutcome kEndedSilent = ScriptOutcome::kEndedSilent;

} // namespace

// `hero` holds the label `l` (text "00" in a registered bitmap font) and the
// shown trail `t`.
class LabelAndTrailFunctions : public ScriptMeshScene {
protected:
    void SetUp() override
    {
        ScriptMeshScene::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // test the code below would go on with a half-built scene.
        if (HasFatalFailure()) {
            return;
        }
        auto font = addNewModel<VxModelFont>("Digits");
        ASSERT_TRUE(engine::FileUtils::createDirectories(folder.path() + "data/fonts"));
        writeBitmapFont(font->filePath());
        auto labelModel = makeModel<VxModelComponentLabel>("Score");
        // The label names its font by model id, written as a string, so the font model has to
        // exist first. Its file is written before entityWith builds the component.
        attributeOf<VxAttributeString>(labelModel, "Font")->setValue(std::to_string(font->id()), true);
        attributeOf<VxAttributeString>(labelModel, "Text")->setValue("00", true);
        attributeOf<VxAttributeBool>(labelModel, "Enabled")->setValue(true, true);
        auto trailModel = makeModel<VxModelComponentTrail>("Ribbon");
        attributeOf<VxAttributeBool>(trailModel, "Enabled")->setValue(true, true);
        attributeOf<VxAttributeString>(trailModel, "Blending")->setValue("kDisabled", true);
        hero_ = entityWith({labelModel, trailModel});
        ASSERT_EQ(hero_->components().size(), 2u);
        // The components are expected in the order of the models passed to entityWith, label first
        // and trail second. If that order changed, the casts would give null and the assertions
        // would stop the test.
        label_ = dynamic_cast<VxComponentLabel*>(hero_->components()[0]);
        trail_ = dynamic_cast<VxComponentTrail*>(hero_->components()[1]);
        ASSERT_NE(label_, nullptr);
        ASSERT_NE(label_->label(), nullptr);
        ASSERT_NE(trail_, nullptr);
        ASSERT_NE(trail_->streak(), nullptr);
        define("hero", hero_->jsObject());
        define("l", label_->jsObject());
        define("t", trail_->jsObject());
    }

    VxEntityAssetCc* hero_ = nullptr;
    VxComponentLabel* label_ = nullptr;
    VxComponentTrail* trail_ = nullptr;
};

TEST_F(LabelAndTrailFunctions, TheLabelTakesTextOpacityAndPlace)
{
    // The accepted calls come first and the refused ones after them on the same label. The native
    // checks that follow therefore also show that a refused call leaves text, opacity and position
    // as they were.
    check({
        {"[l instanceof ComponentLabel, t instanceof ComponentTrail]", "[true, true]"},
        {"l.setText('42')", "undefined"},
        {"l.setOpacity(300.7)", "undefined"},
        {"l.setPosition(1, 2)", "undefined"},
        {"l.setText()", "Error: expecting 1 argument - text", kEnded},
        {"l.setText(5)", "Error: argument 1 is not a string", kEnded},
        {"l.setOpacity()", "Error: expecting 1 argument - alpha", kEnded},
        {"l.setPosition(1)", "", kEndedSilent},
        {"l.setPosition(1, 2, 3, 4)", "", kEndedSilent},
        {"l.isRemoved(1)", "Error: expecting 0 arguments", kEnded},
        {"l.setGlobalDepth()", "Error: expecting 1 arguments - z", kEnded},
    });
    EXPECT_EQ(label_->label()->getString(), "42");
    // The opacity is cut to a whole number and wrapped to a byte: 300.7 becomes 300, and 300 - 256
    // is 44.
    EXPECT_EQ(label_->label()->getOpacity(), 44);
    ASSERT_NE(label_->container(), nullptr);
    // One script unit is 50 engine units here, so 1, 2 becomes 50, 100. The position is read from
    // the label's container, not from the label itself.
    EXPECT_EQ(label_->container()->getPosition(), engine::Vec2(50, 100));
    check({{"l.setPosition(1, 2, 3)", "undefined"}});
    // The optional third argument is scaled in the same way: 3 becomes 150.
    EXPECT_EQ(label_->container()->getPosition3D(), engine::Vec3(50, 100, 150));
}

TEST_F(LabelAndTrailFunctions, TheTrailTakesItsColourButNotAnAlpha)
{
    // Read before the calls, so that the comparison below holds for whatever opacity the streak
    // starts with.
    const uint8_t opacity = trail_->streak()->getOpacity();
    check({
        {"t.setColor(255, 0, 0, 0)", "undefined"},
        {"t.setColor(1, 2)", "Error: expecting 3 or 4 arguments, RGB[A]", kEnded},
        {"t.globalDepth(1)", "Error: expecting 0 arguments", kEnded},
    });
    EXPECT_EQ(trail_->streak()->getColor(), engine::Color3B(255, 0, 0));
    // The call passed an alpha of 0, which is accepted as a fourth argument but must not reach the
    // streak.
    EXPECT_EQ(trail_->streak()->getOpacity(), opacity);
    check({{"t.setColor(300, -1, 2.9)", "undefined"}});
    // Channels wrap to a byte and are not clamped: 300 gives 44, -1 gives 255, and 2.9 loses its
    // fraction and gives 2.
    EXPECT_EQ(trail_->streak()->getColor(), engine::Color3B(44, 255, 2));
}

TEST_F(LabelAndTrailFunctions, DepthsTakeOnlyInEssential2DScenes)
{
    // Outside these modes the setters neither fail nor act, so the depths are compared with those
    // read before the calls.
    check({{"(function () { var before = [l.globalDepth(), t.globalDepth()]; l.setGlobalDepth(3);"
            " t.setGlobalDepth(4); return [l.globalDepth() === before[0], t.globalDepth() === before[1]]; })()",
            "[true, true]"}});
    // Both modes are switched on after the components were built, and the next calls must follow
    // them without a rebuild.
    static_cast<VxAttributeBool*>(sceneModel_->attribute("Essential Mode"))->setValue(true, true);
    static_cast<VxAttributeBool*>(sceneModel_->attribute("2D Mode"))->setValue(true, true);
    check({{"(l.setGlobalDepth(3), t.setGlobalDepth(4), [l.globalDepth(), t.globalDepth()])", "[3, 4]"}});
}

TEST_F(LabelAndTrailFunctions, AfterDeletionOnlyIsRemovedAnswers)
{
    // removeComponent only marks the component: in the same expression isRemoved() still answers
    // false. The removal takes effect in the update below.
    check({{"(globalThis.gl = l, globalThis.gt = t, hero.removeComponent(l), hero.removeComponent(t), l.isRemoved())",
            "false"}});
    hero_->update(0.0f);
    check({
        {"[gl.isRemoved(), gt.isRemoved()]", "[true, true]"},
        {"gl.setText('x')", "Error: null reference", kEnded},
        {"gl.setOpacity(1)", "Error: null reference", kEnded},
        {"gl.setPosition(1, 2)", "Error: null reference", kEnded},
        {"gl.globalDepth()", "Error: null reference", kEnded},
        {"gl.setGlobalDepth(1)", "Error: null reference", kEnded},
        {"gt.setColor(1, 2, 3)", "Error: null reference", kEnded},
        {"gt.globalDepth()", "Error: null reference", kEnded},
        {"gt.setGlobalDepth(1)", "Error: null reference", kEnded},
    });
}
