/*
 * Holds the one set of options that the render passes share, created on first use with the
 * defaults; callers get a reference, so a change shows at the next read.
 */
#include "scene3d/rendering/VxRenderOptions.h"

VxRenderOptions VxRenderOptions::plain()
{
    VxRenderOptions options;
    options.depthOnlyCasters = false;
    options.receiversOutOfShadowMap = false;
    options.viewCulling = false;
    options.litVariants = false;
    options.frontToBack = false;
    options.lightCountVariants = false;
    options.groundShadowsFollowScene = false;
    options.stateCache = false;
    options.instancing = false;
    options.lightsOnce = false;
    return options;
}

VxRenderOptions& VxRenderOptions::current()
{
    static VxRenderOptions options;
    return options;
}
