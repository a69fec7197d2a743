#pragma once

// The behaviour kinds of action (behaviours/action/), made known to the
// component factory, which names none of them.
class VxActionKinds {
public:
    // Gives the factory the kind of each of their component model classes.
    static void registerAll();
};
