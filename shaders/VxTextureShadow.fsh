// Lit surfaces: the surface colour lit by the ambient colour and the sprite's
// lights, shadowed and fogged.
#pragma include VxSurface.inc
#pragma include VxShadow.inc
#pragma include VxLights.inc
#pragma include VxFog.inc

void main()
{
    vec4 surface = vxSurfaceColor();
    vec3 lit = vxLitColor(surface.rgb, vxSunShadow(vxShadowedFraction()));
    vxWrite(vec4(vxFog(lit), surface.a));
}
