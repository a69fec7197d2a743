#pragma once

#include <box2d/b2_world_callbacks.h>

class b2Contact;
class b2Fixture;
class VxPObjectAsset;
struct b2Manifold;

// The one bridge from a 2D world's physics contacts to its world objects:
// hands every beginning contact, ending contact and pre-solve of a touching
// contact to both objects whose fixtures meet, fixture A's object first. A
// fixture carries its world object as user data; a contact with a fixture
// without one is ignored. Runs inside the physics step, so the handlers only
// record what happened.
class VxPContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // The asset object a fixture carries, or null.
    static VxPObjectAsset* objectOf(b2Fixture* fixture);
};
