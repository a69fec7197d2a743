#pragma once

// The model classes a game's files may name. The class factory of the model
// store (core) knows none of them until registerAll() has run: the program
// calls it when it starts, as do the tools and tests that make models.
class VxModelClasses {
public:
    // Registers the typed model references (VxModelAttributeClasses), then
    // every model class with the store's class factory, in the
    // order of the table (the general settings first; a name that is present
    // keeps its first creator), and tells the store's compounds which
    // children are components. Running it again changes nothing.
    static void registerAll();
};
