#pragma once

#include "support/MeshPackWriter.h"

#include <memory>

class VxModelSkeleton;

namespace testsupport {

// The quad of quadPack with its bottom vertices on bone "root" and its top ones on bone "tip" (one
// unit above the root when bound).
MeshPack twoBoneQuad();

// A skeleton "root" at the origin with its child "tip" three units up. Clears the model store and
// installs the standard keys it needs.
std::shared_ptr<VxModelSkeleton> raisedSkeleton();

} // namespace testsupport
