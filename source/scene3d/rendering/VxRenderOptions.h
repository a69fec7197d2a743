#pragma once

// The shortcuts the 3D scene's render passes take past work that no visible
// pixel needs. Each one keeps the frame as it is (tests draw frames with and
// without them and compare); all are on by default. `plain` turns them all
// off, for measuring what each saves and for drawing the reference frames.
struct VxRenderOptions {
    // The shadow map draws an opaque caster whose fragments cannot discard
    // (no alpha test) with the depth-only material instead of its own.
    bool depthOnlyCasters = true;
    // Surfaces that only receive shadows (the ground's plane) stay out of the
    // shadow map.
    bool receiversOutOfShadowMap = true;
    // A pass does not queue a mesh whose box lies wholly outside its view
    // volume (the main camera's, or the sun's shadow camera's).
    bool viewCulling = true;
    // Lit surfaces draw with a program compiled for what they use (the
    // kinds of light of the draw, a texture or none).
    bool litVariants = true;
    // A pass's opaque meshes without blending are drawn nearest first.
    bool frontToBack = true;
    // Lit surfaces' programs are also compiled for the number of lights a
    // draw has, so that the fragments' light loop has a fixed length.
    bool lightCountVariants = true;
    // While the scene's shadows are off (the shadow map cleared), the
    // ground's fragments do not read the map.
    bool groundShadowsFollowScene = true;
    // OpenGL state (program, uniform values, textures, switches) is sent only where it differs from
    // what the draw before left (engine::GLStateCache).
    bool stateCache = true;
    // A pass's opaque meshes that differ only in transform and colour (and the
    // casters drawn depth only) are drawn in one instanced draw per run of them
    // in the drawing order.
    bool instancing = true;
    // A pass lists the scene's lights once (not for every sprite), picks them
    // once per light mask when no light's distance counts, and a sprite
    // uploads its lights only when they, or its materials' values, changed.
    bool lightsOnce = true;

    // Every shortcut off.
    static VxRenderOptions plain();
    // The options the passes follow now (main thread).
    static VxRenderOptions& current();
};
