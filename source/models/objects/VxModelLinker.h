#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelLinker.h"

#include <memory>
#include <string>
#include <vector>

// A joint between two 2D objects with a motor, which the 2D world turns into
// a physics joint.
class VxModelLinker : public VxBaseModelLinker {
    VX_DECLARE_MODEL_IDENTITY(VxModelLinker)

public:
    explicit VxModelLinker(const std::string& name) : VxBaseModelLinker(name) {}

    // The linkers that refer to the object; with recursive set, every linker
    // of the group of objects that linkers join to it, however long the
    // chain. Each linker once; the order is not meaningful.
    static std::vector<std::shared_ptr<VxModelLinker>> linkersOf(const std::shared_ptr<VxModel>& object,
                                                                 bool recursive);
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelLinker();
