// The paint colours: the table, what ColorChange stores, what BaslangicSahne paints at the next
// start (on the real SQLite store), that Buttons stores nothing, and a bad stored index.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "behaviours/BaslangicSahne.h"
#include "behaviours/Buttons.h"
#include "behaviours/ColorChange.h"
#include "behaviours/car_colours.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"

using namespace pellora;

namespace {

// The colour of table entry 4, which the pink button stores and the next start must bring back.
const pl::Color kMagenta{1, 0, 1, 1};

// A fresh folder for one test's store file.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests and parallel runs apart, so no two of them
        // share a store file.
        path = std::filesystem::temp_directory_path() /
               ("pellora-paint-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // Clears what an interrupted run may have left under the same name, since an old stored
        // colour would change the result.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    // The folder must outlive the stores opened in it, so a test declares it before them.
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string store() const { return (path / "prefs.sqlite").string(); }
};

// One run of the garage: an engine with the store, a shared body material, the body (tagged
// "body", carrying BaslangicSahne) and a second object sharing the material.
struct Garage {
    pl::Engine engine;
    pl::LogCapture logs{engine.log()};
    pl::Prefs* prefs = nullptr;
    std::shared_ptr<pl::Material> paint = std::make_shared<pl::Material>("paint");
    pl::GameObject* body = nullptr;
    pl::GameObject* wheel = nullptr;
    ColorChange* colours = nullptr;
    BaslangicSahne* start = nullptr;

    // Builds everything but runs no frame. BaslangicSahne does its work in the first frame, so a
    // test can still change the store or the colour list between this constructor and
    // engine.frame(). The store is registered before the components that use it are created.
    explicit Garage(std::unique_ptr<pl::Prefs> store, std::size_t tableSize = 6) {
        engine.log().setStderr(false);
        prefs = &engine.services().add<pl::Prefs>(std::move(store));
        pl::Engine::BuildScope scope(engine);
        body = &engine.createObject("body");
        body->setTag("body");
        body->addComponent<pl::MeshRenderer>().setSharedMaterial(paint);
        start = &body->addComponent<BaslangicSahne>();
        // This half-transparent grey is not in the paint table, so an entry that was left alone
        // can be told from one that was filled in.
        start->arabarengi.assign(tableSize, pl::Color(0.5f, 0.5f, 0.5f, 0.5f));
        wheel = &engine.createObject("wheel");
        wheel->addComponent<pl::MeshRenderer>().setSharedMaterial(paint);
        colours = &engine.createObject("colours").addComponent<ColorChange>();
        colours->govde = body;
    }
    pl::Color bodyColour() const {
        return body->getComponent<pl::MeshRenderer>()->material().color();
    }
};

// Each call gives a new, empty store without a file, so nothing carries over between tests.
std::unique_ptr<pl::Prefs> memory() {
    return std::make_unique<pl::MemoryPrefs>();
}

}  // namespace

TEST(PaintTable, SixColoursInOrderWithTheOrangeYellowAndMagentaPink) {
    EXPECT_EQ(kCarColours[0], pl::Color(0, 0, 0, 1));
    EXPECT_EQ(kCarColours[1], pl::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(kCarColours[2].r, 1);
    // The yellow is given in bytes as 255, 235, 4. The divisions round, hence the comparison with
    // a float tolerance.
    EXPECT_FLOAT_EQ(kCarColours[2].g, 235 / 255.0f);
    EXPECT_FLOAT_EQ(kCarColours[2].b, 4 / 255.0f);
    EXPECT_FLOAT_EQ(kCarColours[2].a, 1);
    EXPECT_EQ(kCarColours[3], pl::Color(1, 0, 0, 1));
    EXPECT_EQ(kCarColours[4], kMagenta);
    EXPECT_EQ(kCarColours[5], pl::Color(1, 1, 1, 1));
    // The key is part of the saved data: under another name, colours stored earlier would no
    // longer be found.
    EXPECT_EQ(kCarRenkKey, "CarRenk");
}

TEST(PaintButtons, EachOperationPaintsItsRowAndStoresItsIndex) {
    Garage g(memory());
    // The start-up paint has to be over before the first operation, or it could cover the colour
    // under test.
    g.engine.frame(1 / 60.0f);
    const char* ops[] = {"RenkDegistirBlack", "RenkDegistirGreen", "RenkDegistirYellow",
                         "RenkDegistirRed",   "RenkDegistirPink",  "RenkDegistirWhite"};
    for (int i = 0; i < 6; ++i) {
        // The operations are called by name, so this also pins the names. Their order in `ops` is
        // the order of the table, which makes `i` both the expected colour and the stored index.
        ASSERT_TRUE(g.colours->call(ops[i])) << ops[i];
        EXPECT_EQ(g.bodyColour(), kCarColours[static_cast<std::size_t>(i)]) << ops[i];
        EXPECT_EQ(g.prefs->getInt("CarRenk", -1), i) << ops[i];
    }
    // The body has its own copy: the wheel that shared the material keeps its colour.
    EXPECT_EQ(g.wheel->getComponent<pl::MeshRenderer>()->sharedMaterial()->color(),
              pl::Color::white());
    EXPECT_EQ(g.paint->color(), pl::Color::white());
}

TEST(PaintStart, NoStoredColourPaintsBlackAndFillsTheTableLeavingLaterEntries) {
    // With eight entries the first six are overwritten from the table. Entry 6 keeps the colour
    // set below and entry 7 keeps the grey from the constructor.
    Garage g(memory(), 8);
    g.start->arabarengi[6] = pl::Color(0.1f, 0.2f, 0.3f, 1);
    g.engine.frame(1 / 60.0f);
    EXPECT_EQ(g.bodyColour(), pl::Color(0, 0, 0, 1));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(g.start->arabarengi[i], kCarColours[i]) << i;
    EXPECT_EQ(g.start->arabarengi[6], pl::Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(g.start->arabarengi[7], pl::Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(g.prefs->hasKey("CarRenk")) << "starting stores nothing";
}

TEST(PaintStart, AStoredIndexBeyondTheTableSixPointsAtTheScenesOwnEntry) {
    Garage g(memory(), 8);
    // What limits the index is the length of the list, not the six built-in colours: in a list of
    // eight, 6 is valid and picks the entry that the scene supplied.
    g.prefs->setInt("CarRenk", 6);
    g.start->arabarengi[6] = pl::Color(0.1f, 0.2f, 0.3f, 1);
    g.engine.frame(1 / 60.0f);
    EXPECT_EQ(g.bodyColour(), pl::Color(0.1f, 0.2f, 0.3f, 1));
}

// A stored index outside the table paints entry 0 and says which index was bad.
TEST(PaintStart, AStoredIndexOutsideTheTablePaintsEntryZeroAndLogsIt) {
    struct Case {
        int stored;
        std::size_t size;
    };
    // The cases are the first index past the end, one far past the end of a longer list, and a
    // negative one.
    for (const Case c : {Case{6, 6}, Case{42, 8}, Case{-1, 6}}) {
        Garage g(memory(), c.size);
        g.prefs->setInt("CarRenk", c.stored);
        g.engine.frame(1 / 60.0f);
        EXPECT_EQ(g.bodyColour(), pl::Color(0, 0, 0, 1)) << c.stored;
        EXPECT_TRUE(g.logs.has("BaslangicSahne: stored CarRenk " + std::to_string(c.stored) +
                               " is outside arabarengi (" + std::to_string(c.size) +
                               " entries); painting entry 0"))
            << c.stored;
        EXPECT_EQ(g.prefs->getInt("CarRenk"), c.stored) << "the stored value is left alone";
    }
}

// The list must be grown before the stored index is checked: 5 lies outside two entries but inside
// six, so white is painted and not the fallback black.
TEST(PaintStart, ATableSmallerThanSixIsGrownWithALogLine) {
    Garage g(memory(), 2);
    g.prefs->setInt("CarRenk", 5);
    g.engine.frame(1 / 60.0f);
    EXPECT_EQ(g.start->arabarengi.size(), 6u);
    EXPECT_EQ(g.bodyColour(), pl::Color(1, 1, 1, 1));
    EXPECT_TRUE(g.logs.has("BaslangicSahne: arabarengi has 2 entries, fewer than 6; grown to 6"));
}

TEST(PaintButtons, ButtonsPaintsTheBodyWithThePictureColourIncludingOpacity) {
    Garage g(memory());
    g.engine.frame(1 / 60.0f);
    auto& btn = g.engine.createObject("tealButton");
    // The opacity of 0.25 is taken over along with the colour, and no index is stored, since a
    // picture's colour need not be in the table.
    btn.addComponent<pl::Image>().color = pl::Color(0, 0.5f, 0.5f, 0.25f);
    ASSERT_TRUE(g.engine.callOperation(g.engine.createObject("buttons").addComponent<Buttons>(),
                                       "RenkDegistir", pl::Value(btn.ref())));
    EXPECT_EQ(g.bodyColour(), pl::Color(0, 0.5f, 0.5f, 0.25f));
    EXPECT_FALSE(g.prefs->hasKey("CarRenk"));
}

TEST(PaintButtons, MissingBodyRendererOrPictureIsLoggedNotFatal) {
    pl::Engine engine;
    pl::LogCapture logs(engine.log());
    engine.log().setStderr(false);
    engine.services().add<pl::Prefs>(memory());
    auto& buttons = engine.createObject("buttons").addComponent<Buttons>();
    auto& btn = engine.createObject("btn");
    btn.addComponent<pl::Image>();
    buttons.RenkDegistir(&btn);
    EXPECT_TRUE(logs.has("Buttons: no object tagged body to paint"));
    auto& body = engine.createObject("body");
    body.setTag("body");
    buttons.RenkDegistir(&btn);
    EXPECT_TRUE(logs.has("Buttons: body has no renderer to paint"));
    // The body still has no renderer at this point, so the missing picture is reported even when
    // there is nothing to paint.
    buttons.RenkDegistir(nullptr);
    EXPECT_TRUE(logs.has("Buttons: the pressed button has no picture to take the colour from"));
    auto& colours = engine.createObject("colours").addComponent<ColorChange>();
    colours.RenkDegistirRed();
    EXPECT_TRUE(logs.has("ColorChange: govde is not set; nothing painted"));
    // Painting failed because `govde` is not set, yet red's index 3 is stored: the choice is kept
    // for the next start even when it cannot be shown now.
    EXPECT_EQ(engine.services().get<pl::Prefs>().getInt("CarRenk"), 3);
}

// The colour chosen last through ColorChange comes back at the next start, from the file;
// one chosen later through Buttons does not.
TEST(PaintStore, TheNextStartPaintsTheColourStoredByColorChangeNotByButtons) {
    TempDir dir;
    pl::Log storeLog;  // outlives both stores
    storeLog.setStderr(false);
    {
        // The inner block ends the first run and closes its store before the second one opens the
        // same file.
        Garage g(pl::SqlitePrefs::open(dir.store(), storeLog));
        g.engine.frame(1 / 60.0f);
        EXPECT_EQ(g.bodyColour(), pl::Color(0, 0, 0, 1));
        g.colours->RenkDegistirPink();
        auto& btn = g.engine.createObject("greenButton");
        btn.addComponent<pl::Image>().color = pl::Color(0, 1, 0, 1);
        g.engine.createObject("buttons").addComponent<Buttons>().RenkDegistir(&btn);
        EXPECT_EQ(g.bodyColour(), pl::Color(0, 1, 0, 1));
    }
    Garage next(pl::SqlitePrefs::open(dir.store(), storeLog));
    // Read before the first frame, so the 4 can have come from nowhere but the file. The green
    // painted later through Buttons left it unchanged.
    EXPECT_EQ(next.prefs->getInt("CarRenk", -1), 4);
    next.engine.frame(1 / 60.0f);
    EXPECT_EQ(next.bodyColour(), kMagenta);
}
