/*
 * Builds techniques and copies them for another material. A copy gets its own clones of the
 * passes, added through addPass, which takes one reference per pass and points the pass back at
 * its technique; the destructor gives those references back.
 */
#include "engine/renderer/Technique.h"

#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"

namespace engine {

Technique* Technique::create(Material* material)
{
    auto* technique = new Technique();
    technique->_parent = material;
    technique->autorelease();
    return technique;
}

Technique* Technique::clone(Material* material) const
{
    // The copy is autoreleased, so a caller that keeps it must retain it.
    Technique* copy = create(material);
    copy->_name = _name;
    copy->copySwitchesFrom(*this);
    for (const Pass* pass : _passes) {
        copy->addPass(pass->clone(copy));
    }
    return copy;
}

Technique::~Technique()
{
    for (Pass* pass : _passes) {
        pass->release();
    }
}

Material* Technique::getMaterial() const
{
    return static_cast<Material*>(_parent);
}

void Technique::addPass(Pass* pass)
{
    if (pass == nullptr) {
        return;
    }
    pass->retain();
    pass->_parent = this;
    _passes.push_back(pass);
}

} // namespace engine
