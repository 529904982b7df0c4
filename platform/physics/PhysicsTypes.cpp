/*
 * Makes the physics classes known to the registry the caller supplies, each under its C++ class
 * name without the namespace. The types that can be created also get catalogue text for people to
 * read.
 */
#include "tovra/platform/physics/PhysicsTypes.h"

#include "tovra/platform/physics/BoxCollider.h"
#include "tovra/platform/physics/CapsuleCollider.h"
#include "tovra/platform/physics/Collider.h"
#include "tovra/platform/physics/PhysicsMaterial.h"
#include "tovra/platform/physics/Rigidbody.h"
#include "tovra/platform/physics/SphereCollider.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace physics {

void RegisterPhysicsTypes(scenefile::TypeRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Catalogue({"Rigidbody",
                    "Physics",
                    "A simulated body moved by forces and contacts",
                    {"physics", "body"},
                    {}});
    // Collider has pure virtual methods, so no object of it can be made; it gets a description but
    // no catalogue entry.
    registry.RegisterBase<Collider>("Collider").Description("Any collider.");
    // Scene files name types by this first string, so changing it would leave existing scenes
    // naming an unknown type. The spaced title in the catalogue is separate from it.
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Catalogue({"Capsule Collider",
                    "Physics",
                    "A capsule standing along the object's y axis",
                    {"physics", "collider", "capsule"},
                    {}});
    registry.Register<BoxCollider>("BoxCollider")
        .Catalogue({"Box Collider",
                    "Physics",
                    "A box along the object's axes",
                    {"physics", "collider", "box"},
                    {}});
    registry.Register<SphereCollider>("SphereCollider")
        .Catalogue({"Sphere Collider",
                    "Physics",
                    "A sphere around a centre",
                    {"physics", "collider", "sphere"},
                    {}});
    // Neither a body nor a collider: a settings record, registered so that a scene can own one as
    // an object of its own.
    registry.Register<PhysicsMaterial>("PhysicsMaterial")
        .Catalogue({"Physics Material",
                    "Physics",
                    "Friction and bounciness of a surface",
                    {"physics", "friction", "bounce"},
                    {}});
}

}  // namespace physics
