#pragma once

class VxDiscreteDynamicsWorld;

// Reports the contacts of the world's last step, after the step:
//   1. sensors: for every ghost object of a collision component, in the
//      world's order, and every pair of its own pair cache: each contact
//      manifold of the pair with a penetrating point (distance below 0)
//      reports the other object's owner to the component's onOverlap, at
//      most once per manifold;
//   2. bodies: for every manifold of the dispatcher between two objects
//      that are not ghosts, each side's physics component gets onContact
//      with the other side's owner and a copy of the manifold's points.
// The reports are collected first and then delivered in that order, while
// the entities and nodes they name are held; a report whose receiver left
// the world in the meantime (a "Collide" handler turned physics off,
// disabled a sensor, lost its shape) is dropped.
void dispatchContacts(VxDiscreteDynamicsWorld& world);
