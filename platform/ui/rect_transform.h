#pragma once
// The rectangle of a user-interface object, laid out against its parent's rectangle.
//
// Units: a rectangle's own values are in its parent's local units, which under a canvas are
// canvas (reference) units. World space under an overlay canvas is screen pixels (origin bottom
// left), so world corners are screen corners.
//
// The anchors are fractions of the parent rectangle; the anchor reference point is the anchors
// interpolated by the pivot. `anchoredPosition` places the pivot relative to that point;
// `sizeDelta` is the size beyond the anchors' span. Rotation and scale are the GameObject's
// local rotation and scale.
//
// The GameObject's local position is kept in step: setters write it at once and the layout pass
// (each frame, before events and drawing) rewrites it from the anchors. Code that moves the
// object itself (a tween, setPosition) is adopted: the next read or layout pass takes the new
// local position as the anchored position.

#include <array>

#include "platform/core/component.h"
#include "platform/math/mat4.h"
#include "platform/ui/rect.h"

namespace pl {

class Camera;
class Canvas;

class RectTransform final : public ComponentOf<RectTransform> {
    PL_COMPONENT("RectTransform");

  public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // The pivot's position relative to the anchor reference point.
    Vec2 anchoredPosition() const { return effectiveAnchored(); }
    // The lower-left corner relative to the lower-left anchor.
    Vec2 offsetMin() const;
    // The upper-right corner relative to the upper-right anchor.
    Vec2 offsetMax() const;

    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    // All five at once: what the five setters in turn give, with one climb to the canvas.
    void setPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                      Vec2 anchoredPosition);
    // Moves the lower-left corner, keeping the upper-right one.
    void setOffsetMin(Vec2 v);
    // Moves the upper-right corner, keeping the lower-left one.
    void setOffsetMax(Vec2 v);
    // Sets the size along `axis` by changing sizeDelta, the anchors staying.
    void setSizeWithCurrentAnchors(Axis axis, float size);

    // This rectangle in its own local units, relative to the pivot.
    Rect rect() const;
    // The size of the parent's rectangle (zero without a parent rectangle).
    Vec2 parentSize() const;

    // Local to world (screen pixels under an overlay canvas).
    Mat4 uiLocalToWorld() const;
    // The corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> worldCorners() const;
    // The same corners as screen pixels.
    std::array<Vec2, 4> screenCorners() const;

    // Turns screen point `screen` into a point of this rectangle's local plane (relative to the
    // pivot, in local units), along the view of `eventCamera` (null: an overlay canvas, viewed
    // straight on). False when the point does not meet the plane, for instance when the
    // rectangle is turned edge-on.
    bool screenPointToLocalPoint(Vec2 screen, const Camera* eventCamera, Vec2& local) const;
    // True when screen point `screen` falls inside this rectangle (edges included).
    bool containsScreenPoint(Vec2 screen, const Camera* eventCamera) const;

    // The canvas at the top of this rectangle's chain of parent rectangles, or null when the
    // rectangle lies under no canvas.
    Canvas* rootCanvas() const;
    // True when this object is a canvas with no parent rectangle: the screen drives it.
    bool isRootCanvas() const;

    // Writes the placement onto the GameObject (the layout pass; also after changes).
    void commit();

    // ----- for walks that go parents first and so know the parent's rectangle already
    // (`parentRect` null: the parent has no rectangle). Each is O(1) instead of a climb.
    Rect rectIn(const Rect* parentRect) const;
    // The placement relative to the parent (for a root canvas: to the world).
    Mat4 localMatrixIn(const Rect* parentRect) const;
    void commitIn(const Rect* parentRect);
    // Sets anchors, size and position at once (layout groups driving their children).
    void setLayoutIn(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition,
                     const Rect* parentRect);
    // The point of the plane of a rectangle placed by `localToWorld` under screen point
    // `screen`, as screenPointToLocalPoint.
    static bool planePoint(const Mat4& localToWorld, Vec2 screen, const Camera* eventCamera,
                           Vec2& local);

    void remapRefs(const RefRemap& remap) override { remap(writtenParent_); }

  private:
    RectTransform* parentRect() const;
    // The parent's rectangle into `storage`; null when the parent has none.
    const Rect* parentRectInto(Rect& storage) const;
    Vec2 anchorReferenceIn(const Rect* parentRect) const;
    Vec2 effectiveAnchoredIn(const Rect* parentRect) const;
    Vec2 effectiveAnchored() const;
    void placeIn(Vec2 anchored, const Rect* parentRect);
    void place(Vec2 anchored);
    void commitRootCanvas();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchored_;
    // What the last placement wrote, to tell our own writes from moves made by other code.
    Vec2 writtenLocal_;
    Vec2 writtenRef_;
    Ref<GameObject> writtenParent_;
};

}  // namespace pl
