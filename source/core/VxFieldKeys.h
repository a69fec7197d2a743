#pragma once

#include "core/VxKeyTable.h"

// The field names that the readers of model records ask for in every record,
// each with its key id looked up once per key table.
namespace vxfield {

inline const VxKeyName id("id");
inline const VxKeyName className("Class Name");
inline const VxKeyName children("children");
inline const VxKeyName value("value");
inline const VxKeyName variableValue("variableValue");
inline const VxKeyName isEmpty("isEmpty");
inline const VxKeyName animations("animations");
inline const VxKeyName enumeration("enum");
inline const VxKeyName overridden("overridden");
inline const VxKeyName connectedModelId("connectedModelId");
inline const VxKeyName attributeName("attributeName");
inline const VxKeyName connectedModels("connectedModels");
inline const VxKeyName connectedAttributes("connectedAttributes");
inline const VxKeyName points("points");
inline const VxKeyName preset("preset");
inline const VxKeyName state("state");
inline const VxKeyName animation("animation");

} // namespace vxfield
