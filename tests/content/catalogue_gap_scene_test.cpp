// A refused catalogue entry on the play screen: its grid button stays as a hidden place, so the
// buttons after it open their own creatures and the stored lock strings keep their positions.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "content/creature_catalogue.h"
#include "game/SelectPlanePlacer.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs.h"
#include "player/services_setup.h"
#include "player/settings_file.h"
#include "scenes/build_list.h"

namespace pellora {
namespace {

std::string entry(int index, const char* kind) {
    return std::string("{\"index\": ") + std::to_string(index) + ", \"name\": \"C" +
           std::to_string(index) + "\", \"kind\": \"" + kind +
           "\", \"price\": 10, \"body\": {}, \"animator\": {\"parameters\": [{\"name\": "
           "\"idle\", \"default\": true}], \"states\": [{\"name\": \"Idle\", \"parameter\": "
           "\"idle\"}]}}";
}

TEST(CatalogueGapScene, LaterButtonsKeepTheirCreaturesAndLockPlaces) {
    std::string dir = (std::filesystem::temp_directory_path() / "pellora-gap-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    {
        pl::Engine engine;
        engine.log().setStderr(false);
        engine.screen().width = 1080;
        engine.screen().height = 2340;
        ServiceSetup setup;
        setup.headless = true;
        setup.dataDir = dir;
        PlayerServices services = installServices(engine, defaultSettings(), setup);
        // Fish 1 has no name; fish 0 and 2 and animals 3 and 4 are fine.
        const std::string text = "{\"creatures\": [" + entry(0, "fish") +
                                 ", {\"index\": 1, \"kind\": \"fish\"}, " + entry(2, "fish") +
                                 ", " + entry(3, "animal") + ", " + entry(4, "animal") + "]}";
        engine.services().add(
            std::make_unique<CreatureCatalogue>(parseCatalogue(text, engine.log())));
        services.hooks.prefs->setString("lockedButtonFishArr", "101");
        registerBuildList(engine);
        engine.loadSceneNow(0);
        for (int i = 0; i < 3; ++i)
            engine.frame(1 / 30.0f);

        pl::GameObject* grid = engine.findAny("FishGrid");
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->childCount(), 3);
        EXPECT_TRUE(grid->child(0)->activeSelf());
        EXPECT_FALSE(grid->child(1)->activeSelf());  // the refused fish's place
        EXPECT_TRUE(grid->child(2)->activeSelf());
        // The stored "101" unlocks fish 0 and 2, the buttons of their own creatures.
        EXPECT_FALSE(grid->child(0)->child(1)->activeSelf());
        EXPECT_FALSE(grid->child(2)->child(1)->activeSelf());
        EXPECT_EQ(engine.findAny("AnimalGrid")->childCount(), 2);

        auto& placer = *engine.findWithTag("selectPlane")->getComponent<SelectPlanePlacer>();
        ASSERT_EQ(placer.animals.size(), 5u);
        EXPECT_FALSE(placer.animals[1]);
        ASSERT_TRUE(placer.animals[2]);
        EXPECT_EQ(placer.animals[2]->name(), "C2");
        ASSERT_TRUE(placer.animals[4]);
        EXPECT_EQ(placer.animals[4]->name(), "C4");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace pellora
