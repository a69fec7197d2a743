#pragma once

#include "core/attributes/VxBaseAttributeFundamental.h"

// A flag setting (range false to true), stored as a MessagePack Boolean.
class VxAttributeBool : public VxBaseAttributeFundamental<bool> {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeBool(const std::string& name, VxModel* model);

protected:
    VxAttributeBool(const std::string& name, VxModel* model, const VxAttributeBool& source);
};
