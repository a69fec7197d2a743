#pragma once

#include "core/VxModel.h"

#include <string>

class VxAttributeBool;
class VxAttributeString;

// The attributes of a 3D mesh file, in their order: "Extension" ("obj"),
// "Has Skin", "Mesh Hash" and "Skin Hash".
class VxBaseModelMesh : public VxModel {
public:
    explicit VxBaseModelMesh(const std::string& name);
    VxBaseModelMesh(const VxBaseModelMesh& source);

    // data/meshes/VxModelMesh_ID<id>.<extension>, always under "data". The
    // player's own mesh packs keep "pack_mesh"; any other extension must be
    // short and alphanumeric, else "obj".
    virtual std::string filePath() const;

    // The "Extension" text as stored (the path uses it only when it is a
    // short alphanumeric extension, else "obj").
    std::string extension() const;
    // The "Has Skin" flag.
    bool hasSkin() const;

protected:
    VxAttributeString* m_extension = nullptr;
    VxAttributeBool* m_hasSkin = nullptr;
    VxAttributeString* m_meshHash = nullptr;
    VxAttributeString* m_skinHash = nullptr;
};
