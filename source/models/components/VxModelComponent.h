#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxBaseModelComponent.h"

#include <string>

class VxAttributeBool;

// The base of every behaviour component model. No model file names it:
// every concrete component model derives from it.
class VxModelComponent : public VxBaseModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponent)

public:
    explicit VxModelComponent(const std::string& name) : VxBaseModelComponent(name) {}

protected:
    // How a component reads a start flag that is also an input port: on only
    // when it is true and nothing is connected to it (a wired port waits for
    // its signal).
    static bool isOnAtStart(const VxAttributeBool* port);
};
