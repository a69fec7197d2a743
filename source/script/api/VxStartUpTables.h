#pragma once

// The tables through which the lower layers make what lives above them: the
// model store's class factory and the attribute factory (the model classes
// and their typed attributes), the component factory (the behaviour kinds)
// and the script host (its classes and the natives' script twins). Each
// layer fills its own; registerAll() has all of them filled, and is what the
// program runs when it starts, as do the tools and the test programs.
class VxStartUpTables {
public:
    // Fills every table; running it again changes nothing.
    static void registerAll();
};
