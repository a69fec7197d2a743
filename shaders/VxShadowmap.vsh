// Depth only, for a shadow map: the light's view-projection is the projection.
// The position is computed in the same steps as the surfaces' own vertex
// shaders (node to world, then projected), so that a surface drawn with
// either writes the same depth.
in vec4 a_position;

uniform mat4 CC_PMatrix;
#ifdef VX_INSTANCED
// One draw of many casters: each one's transform comes per instance.
in mat4 a_instanceModelView;
#define CC_MVMatrix a_instanceModelView
#else
uniform mat4 CC_MVMatrix;
#endif

void main()
{
    vec4 world = CC_MVMatrix * vec4(a_position.xyz, 1.0);
    gl_Position = CC_PMatrix * world;
}
