/*
 * Sums the attribute sizes for the stride and looks attributes up by slot; with no attributes the
 * stride is 0.
 */
#include "engine/3d/MeshData.h"

namespace engine {

int MeshData::getPerVertexSize() const
{
    int size = 0;
    for (const MeshVertexAttrib& attrib : attribs) {
        size += attrib.attribSizeBytes;
    }
    return size;
}

bool MeshData::hasVertexAttrib(int attrib) const
{
    for (const MeshVertexAttrib& a : attribs) {
        if (a.vertexAttrib == attrib) {
            return true;
        }
    }
    return false;
}

} // namespace engine
