#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>
#include <vector>

class VxAttributeBool;

// A switch between states of an entity. Each state is a pair of flag ports
// of this model: an input that selects it and an output that tells whether
// it is the selected one. The model file lists the states by the names of
// their inputs under "states"; loading adds the pairs behind "Name" and
// "Self". The list then follows the ports attached to or detached from the
// model.
class VxModelComponentState : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentState)

public:
    // One state. A pair made by attaching a single port lacks its other half
    // (null) until a matching port arrives.
    struct StatePorts {
        VxAttributeBool* input = nullptr;
        VxAttributeBool* output = nullptr;
    };

    explicit VxModelComponentState(const std::string& name) : VxModelComponent(name) {}
    // The copy's pairs are made of its own ports of the same names; a pair
    // lacking a half is left out.
    VxModelComponentState(const VxModelComponentState& source);

    const std::vector<StatePorts>& states() const { return m_states; }

    // Adds the state n = (number of pairs + 1): the input named name ("State"
    // + n when empty) and the output "O" + n, both at the end of the list.
    // When either name is taken (or both are one name) nothing is added and
    // the pair returned is empty.
    StatePorts addState(const std::string& name);

    // The model's keys and "states".
    void collectKeys() override;
    // The model's record, then "states": the input names of the complete
    // pairs in their order.
    void packAttributes(VxPackContext& context) override;
    // Reads every attribute the model has, then adds a state per name of
    // "states" (a list of texts; anything else throws msgpack::type_error).
    void unpackAttributes(const VxPackContext& context) override;
    // After the model's own handling: an attached flag port joins the list,
    // a detached attribute takes its pair out.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind) override;

private:
    void portAttached(VxBaseAttribute* attribute);
    void portDetached(VxBaseAttribute* attribute);

    std::vector<StatePorts> m_states;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentState();
