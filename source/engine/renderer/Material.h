#pragma once

#include "engine/renderer/RenderState.h"

#include <string>
#include <vector>

namespace engine {

class GLProgramState;
class Technique;

// How a mesh is drawn: techniques of passes (program states with their switches), one technique
// in use. The material's own state block gives the switches its techniques and passes leave unset.
class Material : public RenderState {
public:
    // A material of one technique of one pass drawing with the state, autoreleased; null without a state.
    static Material* createWithGLStateProgram(GLProgramState* programState);

    ~Material() override;

    // A copy of the material drawing the same way but changed on its own: the techniques and their
    // passes copied with their switches, each pass with a copy of its program state (`GLProgramState::
    // clone`), the same technique in use; autoreleased.
    Material* clone() const;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // Appends the technique (retained); the first one added is in use until another is chosen.
    void addTechnique(Technique* technique);
    const std::vector<Technique*>& getTechniques() const { return _techniques; }
    Technique* getTechniqueByIndex(size_t index) const
    {
        return index < _techniques.size() ? _techniques[index] : nullptr;
    }
    Technique* getTechniqueByName(const std::string& name) const;
    // The technique in use (null without techniques).
    Technique* getTechnique() const { return _currentTechnique; }
    // Uses the technique of that name; an unknown name changes nothing.
    void setTechnique(const std::string& name);

private:
    Material() = default;

    std::string _name;
    std::vector<Technique*> _techniques; // retained
    Technique* _currentTechnique = nullptr;
};

} // namespace engine
