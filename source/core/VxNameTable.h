#pragma once

#include <string>

// Names kept once for the whole program. Every model repeats the names of
// its class's attributes: kept here, an attribute holds only the address of
// its name, and two attributes of the same name hold the same address. A
// kept name is never freed, so the reference intern hands out stays valid
// until the program ends. Safe to call from any thread.
class VxNameTable {
public:
    // The kept name equal to the text; the same reference for equal texts.
    static const std::string& intern(const std::string& text);
};
