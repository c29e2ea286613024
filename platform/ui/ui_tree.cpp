/*
 * Walks the object trees under the shown root canvases, both to place rectangles and to list
 * graphics in draw order. updateUiLayout should run before collectShownGraphics when current
 * placements matter, since collecting does no layout. raycastUi reads the resulting list backward,
 * so drawing and hit-testing agree on what is on top.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"

namespace pl {

namespace {

// Adds an object's graphics before those of its children, so children draw over their parent and
// later siblings over earlier ones. Group alphas multiply on the way down: 0.5 inside 0.5 gives
// 0.25. Once a group stops raycasts, no group below can allow them again.
void collect(GameObject& o, float alpha, bool blocks, const Canvas& canvas,
             std::vector<ShownGraphic>& out, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    if (!isRoot)
        if (const auto* nested = o.getComponent<Canvas>(); nested && !nested->enabled()) return;
    if (const auto* group = o.getComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        blocks = blocks && group->blocksRaycasts;
    }
    if (auto* rt = o.getComponent<RectTransform>())
        for (Graphic* g : o.getComponents<Graphic>())
            if (g->isActiveAndEnabled())
                out.push_back({g, rt, alpha, blocks, canvas.sortingOrder, canvas.drawBehind3D});
    for (GameObject* child : o.children())
        collect(*child, alpha, blocks, canvas, out, false);
}

// Works from the parent down, because a child's rectangle is placed relative to its parent's. On
// each object the rectangle is committed first, then the fitter and the grid are applied, all
// before any child is visited.
void layout(GameObject& o) {
    if (auto* rt = o.getComponent<RectTransform>()) {
        rt->commit();
        if (auto* fitter = o.getComponent<AspectRatioFitter>();
            fitter && fitter->isActiveAndEnabled())
            fitter->apply();
        if (auto* grid = o.getComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled())
            grid->apply();
    }
    // activeSelf is enough here: the walk starts at a canvas active in the hierarchy and enters
    // only active children.
    for (GameObject* child : o.children())
        if (child->activeSelf()) layout(*child);
}

}  // namespace

std::vector<Canvas*> shownRootCanvases(const Engine& engine) {
    std::vector<Canvas*> out;
    engine.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return true;
        auto* c = o.getComponent<Canvas>();
        const auto* rt = o.getComponent<RectTransform>();
        if (c && rt && c->isActiveAndEnabled() && rt->isRootCanvas()) out.push_back(c);
        return true;
    });
    // Canvases behind the 3D scene come first whatever their order: one behind with order 5
    // precedes one in front with order 0. The stable sort keeps equal canvases in the order the
    // engine visits them.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->drawBehind3D != b->drawBehind3D) return a->drawBehind3D;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<ShownGraphic> collectShownGraphics(const Engine& engine) {
    std::vector<ShownGraphic> out;
    for (Canvas* c : shownRootCanvases(engine))
        collect(c->gameObject(), 1.0f, true, *c, out, true);
    return out;
}

void updateUiLayout(Engine& engine) {
    for (Canvas* c : shownRootCanvases(engine))
        layout(c->gameObject());
}

GameObject* raycastUi(const std::vector<ShownGraphic>& drawOrder, Vec2 p) {
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        // A graphic that takes no raycasts is passed over, and the search goes on to whatever lies
        // beneath it.
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        if (it->rect->containsScreenPoint(p, nullptr)) return &it->graphic->gameObject();
    }
    return nullptr;
}

// One enabled group that is not interactable, at any level above, is enough to refuse; an inner
// group cannot lift that.
bool interactableInGroups(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* g = o->getComponent<CanvasGroup>();
            g && g->isActiveAndEnabled() && !g->interactable)
            return false;
    return true;
}

}  // namespace pl
