#pragma once

#include <string>

class VxBaseAttribute;

// What a value of an attribute that refers to another model is written as,
// in words: "a reference by id to another model (in \"references\"): " and
// what it takes, "a VxModelMesh", "a VxModelAsset or a model of its kind"
// (where other classes a description may name are below it in the kind
// tree), or "a model of VxModelEntity's kind" (where only those are); empty
// for an attribute that refers to no model.
std::string referenceKind(const VxBaseAttribute& attribute);
