/*
 * Builds materials, copies them and picks the technique they draw with. Every technique enters
 * through addTechnique, which retains it, points its parent at this material and puts the first
 * one in use. The destructor gives those retains back, while the pointer to the technique in use
 * holds no retain of its own and relies on the list.
 */
#include "engine/renderer/Material.h"

#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"

namespace engine {

Material* Material::createWithGLStateProgram(GLProgramState* programState)
{
    if (programState == nullptr) {
        return nullptr;
    }
    auto* material = new Material();
    Technique* technique = Technique::create(material);
    technique->addPass(Pass::createWithGLProgramState(technique, programState));
    material->addTechnique(technique);
    material->autorelease();
    return material;
}

Material* Material::clone() const
{
    auto* copy = new Material();
    copy->_name = _name;
    copy->copySwitchesFrom(*this);
    for (const Technique* technique : _techniques) {
        Technique* techniqueCopy = technique->clone(copy);
        copy->addTechnique(techniqueCopy);
        // addTechnique has already put the first copy in use, so this moves the choice to the
        // counterpart of the original's.
        if (technique == _currentTechnique) {
            copy->_currentTechnique = techniqueCopy;
        }
    }
    copy->autorelease();
    return copy;
}

Material::~Material()
{
    for (Technique* technique : _techniques) {
        technique->release();
    }
}

void Material::addTechnique(Technique* technique)
{
    if (technique == nullptr) {
        return;
    }
    technique->retain();
    technique->_parent = this;
    _techniques.push_back(technique);
    if (_currentTechnique == nullptr) {
        _currentTechnique = technique;
    }
}

Technique* Material::getTechniqueByName(const std::string& name) const
{
    // Among techniques of the same name the earliest added wins.
    for (Technique* technique : _techniques) {
        if (technique->getName() == name) {
            return technique;
        }
    }
    return nullptr;
}

void Material::setTechnique(const std::string& name)
{
    if (Technique* technique = getTechniqueByName(name)) {
        _currentTechnique = technique;
    }
}

} // namespace engine
