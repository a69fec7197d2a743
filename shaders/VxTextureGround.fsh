// The ground: lit like any surface.
#pragma include VxTextureShadow.fsh
