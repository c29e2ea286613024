#pragma once
// Scene objects: a name, a tag, an own active flag, a parent and ordered children, a placement
// (local position, rotation and scale; world values derived) and components. An object owns its
// children and components; everything else refers to it with Ref<GameObject>.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/handle.h"
#include "platform/math/mat4.h"

namespace pl {

class Component;
class Engine;

class GameObject : public Handleable {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    Engine& engine() const { return *engine_; }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    // Shown or hidden: the object's own flag.
    bool activeSelf() const { return activeSelf_; }
    // True when the object and all its ancestors are shown.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // True once destruction was requested (it happens at the end of the frame).
    bool isDying() const { return dying_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Child `i` in order, or null when out of range.
    GameObject* child(int i) const;
    std::vector<GameObject*> children() const;
    // Re-parents this object (null: to the scene's root). With `worldPositionStays` the world
    // placement is kept, otherwise the local values are.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // A descendant by path of names ("Panel/Grid/Button 3"), inactive ones included.
    GameObject* findChild(std::string_view path) const;
    bool isChildOf(const GameObject& ancestor) const;

    // Placement. Rotations are quaternions; Euler angles in degrees (z, then x, then y).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::euler(deg); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    // The world scale, ignoring skew.
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 p) const { return localToWorld().transformPoint(p); }
    Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocal().transformPoint(p); }
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }

    // Turns the object so that its forward axis points at `target`, with `up` as up.
    void lookAt(Vec3 target, Vec3 up = Vec3::up());
    // Turns by Euler angles `deg` about the object's own axes (or the world's).
    void rotate(Vec3 deg, bool worldSpace = false);
    // Turns by `deg` about `axis` (own axes, or the world's).
    void rotate(Vec3 axis, float deg, bool worldSpace = false);
    void translate(Vec3 d, bool worldSpace = false);

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // The first T on this object or a descendant (pre-order).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The first T on this object or an ancestor.
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first component whose class is named `typeName`.
    Component* findComponent(std::string_view typeName) const;

  private:
    friend class Engine;
    GameObject(Engine& engine, std::string name);
    Component& attach(std::unique_ptr<Component> c);
    template <class T, class F>
    void visitComponents(bool includeInactive, F&& f) const;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dying_ = false;
    bool persistent_ = false;  // survives scene loads (roots only)
    int scene_ = -1;           // load generation of the scene a root belongs to
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

}  // namespace pl

#include "platform/core/component.h"

namespace pl {

namespace detail {
// `c` as a T, or null. A final class is matched by its exact type, far cheaper than a cast that
// walks the class tree: laying out an interface asks each object for its rectangle many times.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent<T>: T must derive pl::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get()); t && !c->dying_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get()); t && !c->dying_) out.push_back(t);
    return out;
}

template <class T, class F>
void GameObject::visitComponents(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get()); t && !c->dying_)
            if (!f(t)) return;
    for (const auto& ch : children_)
        ch->visitComponents<T>(includeInactive, f);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    visitComponents<T>(includeInactive, [&](T* t) {
        if (!found) found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    visitComponents<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace pl
