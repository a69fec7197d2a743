/*
 * Maps a C++ native type to its VxNativeKind at compile time. The primary template VxNativeKindOf
 * is declared but never defined; the specializations below inherit their constant from
 * VxNativeKindIs, so reading VxNativeKindOf<T>::value costs nothing at run time. The match is on
 * the exact type: a derived class, a pointer or a const-qualified type does not pick up the entry
 * of the plain class. A native type that gets a script class needs a line in this table and an
 * enumerator in VxNativeKind.
 */
#pragma once

#include "script/VxScriptClassTable.h"

// Forward declarations are enough here, because the types serve only as template arguments and
// neither their size nor their members are used. A source that calls into one of these natives has
// to include that type's own header.
class VxComponent;
class VxComponentAnimation;
class VxComponentAnimation3D;
class VxComponentCollision;
class VxComponentKeyframeAnimation;
class VxComponentLabel;
class VxComponentPhysics3D;
class VxComponentScript;
class VxComponentSubScene;
class VxComponentTrail;
class VxDiscreteDynamicsWorld;
class VxEntityAssetCc;
class VxEntityCameraCc;
class VxEntityCc;
class VxEntityLightSunCc;
class VxEntityLinkerCc;
class VxEntityPointLightCc;
class VxEntitySpotLightCc;
class VxJsAds;
class VxJsInput;
class VxJsSystem;
class VxModelAnimation;
class VxModelAsset;
class VxModelKeyframeAnimation;
class VxModelMesh;
class VxPAnimationObject;
class VxPObjectButton;
class VxPObjectImage;
class VxPObjectText;
class VxPScreenUi;
class VxScenePath;
class VxScreenScene3D;

namespace engine {
class Mat4;
class Node;
struct Quaternion;
} // namespace engine

// The native kind of each native type that a script class stands for: the
// key under which VxScriptClassTable keeps the kind's classes. A type
// without a kind has no script class (using one does not compile).
template <typename Native>
struct VxNativeKindOf;

// The shared base of the specializations: it turns an enumerator into a type with a nested
// constant, so an entry of the table is one line with an empty body.
template <VxNativeKind kind>
struct VxNativeKindIs {
    // Usable in constant expressions and as a template argument; being constexpr and static, it
    // needs no definition in a source file.
    static constexpr VxNativeKind value = kind;
};

// clang-format off
template <> struct VxNativeKindOf<VxComponent> : VxNativeKindIs<VxNativeKind::kComponent> {};
// The asset entity has a kind of its own, apart from VxEntityCc, which maps to kAnyEntity further
// down. Code has to name the type whose kind it means, since one entry does not stand in for the
// other.
template <> struct VxNativeKindOf<VxEntityAssetCc> : VxNativeKindIs<VxNativeKind::kEntity> {};
template <> struct VxNativeKindOf<VxScreenScene3D> : VxNativeKindIs<VxNativeKind::kScene> {};
template <> struct VxNativeKindOf<VxEntityCameraCc> : VxNativeKindIs<VxNativeKind::kCamera> {};
template <> struct VxNativeKindOf<VxEntityLightSunCc> : VxNativeKindIs<VxNativeKind::kSun> {};
template <> struct VxNativeKindOf<VxEntityPointLightCc> : VxNativeKindIs<VxNativeKind::kPointLight> {};
template <> struct VxNativeKindOf<VxEntitySpotLightCc> : VxNativeKindIs<VxNativeKind::kSpotLight> {};
template <> struct VxNativeKindOf<VxEntityLinkerCc> : VxNativeKindIs<VxNativeKind::kLinker> {};
template <> struct VxNativeKindOf<VxDiscreteDynamicsWorld> : VxNativeKindIs<VxNativeKind::kPhysicsWorld> {};
template <> struct VxNativeKindOf<VxPScreenUi> : VxNativeKindIs<VxNativeKind::kUi> {};
template <> struct VxNativeKindOf<VxComponentAnimation3D> : VxNativeKindIs<VxNativeKind::kModel3D> {};
template <> struct VxNativeKindOf<VxComponentPhysics3D> : VxNativeKindIs<VxNativeKind::kComponentPhysics3D> {};
template <> struct VxNativeKindOf<VxComponentLabel> : VxNativeKindIs<VxNativeKind::kComponentLabel> {};
template <> struct VxNativeKindOf<VxComponentTrail> : VxNativeKindIs<VxNativeKind::kComponentTrail> {};
template <> struct VxNativeKindOf<VxComponentCollision> : VxNativeKindIs<VxNativeKind::kComponentCollision> {};
// Similar enumerators belong to different types: kAnimationComponent is VxComponentAnimation,
// kAnimationModel is VxModelAnimation and kAnimation is VxPAnimationObject.
template <> struct VxNativeKindOf<VxComponentAnimation> : VxNativeKindIs<VxNativeKind::kAnimationComponent> {};
template <> struct VxNativeKindOf<VxComponentKeyframeAnimation> : VxNativeKindIs<VxNativeKind::kKeyframeAnimation> {};
template <> struct VxNativeKindOf<VxComponentSubScene> : VxNativeKindIs<VxNativeKind::kSubScene> {};
template <> struct VxNativeKindOf<VxModelAnimation> : VxNativeKindIs<VxNativeKind::kAnimationModel> {};
template <> struct VxNativeKindOf<VxModelAsset> : VxNativeKindIs<VxNativeKind::kAssetModel> {};
template <> struct VxNativeKindOf<VxModelMesh> : VxNativeKindIs<VxNativeKind::kMeshModel> {};
template <> struct VxNativeKindOf<VxEntityCc> : VxNativeKindIs<VxNativeKind::kAnyEntity> {};
template <> struct VxNativeKindOf<VxComponentScript> : VxNativeKindIs<VxNativeKind::kComponentScript> {};
template <> struct VxNativeKindOf<VxScenePath> : VxNativeKindIs<VxNativeKind::kScenePath> {};
template <> struct VxNativeKindOf<engine::Mat4> : VxNativeKindIs<VxNativeKind::kMat4> {};
template <> struct VxNativeKindOf<engine::Quaternion> : VxNativeKindIs<VxNativeKind::kQuaternion> {};
template <> struct VxNativeKindOf<engine::Node> : VxNativeKindIs<VxNativeKind::kNode> {};
template <> struct VxNativeKindOf<VxPObjectButton> : VxNativeKindIs<VxNativeKind::kButton> {};
template <> struct VxNativeKindOf<VxPObjectImage> : VxNativeKindIs<VxNativeKind::kImage> {};
// kLabel is the screen text object; the label component has kComponentLabel.
template <> struct VxNativeKindOf<VxPObjectText> : VxNativeKindIs<VxNativeKind::kLabel> {};
template <> struct VxNativeKindOf<VxPAnimationObject> : VxNativeKindIs<VxNativeKind::kAnimation> {};
template <> struct VxNativeKindOf<VxModelKeyframeAnimation> : VxNativeKindIs<VxNativeKind::kKeyframeAnimationModel> {};
template <> struct VxNativeKindOf<VxJsAds> : VxNativeKindIs<VxNativeKind::kAds> {};
template <> struct VxNativeKindOf<VxJsSystem> : VxNativeKindIs<VxNativeKind::kSystem> {};
template <> struct VxNativeKindOf<VxJsInput> : VxNativeKindIs<VxNativeKind::kInput> {};
// clang-format on
