/*
 * Keeps the object tree and derives world placement from it. Each object owns its children and
 * components through unique_ptr, while the engine owns the roots. Only local position, rotation
 * and scale are stored; world values are worked out by walking up the parents on each call, and
 * the setters convert back through the parent. Changes of activity or parent are reported to the
 * engine.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pl {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)].get();
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        out.push_back(c.get());
    return out;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    engine_->objectActiveChanged(*this);
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set and the component stored before the engine's attached step, so that step
    // already sees it on its object.
    ref.object_ = this;
    engine_->table().add(ref);
    components_.push_back(std::move(c));
    engine_->attached(ref);
    return ref;
}

Component* GameObject::findComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->dying_ && c->typeName() == typeName) return c.get();
    return nullptr;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Each part takes the first live direct child of that name, without backtracking: for A/B, if the
// first A has no B, a second A is not tried. An empty path gives null.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part && !c->dying_) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

int GameObject::siblingIndex() const {
    if (!parent_) {
        auto roots = engine_->rootObjects();
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // Clamped after the removal: of three siblings two remain, so 2 is the highest index and puts
    // the object last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    assert((!parent || (parent != this && !parent->isChildOf(*this))) &&
           "setParent: an object cannot become a child of itself or of its descendants");
    // Read the world values while the old parent is still in place, since they are computed
    // through parent_.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    std::unique_ptr<GameObject> self;
    auto& from = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    assert(it != from.end());
    // Take ownership before the erase, which would otherwise destroy this object.
    self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    if (parent) {
        persistent_ = false;
        parent->children_.push_back(std::move(self));
    } else {
        scene_ = engine_->sceneGeneration_;
        engine_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        // World scale 2 under a parent scale of 4 gives local 0.5; under a parent scale of 0 the
        // world value is stored undivided.
        auto safe = [](float w, float p) { return p != 0 ? w / p : w; };
        localScale_ = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y),
                       safe(worldScale.z, ps.z)};
    }
    // The new ancestors may differ in being shown or hidden, so the engine is told even though
    // activeSelf_ has not changed.
    engine_->objectActiveChanged(*this);
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->localToWorld().transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->worldToLocal().transformPoint(p) : p;
}

Quat GameObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::setRotation(Quat q) {
    // Normalizing keeps rounding errors from building up over repeated turns.
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
}

// Combines the scales alone and leaves out the rotations between levels, so it is approximate
// below a rotated child of an unevenly scaled parent.
Vec3 GameObject::lossyScale() const {
    return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

Mat4 GameObject::localToWorld() const {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

void GameObject::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // The length is squared, so this means closer than 1e-6 units.
    if (d.lengthSquared() < 1e-12f) return;  // no direction: keep the rotation
    setRotation(Quat::lookRotation(d, up));
}

void GameObject::rotate(Vec3 deg, bool worldSpace) {
    const Quat q = Quat::euler(deg);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        setRotation(q * rotation());
    else
        localRotation_ = (localRotation_ * q).normalized();
}

void GameObject::rotate(Vec3 axis, float deg, bool worldSpace) {
    const Quat q = Quat::angleAxis(deg, axis);
    if (worldSpace)
        setRotation(q * rotation());
    else
        localRotation_ = (localRotation_ * q).normalized();
}

void GameObject::translate(Vec3 d, bool worldSpace) {
    // A local step is only rotated, so the object's scale does not change its length.
    setPosition(position() + (worldSpace ? d : rotation() * d));
}

}  // namespace pl
