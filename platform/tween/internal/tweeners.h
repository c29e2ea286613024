#pragma once
// Inside the tween service: the tweens that change one value. Not for use outside platform/tween.

#include <functional>
#include <vector>

#include "platform/core/random.h"
#include "platform/math/quat.h"
#include "platform/tween/internal/tween_core.h"

namespace pl::tween_detail {

// `a` plus `k` times the change `d`; `k` may leave [0, 1] (overshooting eases, incremental loops).
inline float addScaled(float a, float d, double k) {
    return static_cast<float>(a + d * k);
}
inline Vec3 addScaled(Vec3 a, Vec3 d, double k) {
    return {addScaled(a.x, d.x, k), addScaled(a.y, d.y, k), addScaled(a.z, d.z, k)};
}
inline Color addScaled(Color a, Color d, double k) {
    return {addScaled(a.r, d.r, k), addScaled(a.g, d.g, k), addScaled(a.b, d.b, k),
            addScaled(a.a, d.a, k)};
}
inline float difference(float a, float b) {
    return a - b;
}
inline Vec3 difference(Vec3 a, Vec3 b) {
    return a - b;
}
inline Color difference(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// A value read and written through two functions, tweened to, by or from a value.
template <class V>
class PropertyTweener final : public TweenCore {
  public:
    enum class Mode { To, By, From };

    std::function<V()> get;
    std::function<void(V)> set;
    Mode mode = Mode::To;
    V value{};  // To: the end; By: the change; From: the start
    V end{};    // From: the end, read when the tween is made

  protected:
    void startup() override {
        switch (mode) {
            case Mode::To:
                start_ = get();
                change_ = difference(value, start_);
                break;
            case Mode::By:
                start_ = get();
                change_ = value;
                break;
            case Mode::From:
                start_ = value;
                change_ = difference(end, value);
                break;
        }
    }
    void apply(float e, int increments, bool) override {
        set(addScaled(start_, change_, static_cast<double>(increments) + e));
    }

  private:
    V start_{}, change_{};
};

// A rotation, world or local, turned to or by Euler angles or about an axis.
class RotationTweener final : public TweenCore {
  public:
    enum class Kind {
        To,           // shortest arc to Quat::euler(angles)
        Beyond360,    // Euler angles interpolated from the present ones to `angles`
        AddWorld,     // Quat::euler(angles × share) before the start rotation
        AddLocal,     // ... after it
        AroundWorld,  // `degrees` about `axis` in world space
        AroundLocal   // ... in the object's own space
    };

    std::function<Quat()> get;
    std::function<void(Quat)> set;
    Kind kind = Kind::To;
    Vec3 angles;
    Vec3 axis = Vec3::up();
    float degrees = 0;

  protected:
    void startup() override;
    void apply(float e, int increments, bool) override;

  private:
    Quat start_;
    Vec3 startAngles_;
};

// Shakes a local position about where it stood when the shake began, ending there exactly.
// The path has vibrato × duration points (at least 2): each lies roughly opposite the last,
// turned by up to `randomness` degrees, scaled per axis by `strength` and, with fadeOut, by a
// factor falling linearly towards 0; the last point is the start. The path is walked at even
// speed (the tween's ease maps time onto it).
class ShakeTweener final : public TweenCore {
  public:
    Random* random = nullptr;
    Vec3 strength;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;

    // The offsets of the path's points from the start, for tests.
    const std::vector<Vec3>& points() const { return points_; }

  protected:
    void startup() override;
    void apply(float e, int, bool) override;

  private:
    Vec3 origin_;
    std::vector<Vec3> points_;
};

// Nothing but its callbacks (a delayed call).
class CallTweener final : public TweenCore {
  protected:
    void apply(float, int, bool) override {}
};

}  // namespace pl::tween_detail
