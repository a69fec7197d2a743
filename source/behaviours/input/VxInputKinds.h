#pragma once

// The behaviour kinds of input (behaviours/input/), made known to the
// component factory, which names none of them.
class VxInputKinds {
public:
    // Gives the factory the kind of each of their component model classes.
    static void registerAll();
};
