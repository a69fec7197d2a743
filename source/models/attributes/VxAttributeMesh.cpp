/*
 * Instantiates the mesh reference template, declared extern in the header, and defines its
 * identity.
 */
#include "models/attributes/VxAttributeMesh.h"

template class VxBaseAttributeModel<VxModelMesh>;

VX_DEFINE_ATTRIBUTE_IDENTITY(VxAttributeMesh, "VxAttributeMesh")
