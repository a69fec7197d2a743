// The ground: a quad of corners (±1, 0, ±1) spread over ±size local units,
// or, when size is (0, 0), over the part of the plane the camera sees
// (borderCorners: smallest x, largest x, smallest z, largest z). The texture
// follows the local position (half a repeat per local unit from the centre).
#pragma include VxVertexOutputs.inc

uniform vec2 size;
uniform vec4 borderCorners;

void main()
{
    vec3 local;
    if (size.x == 0.0 && size.y == 0.0) {
        local = vec3(mix(borderCorners.x, borderCorners.y, a_position.x * 0.5 + 0.5), 0.0,
                     mix(borderCorners.z, borderCorners.w, a_position.z * 0.5 + 0.5));
    } else {
        local = vec3(a_position.x * size.x, 0.0, a_position.z * size.y);
    }
    vxEmit(vec4(local, 1.0), a_normal);
    v_texCoord = vec2(local.x, -local.z) * 0.5 + 0.5;
}
