#pragma once

#include <string>
#include <vector>

// The attributes every entity model has after "Name", in their order.
inline const std::vector<std::string>& entityAttributeNames()
{
    static const std::vector<std::string> names = {"Position", "Rotation", "Scale",  "Hidden",
                                                   "Locked",   "Duration", "Looped", "Global Z"};
    return names;
}

// Those names followed by the names given (key tables of entity tests).
inline std::vector<std::string> withEntityAttributeNames(std::vector<std::string> names)
{
    names.insert(names.end(), entityAttributeNames().begin(), entityAttributeNames().end());
    return names;
}
