#pragma once

// The behaviour kinds of the 3D world (behaviours/world3d/), made known to the
// component factory, which names none of them.
class VxWorld3DKinds {
public:
    // Gives the factory the kind of each of their component model classes.
    static void registerAll();
};
