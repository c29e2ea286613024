#include "platform/ui/internal/ui_tree.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"

namespace pl {

namespace {

// The first live component of exactly type T (a final class): cheaper than a dynamic cast,
// which the walks would otherwise pay for every component of every object several times.
template <class T>
T* exact(const GameObject& o) {
    for (const auto& c : o.components())
        if (typeid(*c) == typeid(T) && Ref<Component>(c.get()).get())
            return static_cast<T*>(c.get());
    return nullptr;
}

struct Walk {
    bool collect = false;
    std::vector<ShownGraphic>* out = nullptr;
    const Canvas* canvas = nullptr;
};

// Visits a shown object: lays out its rectangle, then its widgets, then its shown children,
// handing each the parent's placement and rectangle.
void visit(GameObject& o, const Mat4& parentWorld, const Rect* parentRect, float alpha, bool blocks,
           const Walk& walk, bool isRoot) {
    // The layout kinds by exact type; widgets (any Graphic) by a cast, below.
    RectTransform* rt = nullptr;
    const Canvas* canvas = nullptr;
    const CanvasGroup* group = nullptr;
    AspectRatioFitter* fitter = nullptr;
    GridLayoutGroup* grid = nullptr;
    for (const auto& c : o.components()) {
        Component* p = c.get();
        const std::type_info& type = typeid(*p);
        if (type == typeid(RectTransform)) {
            if (!rt && Ref<Component>(p).get()) rt = static_cast<RectTransform*>(p);
        } else if (type == typeid(Canvas)) {
            if (!canvas) canvas = static_cast<const Canvas*>(p);
        } else if (type == typeid(CanvasGroup)) {
            if (!group && p->isActiveAndEnabled()) group = static_cast<const CanvasGroup*>(p);
        } else if (type == typeid(AspectRatioFitter)) {
            if (!fitter && p->isActiveAndEnabled()) fitter = static_cast<AspectRatioFitter*>(p);
        } else if (type == typeid(GridLayoutGroup)) {
            if (!grid && p->isActiveAndEnabled()) grid = static_cast<GridLayoutGroup*>(p);
        }
    }
    if (!isRoot && canvas) {
        if (!canvas->enabled()) return;
        if (rt && !parentRect) return;  // a root canvas of its own: walked by itself
    }
    if (group) {
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        blocks = blocks && group->blocksRaycasts;
    }
    Mat4 world;
    Rect rect;
    if (rt) {
        rt->commitIn(parentRect);
        if (fitter) fitter->apply();
        if (grid) grid->apply();
        rect = rt->rectIn(parentRect);
        world = isRoot ? rt->localMatrixIn(nullptr) : parentWorld * rt->localMatrixIn(parentRect);
        if (walk.collect)
            for (const auto& c : o.components())
                if (c->isActiveAndEnabled())
                    if (auto* g = dynamic_cast<Graphic*>(c.get()))
                        walk.out->push_back({g, rt, alpha, blocks, walk.canvas->sortingOrder,
                                             walk.canvas->drawBehind3D, world, rect});
    } else {
        world = parentWorld * Mat4::trs(o.localPosition(), o.localRotation(), o.localScale());
    }
    for (GameObject* child : o.children())
        if (child->activeSelf())
            visit(*child, world, rt ? &rect : nullptr, alpha, blocks, walk, false);
}

void walkCanvases(Engine& engine, bool collect, std::vector<ShownGraphic>* out) {
    for (Canvas* c : shownRootCanvases(engine)) {
        Walk walk{collect, out, c};
        visit(c->gameObject(), Mat4::identity(), nullptr, 1.0f, true, walk, true);
    }
}

}  // namespace

std::array<Vec2, 4> ShownGraphic::screenCorners() const {
    const Rect& r = localRect;
    auto at = [&](float x, float y) {
        const Vec3 p = localToWorld.transformPoint({x, y, 0});
        return Vec2{p.x, p.y};
    };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
            at(r.x + r.width, r.y)};
}

std::vector<Canvas*> shownRootCanvases(const Engine& engine) {
    std::vector<Canvas*> out;
    // A root canvas has no rectangle above it, so the search stops at hidden objects and at the
    // first rectangle on every path: the 3D world and the user interface's insides are skipped.
    auto search = [&](auto&& self, GameObject& o) -> void {
        if (!o.activeInHierarchy() || o.isDying()) return;
        if (exact<RectTransform>(o)) {
            auto* c = exact<Canvas>(o);
            if (c && c->isActiveAndEnabled()) out.push_back(c);
            return;
        }
        for (GameObject* child : o.children())
            self(self, *child);
    };
    for (GameObject* root : engine.rootObjects())
        search(search, *root);
    for (GameObject* root : engine.persistentObjects())
        search(search, *root);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->drawBehind3D != b->drawBehind3D) return a->drawBehind3D;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void updateUiLayout(Engine& engine) {
    walkCanvases(engine, false, nullptr);
}

std::vector<ShownGraphic> layOutAndCollectGraphics(Engine& engine) {
    std::vector<ShownGraphic> out;
    walkCanvases(engine, true, &out);
    return out;
}

GameObject* raycastUi(const std::vector<ShownGraphic>& drawOrder, Vec2 p) {
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        Vec2 local;
        if (RectTransform::planePoint(it->localToWorld, p, nullptr, local) &&
            it->localRect.contains(local))
            return &it->graphic->gameObject();
    }
    return nullptr;
}

bool interactableInGroups(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* g = o->getComponent<CanvasGroup>();
            g && g->isActiveAndEnabled() && !g->interactable)
            return false;
    return true;
}

}  // namespace pl
