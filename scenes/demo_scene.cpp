/*
 * Builds a one-object scene whose component turns the object by frame time and logs its yaw as
 * game time passes.
 */
#include "scenes/demo_scene.h"

#include "platform/core/format.h"

namespace pellora {

namespace {

// Turns its object and reports each whole second of game time.
class DemoSpinner : public pl::ComponentOf<DemoSpinner> {
  public:
    float degreesPerSecond = 90;
    void onFirstEnabled() override { log("demo: spinner started"); }
    void onFrame() override {
        gameObject().rotate(pl::Vec3::up(), degreesPerSecond * time().deltaTime());
        // Truncation gives the second: 2.7 becomes 2, so later frames stay silent until 3.0. A
        // frame that jumps from 2 to 5 logs only 5.
        const int second = static_cast<int>(time().time());
        if (second != lastSecond_) {
            lastSecond_ = second;
            log("demo: second " + std::to_string(second) + " yaw " +
                pl::toText(gameObject().eulerAngles().y));
        }
    }
    void Faster(float factor) { degreesPerSecond *= factor; }
    const pl::OperationTable& operations() const override {
        static const pl::OperationTable t{pl::op("Faster", &DemoSpinner::Faster)};
        return t;
    }

  private:
    // Differs from second 0, so the first frame at time zero already logs.
    int lastSecond_ = -1;
};

}  // namespace

void buildDemoScene(pl::Engine& engine) {
    auto& spinner = engine.createObject("spinner");
    spinner.setTag("demo");
    spinner.addComponent<DemoSpinner>();
}

}  // namespace pellora
