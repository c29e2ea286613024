#pragma once
// Conversions between our vectors and Bullet's. Include only from .cpp files that include
// Bullet themselves.

#include "platform/math/quat.h"

namespace pl::detail {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat fromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline btTransform toBt(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// Tags in btCollisionObject::userIndex telling what the user pointer is.
inline constexpr int kColliderTag = 1;
inline constexpr int kBodyTag = 2;

}  // namespace pl::detail
