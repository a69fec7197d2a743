#pragma once

#include "core/attributes/VxAttributeString.h"

// A text holding the selected item of a choice ("Ground Type", "Position
// Type"); it keeps no list of choices and is stored like any text.
class VxAttributeStringList : public VxAttributeString {
    VX_DECLARE_ATTRIBUTE_IDENTITY()

public:
    VxAttributeStringList(const std::string& name, VxModel* model);

protected:
    VxAttributeStringList(const std::string& name, VxModel* model, const VxAttributeStringList& source);
};
