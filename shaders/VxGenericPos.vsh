// Lit and unlit surfaces: the vertex in world space for the fragment stage.
#pragma include VxVertexOutputs.inc

void main()
{
    vxEmit(vec4(a_position.xyz, 1.0), a_normal);
}
