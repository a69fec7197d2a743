// Shadeless surfaces: the surface colour as it is, darkened in shadow; no
// lights and no fog (the unlit material gets no fog distances).
#pragma include VxSurface.inc
#pragma include VxShadow.inc

void main()
{
    vec4 surface = vxSurfaceColor();
    vxWrite(vec4(surface.rgb * vxSunShadow(vxShadowedFraction()), surface.a));
}
