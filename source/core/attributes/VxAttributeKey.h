#pragma once

#include "core/attributes/VxAttributeInt.h"

// A key code in the data's own numbering (the general settings' input keys,
// a button's "Keyboard Key"); an integer attribute of its own class.
class VxAttributeKey : public VxAttributeInt {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeKey(const std::string& name, VxModel* model);

protected:
    VxAttributeKey(const std::string& name, VxModel* model, const VxAttributeKey& source);
};
