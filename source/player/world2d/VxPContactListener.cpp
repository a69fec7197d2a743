/*
 * Turns each contact report into two mirrored calls, so that either object gets the other one as
 * its partner. A pair goes through only when both fixtures resolve to a VxPObjectAsset; otherwise
 * neither side is told.
 */
#include "player/world2d/VxPContactListener.h"

#include "player/world2d/VxPObjectAsset.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

VxPObjectAsset* VxPContactListener::objectOf(b2Fixture* fixture)
{
    if (!fixture)
        return nullptr;
    // The user data is a plain integer, so it must have been stored from a VxPObject pointer: this
    // cast checks and adjusts nothing. The dynamic_cast then gives null for zero and for world
    // objects of other classes.
    auto* object = reinterpret_cast<VxPObject*>(fixture->GetUserData().pointer);
    return dynamic_cast<VxPObjectAsset*>(object);
}

void VxPContactListener::BeginContact(b2Contact* contact)
{
    VxPObjectAsset* a = objectOf(contact->GetFixtureA());
    VxPObjectAsset* b = objectOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    a->beginContact(b, contact, 1);
    b->beginContact(a, contact, 1);
}

void VxPContactListener::EndContact(b2Contact* contact)
{
    VxPObjectAsset* a = objectOf(contact->GetFixtureA());
    VxPObjectAsset* b = objectOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    // An object that is destroying its body hears nothing of it; the other
    // one still learns that the contact ended.
    if (!a->isReleasingBody())
        a->endContact(b, contact);
    if (!b->isReleasingBody())
        b->endContact(a, contact);
}

void VxPContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    VxPObjectAsset* a = objectOf(contact->GetFixtureA());
    VxPObjectAsset* b = objectOf(contact->GetFixtureB());
    if (!a || !b)
        return;
    a->preSolve(b, contact, oldManifold);
    b->preSolve(a, contact, oldManifold);
}
