#pragma once

#include <stdexcept>

// Thrown out of a long read of the loading (a package entry being inflated,
// a large record being walked, the key table) once the loading is asked to
// stop: the read ends there, and the loading with it, without a failure to
// report.
class VxLoadingStopped : public std::runtime_error {
public:
    VxLoadingStopped() : std::runtime_error("reading stopped") {}
};
