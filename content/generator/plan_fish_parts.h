#pragma once
// Pieces the fish-like plans share: a spindle-shaped body split into body and head, and the
// fins placed on it. Internal to the generator.

#include <vector>

#include "content/generator/body_plan.h"

namespace pellora::gen {

// A body of elliptic rings along z, from the tail end (t = 0) to the nose (t = 1), with height
// and width profiles (fractions of halfH and halfW) at the stations `t`.
struct Spindle {
    float zTail = -1, zNose = 1, cy = 1, halfH = 0.5f, halfW = 0.5f;
    std::vector<float> t, h, w;

    float zAt(float s) const { return zTail + (zNose - zTail) * s; }
    float hAt(float s) const { return sample(h, s) * halfH; }
    float wAt(float s) const { return sample(w, s) * halfW; }
    float topAt(float s) const { return cy + hAt(s); }
    float bottomAt(float s) const { return cy - hAt(s); }
    pl::Vec3 centreAt(float s) const { return {0, cy, zAt(s)}; }

  private:
    float sample(const std::vector<float>& v, float s) const;
};

struct SpindleParts {
    int body = -1, head = -1;
};

// The body (t up to `split`) and the head (from `split` to the nose, a child of the body).
SpindleParts addSpindle(Plan& p, const Spindle& s, float split, float noseBulge,
                        const Paint& paint = Paint::skin(), int sides = 9);

// A fin on the back between stations t0 and t1, `height` tall, swept back; spiky: a jagged edge.
int addDorsalFin(Plan& p, int parent, const Spindle& s, const char* name, float t0, float t1,
                 float height, bool spiky, bool below = false);
// A pair of side fins at station t, `size` long, sloping out and down.
void addPectoralFins(Plan& p, int parent, const Spindle& s, float t, float size, bool fan,
                     PartRole role = PartRole::Fin, const char* name = "Fin");
enum class TailFinKind { Forked, Long, Short, Shark };
// The tail fin at the tail end of the spindle.
int addTailFin(Plan& p, int parent, const Spindle& s, TailFinKind kind, float length, float height);

}  // namespace pellora::gen
