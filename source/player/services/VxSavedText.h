#pragma once

#include <string>
#include <vector>

// Pieces of the saved progress texts ("name:values;name:values").

// The text cut at every separator; empty pieces included.
std::vector<std::string> splitAt(const std::string& text, char separator);

// One entry of a saved table: the name up to the first ":" (the whole entry
// when there is none) and the values after it, up to the next ":".
struct VxSavedEntry {
    std::string name;
    std::string values;
};
VxSavedEntry savedEntry(const std::string& piece);
