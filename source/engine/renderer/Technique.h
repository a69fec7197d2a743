#pragma once

#include "engine/renderer/RenderState.h"

#include <string>
#include <vector>

namespace engine {

class Material;
class Pass;

// A way of drawing with a material: its passes, drawn one after the other.
class Technique : public RenderState {
public:
    // An empty technique of the material, autoreleased.
    static Technique* create(Material* material);

    ~Technique() override;

    // A copy for the material: the name, the switches and a copy of each pass (`Pass::clone`),
    // autoreleased.
    Technique* clone(Material* material) const;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Material* getMaterial() const;

    // Appends the pass (retained; it now takes unset switches from this technique).
    void addPass(Pass* pass);
    const std::vector<Pass*>& getPasses() const { return _passes; }
    size_t getPassCount() const { return _passes.size(); }
    // Null past the end.
    Pass* getPassByIndex(size_t index) const { return index < _passes.size() ? _passes[index] : nullptr; }

private:
    friend class Material;
    Technique() = default;

    std::string _name;
    std::vector<Pass*> _passes; // retained
};

} // namespace engine
