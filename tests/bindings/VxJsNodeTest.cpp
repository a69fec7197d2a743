/*
 * Tests the script wrapper of a scene node, once for a living node and once for a node already
 * freed. SetUp creates and wraps both and then releases one; the rows call them from script, and
 * the native node is read at the end to see what arrived.
 */
#include "bindings/VxJsNode.h"

#include "engine/scene/Node.h"
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

// A Node wrapper `n` of a node the test holds, and `lost` of one it let go.
class NodeFunctions : public ScriptHostTest {
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        // A new node starts with one reference, owned by the test and given back in TearDown.
        node_ = new engine::Node();
        auto* lost = new engine::Node();
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        JS::RootedValue kept(cx(), JS::ObjectOrNullValue(VxJsNode::wrap(cx(), node_)));
        JS::RootedValue gone(cx(), JS::ObjectOrNullValue(VxJsNode::wrap(cx(), lost)));
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "n", kept, 0));
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "lost", gone, 0));
        // Gives up the sole reference after wrapping, so scripts hold a wrapper whose node is
        // gone.
        lost->release();
    }
    void TearDown() override
    {
        // Balances the creation in SetUp, while the script host is still up.
        node_->release();
        ScriptHostTest::TearDown();
    }
    void check(const std::vector<ScriptCallRow>& rows)
    {
        checkCallRows(host(), rows, [this](const std::string& script) { return runLoneComponent(script); });
    }

    engine::Node* node_ = nullptr;
};

TEST_F(NodeFunctions, PlacesTurnsAndScalesUnscaledAndEndsSilentlyOnOtherCounts)
{
    constexpr ScriptOutcome kEnded = ScriptOutcome::kEnded;
    // The script ends here too, but without any message, hence the empty text in these rows.
    constexpr ScriptOutcome kEndedSilent = ScriptOutcome::kEndedSilent;
    // With two arguments setPosition keeps the old z: after 1, 2, 3 the call with 4, 5 gives 4, 5,
    // 3. On the freed node reads give zeros and writes do nothing, yet a wrong count still ends
    // the script, so the count is checked whether or not the node exists.
    check({
        {"(n.setPosition(1, 2, 3), n.position())", "JSVec3{x: 1, y: 2, z: 3}"},
        {"(n.setPosition(4, 5), n.position())", "JSVec3{x: 4, y: 5, z: 3}"},
        {"[n.setRotation(30), n.setScale(2, 3)]", "[undefined, undefined]"},
        {"n.setPosition(1)", "", kEndedSilent},
        {"n.setPosition(1, 2, 3, 4)", "", kEndedSilent},
        {"n.setRotation()", "", kEndedSilent},
        {"n.setScale(1)", "", kEndedSilent},
        {"n.position(1)", "Error: expecting 0 arguments", kEnded},
        {"n.position.call({})", "TypeError: Node.prototype.position called on incompatible Object", kEnded},
        {"[lost.position(), lost.setPosition(1, 2), lost.setRotation(1), lost.setScale(1, 2)]",
         "[JSVec3{x: 0, y: 0, z: 0}, undefined, undefined, undefined]"},
        {"lost.setScale(1)", "", kEndedSilent},
    });
    // Values reach the node without any conversion factor: 30 stays 30, and the scales stay 2 and
    // 3.
    EXPECT_EQ(node_->getRotation(), 30.0f);
    EXPECT_EQ(node_->getScaleX(), 2.0f);
    EXPECT_EQ(node_->getScaleY(), 3.0f);
}
