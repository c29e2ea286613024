#pragma once
// Simple generated shapes, centred on the origin, in one vertex colour. Creature and prop
// generators build their parts from these.

#include <memory>

#include "platform/render/mesh.h"

namespace pl {

// A box of `size` (full edge lengths), flat-shaded.
Mesh makeBox(Vec3 size, Color color = Color::white());
// A UV sphere of `radius` with `rings` bands and `segments` slices, smooth-shaded.
Mesh makeSphere(float radius, int rings = 12, int segments = 16, Color color = Color::white());
// A flat rectangle in the x-z plane facing up, `width` along x and `depth` along z, cut into
// `subdivisions` x `subdivisions` cells (lighting is worked out at the vertices, so a floor that
// a flash should light from its middle needs a few).
Mesh makePlane(float width, float depth, Color color = Color::white(), int subdivisions = 1);
// A flat disc in the x-z plane facing up; the rim colour fades to `rim` (e.g. transparent).
Mesh makeDisc(float radius, int segments, Color centre, Color rim);
// A ring in the x-z plane facing up, between `inner` and `outer` radius.
Mesh makeRing(float inner, float outer, int segments, Color color = Color::white());
// A cylinder along y from -height/2 to +height/2, smooth sides and flat caps.
Mesh makeCylinder(float radius, float height, int segments, Color color = Color::white());
// A cut gem: a crown and a pavilion of `facets` sides, flat-shaded so each facet glints.
Mesh makeGem(float radius, float height, int facets, Color color = Color::white());

// The mesh moved into a shared pointer, as MeshRenderer holds it.
inline std::shared_ptr<Mesh> shareMesh(Mesh m) {
    return std::make_shared<Mesh>(std::move(m));
}

}  // namespace pl
