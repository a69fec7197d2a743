/*
 * Describes a mesh file through four attributes and builds its path from the model's id and the
 * stored extension. The extension is checked only when the path is built, so extension() can
 * return text that filePath() does not use.
 */
#include "models/resources/VxBaseModelMesh.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxMemberValue.h"
#include "models/resources/VxResourcePaths.h"

VxBaseModelMesh::VxBaseModelMesh(const std::string& name) : VxModel(name)
{
    m_extension = new VxAttributeString("Extension", this);
    m_extension->setValue("obj", true);
    m_hasSkin = new VxAttributeBool("Has Skin", this);
    m_meshHash = new VxAttributeString("Mesh Hash", this);
    m_skinHash = new VxAttributeString("Skin Hash", this);
}

VxBaseModelMesh::VxBaseModelMesh(const VxBaseModelMesh& source)
    : VxModel(source), m_extension(boundAttribute<VxAttributeString>(*this, "Extension")),
      m_hasSkin(boundAttribute<VxAttributeBool>(*this, "Has Skin")),
      m_meshHash(boundAttribute<VxAttributeString>(*this, "Mesh Hash")),
      m_skinHash(boundAttribute<VxAttributeString>(*this, "Skin Hash"))
{
}

std::string VxBaseModelMesh::filePath() const
{
    const std::string stored = extension();
    // The underscore in "pack_mesh" is not alphanumeric, so it is compared before the general
    // check, which would turn it into "obj". With id 12, "pack_mesh" gives
    // VxModelMesh_ID12.pack_mesh and "a/b" gives VxModelMesh_ID12.obj.
    return resourcePath("data/meshes/", "VxModelMesh_ID", id(),
                        stored == "pack_mesh" ? stored : resourceExtension(stored, "obj"));
}

std::string VxBaseModelMesh::extension() const
{
    return valueOf(m_extension);
}

bool VxBaseModelMesh::hasSkin() const
{
    return valueOf(m_hasSkin);
}
