#pragma once

// The tables through which the lower layers make what lives above them: the
// model store's class factory and the attribute factory (the model classes
// and their typed attributes), the component factory (the behaviour kinds)
// and the script host (its classes and the natives' script twins). Each
// layer fills its own; registerAll() has all of them filled.
//
// Its source is built on its own (the CMake object library
// vxplayer_startup), which the player, the tools and the test programs link
// whole: its objects cannot be left out as unused, and they fill the tables
// while the program starts, before its entry runs, so the program entry
// names none of them.
class VxStartUpTables {
public:
    // Fills every table; running it again changes nothing.
    static void registerAll();
};
