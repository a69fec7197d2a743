/*
 * Checks the box Bundle3D computes around indexed vertices, including strides and indices that do
 * not fit, and the vertex size MeshData adds up from its attributes.
 */
#include "engine/3d/Bundle3D.h"
#include "engine/3d/MeshData.h"
#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Bundle3DTest, TheBoxCoversTheVerticesTheIndicesUseOnly)
{
    // Position, normal, texture coordinate: 8 floats, 32 bytes a vertex.
    const std::vector<float> vertices = {
        -1,  2,   3,   0, 0, 1, 0, 0, //
        4,   -5,  6,   0, 0, 1, 1, 0, //
        100, 100, 100, 0, 0, 1, 1, 1, // not used
        0,   0,   -7,  0, 0, 1, 0, 1,
    };
    // Vertex 2 is not indexed, so its 100s stay out, and the repeated index 0 changes nothing.
    const AABB box = Bundle3D::calculateAABB(vertices, 32, {0, 1, 3, 0});
    EXPECT_TRUE(nearVec3(box._min, Vec3(-1, -5, -7)));
    EXPECT_TRUE(nearVec3(box._max, Vec3(4, 2, 6)));
    // Indices past the vertices are skipped; none left gives an empty box.
    EXPECT_TRUE(nearVec3(Bundle3D::calculateAABB(vertices, 32, {1, 40})._max, Vec3(4, -5, 6)));
    EXPECT_TRUE(Bundle3D::calculateAABB(vertices, 32, {9}).isEmpty());
    // A stride of 8 bytes cannot hold a position of three floats, 12 bytes, so the box stays
    // empty.
    EXPECT_TRUE(Bundle3D::calculateAABB(vertices, 8, {0}).isEmpty());
}

TEST(Bundle3DTest, AVertexIsAsWideAsItsAttributes)
{
    MeshData mesh;
    // Three attributes of 3, 3 and 2 floats make 8 floats, or 32 bytes.
    for (int size : {3, 3, 2}) {
        MeshVertexAttrib attrib;
        attrib.size = size;
        attrib.attribSizeBytes = size * 4;
        attrib.vertexAttrib = static_cast<int>(mesh.attribs.size());
        mesh.attribs.push_back(attrib);
    }
    EXPECT_EQ(mesh.getPerVertexSize(), 32);
    EXPECT_TRUE(mesh.hasVertexAttrib(2));
    EXPECT_FALSE(mesh.hasVertexAttrib(7));
}
