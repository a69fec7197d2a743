#pragma once

// The script classes of the script interface, made known to the script host
// below it (VxScriptClassTable): the classes it declares when it starts, in
// their order, the class of each native kind and what the host and the
// natives ask of the interface's classes; and the script component's kind to
// the component factory.
class VxScriptClasses {
public:
    // Fills the host's table; running it again changes nothing.
    static void registerAll();
};
