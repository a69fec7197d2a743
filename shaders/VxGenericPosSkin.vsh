// Lit and unlit skinned surfaces: each vertex moved by up to four bones of the
// matrix palette, then as VxGenericPos.vsh.
#pragma include VxVertexOutputs.inc

in vec4 a_blendWeight;
in vec4 a_blendIndex;
uniform mat4 u_matrixPalette[60];

void main()
{
    mat4 skin = a_blendWeight.x * u_matrixPalette[int(a_blendIndex.x)] +
                a_blendWeight.y * u_matrixPalette[int(a_blendIndex.y)] +
                a_blendWeight.z * u_matrixPalette[int(a_blendIndex.z)] +
                a_blendWeight.w * u_matrixPalette[int(a_blendIndex.w)];
    vxEmit(skin * vec4(a_position.xyz, 1.0), mat3(skin) * a_normal);
}
