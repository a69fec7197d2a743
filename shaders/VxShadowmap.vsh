// Depth only, for a shadow map: the light's view-projection is the projection.
in vec4 a_position;

uniform mat4 CC_PMatrix;
uniform mat4 CC_MVMatrix;

void main()
{
    gl_Position = CC_PMatrix * CC_MVMatrix * vec4(a_position.xyz, 1.0);
}
