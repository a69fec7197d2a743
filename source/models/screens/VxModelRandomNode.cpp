/*
 * A flow node that leads on through one of its connected outputs, picked at random. It starts with
 * three outputs, and further ones are saved by name and made again on reading. Opening the chosen
 * target may lead to another random node, so a counter shared by all of them limits how deep such
 * calls can go.
 */
#include "models/screens/VxModelRandomNode.h"

#include "core/VxKeyTable.h"
#include "core/VxLog.h"
#include "core/VxPackContext.h"
#include "core/VxPlayerHooks.h"
#include "core/attributes/VxAttribute.h"
#include "engine/base/RandomHelper.h"

#include <vector>

namespace {

// With 64 openings under way, the next destination call logs a line and returns null, which ends a
// ring of random nodes.
constexpr int kMaximumNesting = 64;
constexpr int kFixedOutputs = 3;

// The destination calls under way: random nodes may lead to each other.
int s_nesting = 0;

VxAttribute* makeOutput(const std::string& name, VxModel* owner)
{
    auto* output = new VxAttribute(name, owner);
    output->setConnectionType(kConnectionOutput, true);
    output->setAllowsMultipleConnections(false);
    return output;
}

} // namespace

VxModelRandomNode::VxModelRandomNode(const std::string& name) : VxModelNode(name)
{
    for (int index = 1; index <= kFixedOutputs; ++index) {
        makeOutput("Out " + std::to_string(index), this);
    }
}

VX_DEFINE_MODEL_CLASS(VxModelRandomNode, VxModelNode)

void VxModelRandomNode::collectKeys()
{
    VxModelNode::collectKeys();
    addCollectedKeyName("outputNames");
}

void VxModelRandomNode::packAttributes(VxPackContext& context)
{
    VxModelNode::packAttributes(context);
    // Further outputs are those placed after "Out 3". If that one is at index 6, the scan starts
    // at 7; a negative index makes it start at 0.
    const int last = attributeIndex(attribute("Out " + std::to_string(kFixedOutputs)));
    std::vector<std::string> names;
    for (std::size_t index = last < 0 ? 0 : static_cast<std::size_t>(last) + 1; index < attributeCount(); ++index) {
        VxBaseAttribute* further = attributeAt(index);
        if (further->connectionType() == kConnectionOutput) {
            names.push_back(further->name());
        }
    }
    if (!names.empty()) {
        context.put("outputNames", names);
    }
}

void VxModelRandomNode::unpackAttributes(const VxPackContext& context)
{
    // The outputs are made before the base call so that they exist when it reads the attributes.
    // Names already present are skipped, which prevents duplicates.
    if (const msgpack::object* entry = context.find("outputNames")) {
        for (const std::string& name : unpackStringVector(*entry)) {
            if (!hasAttribute(name)) {
                makeOutput(name, this);
            }
        }
    }
    VxModelNode::unpackAttributes(context);
}

std::shared_ptr<VxModel> VxModelRandomNode::destination()
{
    std::vector<VxBaseAttribute*> connected;
    // Unconnected outputs are left out, so they take no share of the draw.
    for (VxBaseAttribute* output : attributes()) {
        if (output->connectionType() == kConnectionOutput && !output->connections().empty() &&
            output->connections().front()) {
            connected.push_back(output);
        }
    }
    if (connected.empty()) {
        return nullptr;
    }
    if (s_nesting >= kMaximumNesting) {
        log("[VxModelRandomNode] %s: random nodes lead to each other more than %d deep, nothing is opened",
            name().c_str(), kMaximumNesting);
        return nullptr;
    }
    // Both bounds can be drawn: three connected outputs give 0 to 2. The early return for an empty
    // list keeps the subtraction from wrapping around.
    const std::size_t chosen = engine::RandomHelper::random_int<std::size_t>(0, connected.size() - 1);
    VxModel* target = connected[chosen]->connections().front()->model();
    if (!target) {
        return nullptr;
    }
    ++s_nesting;
    std::shared_ptr<VxModel> opened;
    try {
        opened = VxPlayerHooks::instance().openModel(target->sharedFromThis());
    } catch (...) {
        // The count must drop on a throw too, or each failed opening would use up one level for
        // good.
        --s_nesting;
        throw;
    }
    --s_nesting;
    return opened;
}

std::shared_ptr<VxModel> createVxModelRandomNode()
{
    return adoptModel(new VxModelRandomNode("Random"));
}
