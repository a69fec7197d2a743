#pragma once

#include "components/VxCompound.h"

#include <memory>

class VxModelScene;

// The container of a 3D scene as the scene screen holds it, for tests: built
// from a scene model, with the scene's paused flag that every emit of the
// scene's containers tests.
class VxTestSceneOwner : public VxCompound {
public:
    explicit VxTestSceneOwner(std::shared_ptr<VxModelScene> scene);
    // Tears down as the scene does: the flag first.
    ~VxTestSceneOwner() override { setTearingDown(); }

    void setPaused(bool paused) { paused_ = paused; }
    bool isScenePaused() const override { return paused_; }

private:
    bool paused_ = false;
};
