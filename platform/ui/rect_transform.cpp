/*
 * Works out where a rectangle sits from its anchors, pivot, size delta and anchored position, and
 * keeps the GameObject's local position in step. Setters change fields and end in place() or
 * placeIn(), which write that position and record what they wrote. Reads compare the object's
 * position with the record, so a move made elsewhere becomes the new anchored position. A root
 * canvas leaves this path: commitRootCanvas() overwrites its values from the screen. The matrices
 * built here feed planePoint(), which turns screen points into local ones for hit tests.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace pl {

namespace {

Vec2 xy(Vec3 v) {
    return {v.x, v.y};
}

// Takes the placement from the canvas alone, not from what commitRootCanvas() last wrote. On an
// 800 by 600 screen at scale 2, canvas point (100, 50) lands on pixel (600, 400).
Mat4 canvasMatrix(const Canvas& c) {
    const Vec2 screen = c.screenSize();
    const float s = c.scaleFactor();
    return Mat4::trs({screen.x * 0.5f, screen.y * 0.5f, 0}, Quat::identity(), {s, s, s});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values and setters.

Vec2 RectTransform::offsetMin() const {
    return effectiveAnchored() - mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return effectiveAnchored() + mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

// The anchored position is read before the anchors change, because for an object moved under a new
// parent it is measured with the anchors in force. The value is then kept, so the object itself
// shifts with its reference point.
void RectTransform::setAnchorMin(Vec2 v) {
    const Vec2 a = effectiveAnchored();
    anchorMin_ = v;
    place(a);
}

void RectTransform::setAnchorMax(Vec2 v) {
    const Vec2 a = effectiveAnchored();
    anchorMax_ = v;
    place(a);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    const Vec2 a = effectiveAnchored();
    anchorMin_ = min;
    anchorMax_ = max;
    place(a);
}

// The anchored position stays, so the rectangle moves around the pivot: with both anchors at one
// point and width 100, going from pivot 0.5 to 0 turns a span of -50..50 into 0..100.
void RectTransform::setPivot(Vec2 v) {
    const Vec2 a = effectiveAnchored();
    pivot_ = v;
    place(a);
}

void RectTransform::setSizeDelta(Vec2 v) {
    const Vec2 a = effectiveAnchored();
    sizeDelta_ = v;
    place(a);
}

void RectTransform::setAnchoredPosition(Vec2 v) {
    place(v);
}

void RectTransform::setPlacement(Vec2 min, Vec2 max, Vec2 pivot, Vec2 sizeDelta, Vec2 anchored) {
    anchorMin_ = min;
    anchorMax_ = max;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    place(anchored);
}

// Moving the pivot by shift * (1 - pivot) cancels the size change at the upper-right corner. With
// size 100, pivot 0.5 and position 0, the corners are -50 and 50; setting -30 gives shift 20, size
// 80 and position 10, so the corners are -30 and 50.
void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 a = effectiveAnchored();
    const Vec2 shift = v - (a - mul(sizeDelta_, pivot_));
    sizeDelta_ = sizeDelta_ - shift;
    place(a + mul(shift, Vec2{1, 1} - pivot_));
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 a = effectiveAnchored();
    const Vec2 shift = v - (a + mul(sizeDelta_, Vec2{1, 1} - pivot_));
    sizeDelta_ = sizeDelta_ + shift;
    place(a + mul(shift, pivot_));
}

// The anchors' span already supplies part of the size, so only the rest is stored: under a 200
// wide parent with anchors 0.25 to 0.75, asking for 160 stores 60.
void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const Vec2 a = effectiveAnchored();
    const Vec2 span = mul(parentSize(), anchorMax_ - anchorMin_);
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - span.x;
    else
        sizeDelta_.y = size - span.y;
    place(a);
}

// ---------------------------------------------------------------------------------------------
// Geometry. The public forms climb to the canvas for the parent's rectangle; the ...In forms
// take it from a walk that goes parents first.

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

const Rect* RectTransform::parentRectInto(Rect& storage) const {
    const RectTransform* p = parentRect();
    if (!p) return nullptr;
    storage = p->rect();
    return &storage;
}

bool RectTransform::isRootCanvas() const {
    return parentRect() == nullptr && getComponent<Canvas>() != nullptr;
}

// A canvas nested under another rectangle is not a root, so the climb passes through it.
Canvas* RectTransform::rootCanvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        const RectTransform* rt = o->getComponent<RectTransform>();
        if (!rt) return nullptr;  // the chain of rectangles ends below any canvas
        if (rt->isRootCanvas()) return o->getComponent<Canvas>();
    }
    return nullptr;
}

Vec2 RectTransform::parentSize() const {
    const RectTransform* p = parentRect();
    return p ? p->rect().size() : Vec2{};
}

Rect RectTransform::rect() const {
    Rect storage;
    return rectIn(isRootCanvas() ? nullptr : parentRectInto(storage));
}

Rect RectTransform::rectIn(const Rect* parent) const {
    if (!parent && isRootCanvas()) {
        const Vec2 size = getComponent<Canvas>()->size();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    // Without a parent rectangle the anchors add nothing and sizeDelta is the whole size. Under a
    // 200 by 100 parent, anchors 0 to 1 and sizeDelta (-20, -10) give 180 by 90, which a centred
    // pivot puts at (-90, -45).
    const Vec2 parentSize = parent ? parent->size() : Vec2{};
    const Vec2 size = mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    const Vec2 lowerLeft = mul(pivot_, size) * -1.0f;
    return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}

Vec2 RectTransform::anchorReferenceIn(const Rect* parent) const {
    if (!parent) return {};
    const Vec2 along = anchorMin_ + mul(anchorMax_ - anchorMin_, pivot_);
    return parent->min() + mul(parent->size(), along);
}

// Tells moves by exact comparison with the last written position. If the reference was 10 and the
// anchored position 5, the object was written at 15; found at 40 under the same parent, it now has
// anchored position 30. This only reads: the adopted value is stored by the next placement.
Vec2 RectTransform::effectiveAnchoredIn(const Rect* parent) const {
    const Vec2 local = xy(gameObject().localPosition());
    if (local == writtenLocal_) return anchored_;
    // Other code moved the object: adopt its position, against the anchor point it was moved
    // from (or, after a change of parent, the new one).
    const bool sameParent = Ref<GameObject>(gameObject().parent()) == writtenParent_;
    return local - (sameParent ? writtenRef_ : anchorReferenceIn(parent));
}

Vec2 RectTransform::effectiveAnchored() const {
    const Vec2 local = xy(gameObject().localPosition());
    if (local == writtenLocal_) return anchored_;  // the common case needs no parent rectangle
    Rect storage;
    return effectiveAnchoredIn(parentRectInto(storage));
}

// The three written values must be recorded together with the position, or the next read would
// take this write for a move by other code. Depth is kept, as the layout is flat.
void RectTransform::placeIn(Vec2 anchored, const Rect* parent) {
    anchored_ = anchored;
    GameObject& go = gameObject();
    const Vec2 ref = anchorReferenceIn(parent);
    const Vec2 local = ref + anchored;
    go.setLocalPosition({local.x, local.y, go.localPosition().z});
    writtenLocal_ = local;
    writtenRef_ = ref;
    writtenParent_ = Ref<GameObject>(go.parent());
}

void RectTransform::place(Vec2 anchored) {
    if (isRootCanvas()) {
        // This value does not last: commitRootCanvas() resets it to zero, along with the anchors
        // and pivot.
        anchored_ = anchored;
        commitRootCanvas();
        return;
    }
    Rect storage;
    placeIn(anchored, parentRectInto(storage));
}

void RectTransform::commit() {
    if (isRootCanvas()) {
        commitRootCanvas();
        return;
    }
    Rect storage;
    commitIn(parentRectInto(storage));
}

void RectTransform::commitIn(const Rect* parent) {
    if (!parent && isRootCanvas()) {
        commitRootCanvas();
        return;
    }
    // The adopted position is worked out before placeIn() replaces the record it depends on. If
    // only the parent's size changed, the anchored position stays and the reference point moves.
    placeIn(effectiveAnchoredIn(parent), parent);
}

void RectTransform::setLayoutIn(Vec2 min, Vec2 max, Vec2 sizeDelta, Vec2 anchored,
                                const Rect* parent) {
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = sizeDelta;
    placeIn(anchored, parent);
}

void RectTransform::commitRootCanvas() {
    // The screen drives a root canvas: centred on the screen, scaled to canvas units.
    GameObject& go = gameObject();
    const Canvas& canvas = *getComponent<Canvas>();
    const Vec2 screen = canvas.screenSize();
    const float s = canvas.scaleFactor();
    anchorMin_ = anchorMax_ = {0, 0};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = canvas.size();
    anchored_ = {0, 0};
    const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (GameObject* parent = go.parent()) {
        go.setPosition(centre);
        go.setRotation(Quat::identity());
        const Vec3 ps = parent->lossyScale();
        // Divides out the parent's scale so that the world scale comes to s: for s = 2 under a
        // parent scaled by 4, the local scale is 0.5. A zero parent scale would divide by zero, so
        // s is used as it is.
        auto over = [s](float p) { return p != 0 ? s / p : s; };
        go.setLocalScale({over(ps.x), over(ps.y), over(ps.z)});
    } else {
        go.setLocalPosition(centre);
        go.setLocalRotation(Quat::identity());
        go.setLocalScale({s, s, s});
    }
    // Read back from the object because under a parent the local position differs from `centre`.
    writtenLocal_ = writtenRef_ = xy(go.localPosition());
    writtenParent_ = Ref<GameObject>(go.parent());
}

Mat4 RectTransform::localMatrixIn(const Rect* parent) const {
    if (!parent && isRootCanvas()) return canvasMatrix(*getComponent<Canvas>());
    const GameObject& go = gameObject();
    // Recomputed from the anchors, not read from the object, so a parent resized since the last
    // commit is already taken into account.
    const Vec2 pos = anchorReferenceIn(parent) + effectiveAnchoredIn(parent);
    return Mat4::trs({pos.x, pos.y, go.localPosition().z}, go.localRotation(), go.localScale());
}

// Climbs recursively, and each level also climbs for its parent's rectangle, so the cost grows
// faster than the depth. A parent without a rectangle contributes its ordinary GameObject matrix.
Mat4 RectTransform::uiLocalToWorld() const {
    if (isRootCanvas()) return localMatrixIn(nullptr);
    Rect storage;
    const Rect* parent = parentRectInto(storage);
    Mat4 parentMatrix;
    if (const RectTransform* p = parentRect())
        parentMatrix = p->uiLocalToWorld();
    else if (const GameObject* o = gameObject().parent())
        parentMatrix = o->localToWorld();
    return parentMatrix * localMatrixIn(parent);
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const Mat4 m = uiLocalToWorld();
    const Rect r = rect();
    return {m.transformPoint({r.x, r.y, 0}), m.transformPoint({r.x, r.y + r.height, 0}),
            m.transformPoint({r.x + r.width, r.y + r.height, 0}),
            m.transformPoint({r.x + r.width, r.y, 0})};
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    const auto w = worldCorners();
    return {xy(w[0]), xy(w[1]), xy(w[2]), xy(w[3])};
}

bool RectTransform::screenPointToLocalPoint(Vec2 screen, const Camera* eventCamera,
                                            Vec2& local) const {
    return planePoint(uiLocalToWorld(), screen, eventCamera, local);
}

bool RectTransform::planePoint(const Mat4& m, Vec2 screen, const Camera* eventCamera, Vec2& local) {
    const Vec3 origin = m.transformPoint({0, 0, 0});
    const Vec3 ax = m.transformVector({1, 0, 0});
    const Vec3 ay = m.transformVector({0, 1, 0});
    const Vec3 normal = cross(ax, ay);
    const float normalLength = normal.length();
    // Written as a negated comparison so that a NaN length is rejected too.
    if (!(normalLength > 1e-12f)) return false;  // collapsed to a line or a point

    Ray ray{{screen.x, screen.y, 0}, {0, 0, 1}};  // an overlay is viewed straight on
    if (eventCamera) ray = eventCamera->screenPointToRay(screen);
    const float facing = dot(normal, ray.direction);
    // `normal` is not of unit length, so the limit scales with it and does not depend on the
    // rectangle's scale. The absolute value lets a rectangle seen from behind be hit.
    if (std::fabs(facing) <= 1e-6f * normalLength) return false;  // edge-on
    const float t = dot(normal, origin - ray.origin) / facing;
    // An overlay ray starts at depth 0, so a negative t only means a rectangle at negative depth,
    // which still counts.
    if (eventCamera && t < 0) return false;  // the plane lies behind the camera

    // Solve hit - origin = a * ax + b * ay in the plane.
    const Vec3 d = ray.at(t) - origin;
    // The axes may be scaled or skewed, so plain projection is not enough. For ax = (2, 0, 0), ay
    // = (0, 2, 0) and d = (10, 6, 0), det is 16 and the result is (5, 3).
    const float xx = dot(ax, ax), xy_ = dot(ax, ay), yy = dot(ay, ay);
    const float det = xx * yy - xy_ * xy_;
    if (!(std::fabs(det) > 0)) return false;
    const float dx = dot(d, ax), dy = dot(d, ay);
    const Vec2 p{(dx * yy - dy * xy_) / det, (dy * xx - dx * xy_) / det};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // `local` is written only on success; after a false return it holds what the caller put there.
    local = p;
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screen, const Camera* eventCamera) const {
    Vec2 local;
    return screenPointToLocalPoint(screen, eventCamera, local) && rect().contains(local);
}

}  // namespace pl
