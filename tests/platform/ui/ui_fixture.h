#pragma once
// A small user-interface world for tests: an engine with a screen, the input service and the
// event system, and shorthands for canvases and widgets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_objects.h"

namespace pl::test {

// Records every pointer event it gets as "label:kind".
class PointerRecorder : public ComponentOf<PointerRecorder>,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerDragHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler,
                        public PointerClickHandler {
    PL_COMPONENT("PointerRecorder");

  public:
    std::vector<std::string>* lines = nullptr;
    std::string label;
    PointerEvent last;

    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerDrag(const PointerEvent& e) override { note("drag", e); }
    void onPointerEnter(const PointerEvent& e) override { note("enter", e); }
    void onPointerExit(const PointerEvent& e) override { note("exit", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }

  private:
    void note(const char* kind, const PointerEvent& e) {
        last = e;
        if (lines) lines->push_back(label + ":" + kind);
    }
};

// Receives only enter and exit (like a control that switches something while hovered).
class HoverRecorder : public ComponentOf<HoverRecorder>,
                      public PointerEnterHandler,
                      public PointerExitHandler {
    PL_COMPONENT("HoverRecorder");

  public:
    std::vector<std::string>* lines = nullptr;
    std::string label;
    void onPointerEnter(const PointerEvent&) override { lines->push_back(label + ":enter"); }
    void onPointerExit(const PointerEvent&) override { lines->push_back(label + ":exit"); }
};

struct UiFixture : ::testing::Test {
    Engine engine;
    Input* input = nullptr;
    UiEvents* events = nullptr;
    LogCapture logs{engine.log()};
    std::vector<std::string> lines;

    UiFixture() {
        engine.log().setStderr(false);
        engine.screen().width = 400;
        engine.screen().height = 300;
        input = &engine.addSystemService(std::make_unique<Input>(engine.log()));
        events = &engine.addSystemService(std::make_unique<UiEvents>());
    }

    void frame() { engine.frame(1 / 60.0f); }

    // A rectangle of `size` whose lower-left corner sits at (x, y) of its parent's lower-left
    // corner (anchors and pivot at the lower left).
    RectTransform& box(GameObject& parent, const std::string& name, float x, float y, float w,
                       float h) {
        RectTransform& rt = createUiObject(engine, name, parent);
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta({w, h});
        rt.setAnchoredPosition({x, y});
        return rt;
    }
    // The same with an Image, so the pointer can hit it.
    Image& imageBox(GameObject& parent, const std::string& name, float x, float y, float w,
                    float h) {
        return box(parent, name, x, y, w, h).gameObject().addComponent<Image>();
    }
    PointerRecorder& record(GameObject& o, const std::string& label) {
        auto& r = o.addComponent<PointerRecorder>();
        r.lines = &lines;
        r.label = label;
        return r;
    }
    std::vector<std::string> take() {
        auto out = std::move(lines);
        lines.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace pl::test
