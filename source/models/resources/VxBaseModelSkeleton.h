#pragma once

#include "core/VxModel.h"

#include <string>

// The generated base of the skeleton model: it declares no attributes.
class VxBaseModelSkeleton : public VxModel {
public:
    explicit VxBaseModelSkeleton(const std::string& name) : VxModel(name) {}
    VxBaseModelSkeleton(const VxBaseModelSkeleton& source) : VxModel(source) {}
};
