#pragma once

// The behaviour kinds of the 2D world (behaviours/world2d/), made known to the
// component factory, which names none of them.
class VxWorld2DKinds {
public:
    // Gives the factory the kind of each of their component model classes.
    static void registerAll();
};
