#pragma once

#include "core/VxModelCompound.h"
#include "core/VxModelIdentity.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttribute;

// The base of the nodes of the navigation graph: a compound with the input
// port "Load", through which links of screens reach the node, and the model
// the navigator opens in the node's place.
class VxModelNode : public VxModelCompound {
    VX_DECLARE_MODEL_TYPE()

public:
    explicit VxModelNode(const std::string& name);
    // The compound copy; "Load" is the copy's attribute of that name.
    VxModelNode(const VxModelNode& source);

    std::shared_ptr<VxModel> clone(bool deep, bool registerCopy) override = 0;

    // The model the navigator opens in place of the node, or empty.
    virtual std::shared_ptr<VxModel> destination() = 0;

    VxAttribute* loadAttribute() const { return m_loadAttribute; }

private:
    VxAttribute* m_loadAttribute = nullptr;
};
