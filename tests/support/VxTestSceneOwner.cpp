/*
 * Builds a scene's components once the base and paused flag are initialised.
 */
#include "support/VxTestSceneOwner.h"

#include "models/screens/VxModelScene.h"

VxTestSceneOwner::VxTestSceneOwner(std::shared_ptr<VxModelScene> scene) : VxCompound(std::move(scene), Deferred{})
{
    buildComponents();
}
