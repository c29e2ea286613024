/*
 * Creates objects through the engine and gives them the components a user interface needs.
 */
#include "platform/ui/ui_objects.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace pl {

Canvas& createCanvas(Engine& engine, std::string name) {
    GameObject& o = engine.createObject(std::move(name));
    o.addComponent<RectTransform>();
    Canvas& c = o.addComponent<Canvas>();
    // The rectangle is committed only once the canvas is attached; rectangles from createUiObject
    // are committed later, by the layout pass.
    o.getComponent<RectTransform>()->commit();
    return c;
}

RectTransform& createUiObject(Engine& engine, std::string name, GameObject& parent) {
    GameObject& o = engine.createObject(std::move(name), &parent);
    return o.addComponent<RectTransform>();
}

}  // namespace pl
