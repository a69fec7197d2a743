#pragma once

#include "bindings/VxJsTwinClassOf.h"

#include <js/TypeDecls.h>

#include <vector>

class VxComponentScript;
struct JSClass;

// The script class "ComponentScript": the twin of a script component. Its
// constructor (`new ComponentScript()` in the wrapper around every component
// script) makes the native VxComponentScript, which adopts the new object as
// its twin.
class VxJsComponentScript : public VxJsTwinClassOf<VxComponentScript> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);

    // Collects the components that the constructor makes while it lives, so
    // that the ones a component script made but did not return can be freed.
    // Collectors nest; the innermost one collects.
    class Collector {
    public:
        Collector();
        ~Collector();
        Collector(const Collector&) = delete;
        Collector& operator=(const Collector&) = delete;

        void add(VxComponentScript* component) { made_.push_back(component); }
        // Frees every collected component but the candidate; returns the
        // candidate when it was collected, else null.
        VxComponentScript* keepOnly(VxComponentScript* candidate);

    private:
        std::vector<VxComponentScript*> made_;
        Collector* outer_;
    };
};
