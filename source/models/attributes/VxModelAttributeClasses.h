#pragma once

// The typed model references: attributes whose value is a model of one
// class. Core's attribute factory and model store know none of them until
// registerAll() has run (VxModelClasses::registerAll runs it).
class VxModelAttributeClasses {
public:
    // Registers the references a model file may declare with the attribute
    // factory, the ones whose models the store follows, and the general
    // settings' icon. Running it again changes nothing.
    static void registerAll();
};
