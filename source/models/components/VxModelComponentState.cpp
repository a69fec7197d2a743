/*
 * Keeps a list of input and output port pairs in step with the attributes of the model. Pairs come
 * from addState, which loading also uses, or from single ports that are attached and matched up by
 * role. Both ways meet in attributeChanged, so addState lists its pair before attaching the ports.
 * The list holds plain pointers, and a detached port must therefore leave it.
 */
#include "models/components/VxModelComponentState.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"

#include <algorithm>

VX_DEFINE_MODEL_CLASS(VxModelComponentState, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentState()
{
    return adoptModel(new VxModelComponentState("State"));
}

// While the base is being copied, virtual calls do not reach this class, so no attach event can
// fill the list and it is rebuilt here in the source's order.
VxModelComponentState::VxModelComponentState(const VxModelComponentState& source) : VxModelComponent(source)
{
    for (const StatePorts& state : source.m_states) {
        if (!state.input || !state.output) {
            continue;
        }
        StatePorts copied{boundAttribute<VxAttributeBool>(*this, state.input->name()),
                          boundAttribute<VxAttributeBool>(*this, state.output->name())};
        if (copied.input && copied.output) {
            m_states.push_back(copied);
        }
    }
}

VxModelComponentState::StatePorts VxModelComponentState::addState(const std::string& name)
{
    // The number comes from the count of pairs. On an empty list "Idle" gives the ports "Idle" and
    // "O1"; an empty name after that gives "State2" and "O2".
    const std::string number = std::to_string(m_states.size() + 1);
    const std::string inputName = name.empty() ? "State" + number : name;
    const std::string outputName = "O" + number;
    // Checked before anything is made: a taken output name would otherwise
    // fail half-way through.
    if (inputName == outputName || hasAttribute(inputName) || hasAttribute(outputName)) {
        return StatePorts();
    }
    // Made without a parent, so that the port has its role before it joins the model.
    auto input = std::make_unique<VxAttributeBool>(inputName, nullptr);
    input->setConnectionType(kConnectionInput, true);
    auto output = std::make_unique<VxAttributeBool>(outputName, nullptr);
    output->setConnectionType(kConnectionOutput, true);
    const StatePorts state{input.get(), output.get()};
    // Were the pair not listed yet, attaching the input could fill an older pair that lacks one.
    m_states.push_back(state);
    // Each joins the list already paired: its attach event changes nothing.
    addAttribute(input.release());
    addAttribute(output.release());
    return state;
}

void VxModelComponentState::collectKeys()
{
    VxModelComponent::collectKeys();
    addCollectedKeyName("states");
}

void VxModelComponentState::packAttributes(VxPackContext& context)
{
    VxModelComponent::packAttributes(context);
    std::vector<std::string> names;
    for (const StatePorts& state : m_states) {
        if (state.input && state.output) {
            names.push_back(state.input->name());
        }
    }
    // Only input names go into this list; loading makes the output names anew from the position.
    context.put("states", names);
}

void VxModelComponentState::unpackAttributes(const VxPackContext& context)
{
    VxModelComponent::unpackAttributes(context);
    if (const msgpack::object* stored = context.find("states")) {
        // Order matters, as each pair added raises the number of the next. A name the model
        // already has is passed over, because addState then adds nothing.
        for (const std::string& name : unpackStringVector(*stored)) {
            addState(name);
        }
    }
}

void VxModelComponentState::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind)
{
    VxModelComponent::attributeChanged(attribute, kind);
    if (kind == kAttached) {
        portAttached(attribute);
    } else if (kind == kDetached) {
        portDetached(attribute);
    }
}

void VxModelComponentState::portAttached(VxBaseAttribute* attribute)
{
    const VxAttributeConnectionType role = attribute->connectionType();
    // Ports without a role and attributes of another class are not states; the cast below relies
    // on this check.
    if (role == kConnectionNone || attribute->typeHash() != VxAttributeBool::staticTypeHash()) {
        return;
    }
    auto* port = static_cast<VxAttributeBool*>(attribute);
    if (std::any_of(m_states.begin(), m_states.end(),
                    [port](const StatePorts& state) { return state.input == port || state.output == port; })) {
        return;
    }
    const int index = attributeIndex(port);
    std::size_t position = 0;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        // A reference to the list's own pointer, so that assigning to it completes the pair in
        // place. A role other than input counts as output.
        VxAttributeBool*& half = role == kConnectionInput ? m_states[i].input : m_states[i].output;
        if (!half) {
            half = port;
            return;
        }
        // Full pairs are compared by the place of their port in the model. With inputs at 2 and 6,
        // a new one at 4 gets position 1, between them.
        if (attributeIndex(half) < index) {
            position = i + 1;
        }
    }
    StatePorts state;
    (role == kConnectionInput ? state.input : state.output) = port;
    m_states.insert(m_states.begin() + static_cast<std::ptrdiff_t>(position), state);
}

// Losing one port removes the whole pair. The other port is not detached here, but it no longer
// counts as a state.
void VxModelComponentState::portDetached(VxBaseAttribute* attribute)
{
    auto found = std::find_if(m_states.begin(), m_states.end(), [attribute](const StatePorts& state) {
        return state.input == attribute || state.output == attribute;
    });
    if (found != m_states.end()) {
        m_states.erase(found);
    }
}
