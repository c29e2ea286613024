// The first-opening screen as the player builds it: its title and loading text stand out from
// the sky behind them (a contrast ratio a child reads easily, at least 4.5 to 1).

#include <cmath>
#include <filesystem>

#include "platform/ui/image.h"
#include "tests/scenarios/game/road_world.h"

namespace pellora::test {
namespace {

float luminance(pl::Color c) {
    auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

float contrast(pl::Color a, pl::Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(FirstOpening, TheTitleAndTheLoadingTextStandOutFromTheSky) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "first_opening_contrast";
    std::filesystem::remove_all(dir);
    RoadWorld w(dir.string());
    w.frames(2);
    ASSERT_TRUE(w.obj("IlkAcilisBackground"));
    const pl::Color sky = w.obj("IlkAcilisBackground")->getComponent<pl::Image>()->color;
    for (const char* name : {"IlkAcilisTitle", "LoadingText"}) {
        pl::GameObject* o = w.obj(name);
        ASSERT_TRUE(o) << name;
        EXPECT_GE(contrast(o->getComponent<pl::Text>()->color, sky), 4.5f) << name;
    }
}

}  // namespace
}  // namespace pellora::test
