// The creature catalogue: the shipped file's shape, and what the loader makes of bad files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content/creature_catalogue.h"
#include "platform/core/log.h"

namespace pellora {
namespace {

// Tests the creature catalogue from two sides: the shipped file is loaded and held against fixed
// counts, order, prices and state machines, while small JSON texts built in the tests go through
// parseCatalogue to see which entries survive and what is logged. The fixture gives each test its
// own log with a capture attached, so assertions on captured lines see that test's messages alone.
// Captured lines pile up, so tests that parse several texts in a loop clear the capture before
// each one. The entry and listWith helpers produce well-formed JSON, which leaves a test to spell
// out just the part that is wrong.
class CatalogueTest : public ::testing::Test {
  protected:
    // Refusals are expected here, so stderr is switched off to keep the test output readable; the
    // capture still receives the lines.
    CatalogueTest() : capture(log) { log.setStderr(false); }
    // Must stay declared before `capture`: members are built in declaration order and the capture
    // attaches to this log. Destruction runs the other way, so the capture goes first.
    pl::Log log;
    pl::LogCapture capture;
};

TEST_F(CatalogueTest, ShippedCatalogueHoldsFortyEightFishThenThirtyNineAnimals) {
    const CreatureCatalogue cat = loadCatalogue(defaultCataloguePath(), log);
    // 87 is 48 fish plus 39 animals. A wrong count stops the test, and the first logged line, if
    // there is one, tells why the load fell short.
    ASSERT_EQ(cat.size(), 87) << "log: " << (capture.lines().empty() ? "" : capture.lines()[0]);
    EXPECT_EQ(cat.fishCount(), 48);
    EXPECT_EQ(cat.animalCount(), 39);
    // The streamed part is evaluated only when the expectation fails, so lines()[0] is read only
    // when a line exists.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
    std::set<std::string> names;
    for (int i = 0; i < cat.size(); ++i) {
        const CreatureEntry& c = cat.creatures[static_cast<std::size_t>(i)];
        SCOPED_TRACE(c.name);
        // In a file without refused entries the index equals the position, which lets other tests
        // here use creatures[i] for creature i.
        EXPECT_EQ(c.index, i);
        // The last fish is 47 and the first animal 48; the two kinds do not mix.
        EXPECT_EQ(c.kind, i < 48 ? CreatureKind::Fish : CreatureKind::Animal);
        // insert reports false in `second` when the name is already in the set, so the later of
        // two equal names is the one that fails.
        EXPECT_TRUE(names.insert(c.name).second) << "duplicate name";
        EXPECT_LE(c.minheight, c.maxheight);
        // The heights may be equal, but the rmin to rmax range must not be empty.
        EXPECT_LT(c.rmin, c.rmax);
    }
}

TEST_F(CatalogueTest, FirstOfEachGridIsFreeAndPricesClimb) {
    const CreatureCatalogue cat = loadCatalogue(defaultCataloguePath(), log);
    ASSERT_EQ(cat.size(), 87);
    EXPECT_EQ(cat.creatures[0].price, 0);
    EXPECT_EQ(cat.creatures[48].price, 0);
    // Each price is compared with the one before it, so the loop starts at 1. The comparison is
    // strict: two neighbours at the same price fail.
    for (int i = 1; i < 87; ++i) {
        // Creature 48 opens the animal grid at price 0, so comparing it with fish 47 would fail;
        // the climb starts again from there.
        if (i == 48) continue;
        SCOPED_TRACE(cat.creatures[static_cast<std::size_t>(i)].name);
        EXPECT_GT(cat.creatures[static_cast<std::size_t>(i)].price,
                  cat.creatures[static_cast<std::size_t>(i - 1)].price);
    }
}

TEST_F(CatalogueTest, EveryStateMachineRestsFirstAndCanRoam) {
    const CreatureCatalogue cat = loadCatalogue(defaultCataloguePath(), log);
    ASSERT_EQ(cat.size(), 87);
    for (const CreatureEntry& c : cat.creatures) {
        SCOPED_TRACE(c.name);
        const auto& a = c.animator;
        ASSERT_GE(a.parameters.size(), 3u);
        // The first state hangs on the first parameter, and that parameter defaults to true, so a
        // fresh machine has its resting state selected before anything is set.
        EXPECT_EQ(a.states.front().parameter, a.parameters.front().name);
        EXPECT_TRUE(a.parameters.front().defaultValue);
        bool roams = false;
        for (const CreatureState& s : a.states) {
            // Any one of these three parameters counts as roaming; a creature needs at least one
            // state driven by one of them.
            const bool roaming =
                s.parameter == "walk" || s.parameter == "swim" || s.parameter == "fly";
            if (roaming) {
                roams = true;
                // Stops the test when audio is missing, because the next line dereferences it.
                ASSERT_TRUE(s.audio.has_value()) << s.name;
                // Only roaming states must have a positive stateSpeed; other states with audio are
                // not held to it.
                EXPECT_GT(s.audio->stateSpeed, 0) << s.name;
            }
            if (s.audio) {
                // `clips` and `frame` are parallel lists: the point at position k belongs to the
                // clip at position k, so their lengths must match.
                EXPECT_EQ(s.audio->clips.size(), s.audio->frame.size()) << s.name;
                EXPECT_LE(s.audio->pitchmin, s.audio->pitchmax) << s.name;
            }
            for (const CreatureEvent& e : s.events) {
                EXPECT_EQ(e.function, "sesCal");
                EXPECT_GE(e.intParameter, 0);
                // intParameter is an index into the creature's own sound list: with three clips, 0
                // to 2 are valid and 3 is not.
                EXPECT_LT(e.intParameter, static_cast<int>(c.sound.clips.size())) << s.name;
                // An event exactly at the end of the state is allowed.
                EXPECT_LE(e.time, s.length) << s.name;
            }
        }
        EXPECT_TRUE(roams);
    }
}

TEST_F(CatalogueTest, FlyingCreaturesIncludeFishAndAnimalsAndFly) {
    const CreatureCatalogue cat = loadCatalogue(defaultCataloguePath(), log);
    const std::vector<int> flying = cat.flyingIndices();
    // Also guards the loop below, which would pass over an empty list without checking any
    // creature.
    ASSERT_GE(flying.size(), 4u);
    bool fish = false, animal = false;
    for (int i : flying) {
        const CreatureEntry& c = *cat.find(i);
        fish = fish || c.kind == CreatureKind::Fish;
        animal = animal || c.kind == CreatureKind::Animal;
        // A creature listed as flying must declare the "fly" parameter, or nothing could switch it
        // into flight.
        bool hasFly = false;
        for (const auto& p : c.animator.parameters)
            hasFly = hasFly || p.name == "fly";
        EXPECT_TRUE(hasFly) << c.name;
    }
    EXPECT_TRUE(fish);
    EXPECT_TRUE(animal);
}

TEST_F(CatalogueTest, BodiesAndColoursTellTheCreaturesApart) {
    const CreatureCatalogue cat = loadCatalogue(defaultCataloguePath(), log);
    std::set<std::string> fishShapes, animalShapes, looks;
    for (const CreatureEntry& c : cat.creatures) {
        (c.kind == CreatureKind::Fish ? fishShapes : animalShapes).insert(c.body.shape);
        // std::to_string prints a float with six decimals, so the channels need no separator
        // between them: 1, 0.5 and 0 become "1.0000000.5000000.000000", which splits in one way
        // only.
        looks.insert(c.body.shape + "|" + std::to_string(c.colors.primary.r) +
                     std::to_string(c.colors.primary.g) + std::to_string(c.colors.primary.b) + "|" +
                     c.colors.pattern);
    }
    EXPECT_GE(fishShapes.size(), 10u);
    EXPECT_GE(animalShapes.size(), 7u);
    EXPECT_EQ(looks.size(), 87u) << "two creatures share shape, colour and pattern";
}

// Smallest entry the parser takes without a complaint: entry(5, "animal") is named "C5", costs 10
// and has one idle state. Text in `extra` lands right after the body object, so it has to bring
// its own leading comma.
std::string entry(int index, const char* kind, const char* extra = "") {
    return std::string("{\"index\": ") + std::to_string(index) + ", \"name\": \"C" +
           std::to_string(index) + "\", \"kind\": \"" + kind + "\", \"price\": 10, \"body\": {}" +
           extra +
           ", \"animator\": {\"parameters\": [{\"name\": \"idle\", \"type\": \"bool\", "
           "\"default\": true}], \"states\": [{\"name\": \"Idle\", \"parameter\": \"idle\"}]}}";
}

TEST_F(CatalogueTest, BadFilesGiveEmptyOrPartialCataloguesWithALogLine) {
    const std::string ok0 = entry(0, "fish"), ok1 = entry(1, "animal");
    // Each row holds a label for the trace, the text to parse and a fragment the log must contain.
    const std::string cases[][3] = {
        {"not json", "{{{", "not a creature catalogue"},
        {"an array", "[1, 2]", "not a creature catalogue"},
        {"no list", "{\"version\": 1}", "no \"creatures\" list"},
        {"index out of order", "{\"creatures\": [" + ok0 + ", " + entry(5, "animal") + "]}",
         "creature 1: \"index\" must be 1; refused"},
        {"fish after animals",
         "{\"creatures\": [" + entry(0, "animal") + ", " + entry(1, "fish") + "]}",
         "a fish after the animals"},
        {"negative price",
         "{\"creatures\": [" + ok0 + ", " +
             "{\"index\": 1, \"name\": \"X\", \"kind\": \"fish\", \"price\": -5}]}",
         "\"price\" must be"},
        {"no animator",
         "{\"creatures\": [{\"index\": 0, \"name\": \"X\", \"kind\": \"fish\", \"price\": 0}]}",
         "no \"animator\""},
        {"unknown kind", "{\"creatures\": [" + entry(0, "plant") + "]}", "\"kind\" must be"},
    };
    // Creatures left per row, in the same order as `cases`. The three rows with 1 open with a good
    // entry, which stays although the second is refused; the others have nothing usable. A new row
    // needs a number here too.
    const int kept[] = {0, 0, 0, 1, 1, 1, 0, 0};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i][0]);
        // Without this a row could pass on a line logged by an earlier one.
        capture.clear();
        const CreatureCatalogue cat = parseCatalogue(cases[i][1], log, "bad.json");
        EXPECT_EQ(cat.size(), kept[i]);
        EXPECT_TRUE(capture.contains(cases[i][2]))
            << (capture.lines().empty() ? std::string("no log") : capture.lines().back());
    }
    // A good pair reads whole and quietly.
    capture.clear();
    EXPECT_EQ(parseCatalogue("{\"creatures\": [" + ok0 + ", " + ok1 + "]}", log).size(), 2);
    EXPECT_TRUE(capture.lines().empty());
}

// Entries 0 to `n` - 1, fish up to `fish`, with `bad` in place of entry `at`.
std::string listWith(int n, int fish, int at, const std::string& bad) {
    std::string list;
    // The comma goes before every entry but the first. listWith(9, 7, 5, bad) gives fish 0 to 6
    // with `bad` in place of 5, then animals 7 and 8.
    for (int i = 0; i < n; ++i)
        list += (i ? ", " : "") + (i == at ? bad : entry(i, i < fish ? "fish" : "animal"));
    return "{\"creatures\": [" + list + "]}";
}

TEST_F(CatalogueTest, ABadEntryIsRefusedAndTheOthersKeepTheirIndices) {
    // The animator is empty as well, yet the expected log names only the missing name: one reason
    // is given per refused entry.
    const std::string noName =
        "{\"index\": 5, \"kind\": \"fish\", \"price\": 10, \"body\": {}, \"animator\": {}}";
    const CreatureCatalogue cat = parseCatalogue(listWith(9, 7, 5, noName), log, "c.json");
    // size counts the creatures that were read, span the indices they are spread over: nine
    // entries with one refused give 8 and 9.
    EXPECT_EQ(cat.size(), 8);
    EXPECT_EQ(cat.span(), 9);
    EXPECT_EQ(cat.find(5), nullptr);
    // Looking up by index still reaches creature 6 after the refusal of 5; later entries do not
    // move down to fill the hole.
    ASSERT_NE(cat.find(6), nullptr);
    EXPECT_EQ(cat.find(6)->name, "C6");
    ASSERT_NE(cat.find(8), nullptr);
    EXPECT_EQ(cat.find(8)->kind, CreatureKind::Animal);
    // Seven fish were listed and the refused one was a fish, so six remain.
    EXPECT_EQ(cat.fishCount(), 6);
    ASSERT_EQ(cat.gaps.size(), 1u);
    EXPECT_EQ(cat.gaps[0].index, 5);
    // The gap remembers the kind, so a refused fish still counts as a place among the fish.
    EXPECT_EQ(cat.gaps[0].kind, CreatureKind::Fish);
    // The whole log is compared, so one line too many fails as well: first the reason for the
    // entry, then the summary for the file.
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"content: c.json: creature 5: no \"name\"; refused",
                                        "content: c.json: 8 creatures read, 1 refused"}));
}

TEST_F(CatalogueTest, StateSpeedAndLengthOutOfRangeRefuseTheEntry) {
    const struct {
        const char* state;  // members of the entry's only state
        bool kept;
        const char* line;
    } cases[] = {
        {"\"speed\": 1e30", false, "\"speed\" 1E+30 is outside -10 to 10; refused"},
        {"\"speed\": -1e30", false, "\"speed\" -1E+30 is outside -10 to 10; refused"},
        {"\"speed\": 10.5", false, "\"speed\" 10.5 is outside -10 to 10; refused"},
        {"\"length\": 1e-30", false, "\"length\" 1E-30 is outside 0.05 to 600 seconds"},
        {"\"length\": 1e30", false, "\"length\" 1E+30 is outside 0.05 to 600 seconds"},
        {"\"speed\": 10, \"length\": 600", true, ""},
        {"\"speed\": -10, \"length\": 0.05", true, ""},
        {"\"speed\": 0, \"length\": 2.5", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        capture.clear();
        // The odd entry sits between two good ones, so the test also shows that a refusal does not
        // end the reading.
        const std::string odd =
            "{\"index\": 1, \"name\": \"Odd\", \"kind\": \"fish\", \"price\": 5, \"body\": {}, "
            "\"animator\": {\"parameters\": [{\"name\": \"idle\", \"default\": true}], "
            "\"states\": [{\"name\": \"Spin\", \"parameter\": \"idle\", " +
            std::string(c.state) + "}]}}";
        const CreatureCatalogue cat = parseCatalogue(listWith(3, 3, 1, odd), log, "c.json");
        EXPECT_EQ(cat.find(1) != nullptr, c.kept);
        EXPECT_EQ(cat.size(), c.kept ? 3 : 2);
        ASSERT_NE(cat.find(2), nullptr);  // the entry after it is read either way
        if (c.kept) {
            EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
        } else {
            // The prefix names file, creature and state, which is what someone editing the JSON
            // needs to find the bad value.
            EXPECT_TRUE(capture.contains("content: c.json: creature 1: state \"Spin\": "))
                << (capture.lines().empty() ? "no log" : capture.lines()[0]);
            EXPECT_TRUE(capture.contains(c.line)) << capture.lines()[0];
        }
    }
}

TEST_F(CatalogueTest, FieldProblemsAreLoggedAndGetFallbacks) {
    // One entry with seven separate faults, none of them bad enough to refuse it. The list of
    // fragments at the end has one message for each.
    const std::string text =
        "{\"creatures\": [{\"index\": 0, \"name\": \"X\", \"kind\": \"fish\", \"price\": 3,"
        " \"minheight\": \"high\", \"colors\": {\"primary\": \"red\"},"
        " \"body\": {\"length\": -2},"
        " \"animator\": {\"parameters\": [{\"name\": \"idle\", \"default\": true},"
        "   {\"name\": \"speed\", \"type\": \"float\"}],"
        "  \"states\": [{\"name\": \"Idle\", \"parameter\": \"idle\"},"
        "   {\"name\": \"Swim\", \"parameter\": \"swim\", \"audio\": {\"clips\": [\"a\", \"b\"],"
        "    \"frame\": [0.5], \"pitchmin\": 1.2, \"pitchmax\": 0.8, \"stateSpeed\": 2}}]}}]}";
    const CreatureCatalogue cat = parseCatalogue(text, log, "odd.json");
    ASSERT_EQ(cat.size(), 1);
    const CreatureEntry& c = cat.creatures[0];
    EXPECT_FLOAT_EQ(c.minheight, 1);  // the default
    EXPECT_FLOAT_EQ(c.body.length, 1);
    ASSERT_EQ(c.animator.parameters.size(), 1u);  // the float parameter is left out
    ASSERT_EQ(c.animator.states.size(), 2u);
    EXPECT_TRUE(c.animator.states[1].parameter.empty());  // "swim" is not declared
    // The audio block survives its own faults; it is trimmed and reordered rather than dropped.
    const CreatureStateAudio& a = *c.animator.states[1].audio;
    EXPECT_EQ(a.clips.size(), 1u);  // cut to the one point given
    // The limits were given as 1.2 and 0.8; they come back exchanged, so the range keeps both
    // values with the lower one first.
    EXPECT_FLOAT_EQ(a.pitchmin, 0.8f);
    EXPECT_FLOAT_EQ(a.pitchmax, 1.2f);
    for (const char* part :
         {"\"minheight\" is not a number", "not a colour", "\"body.length\" must be above 0",
          "only bool parameters", "unknown parameter \"swim\"", "2 clips and 1 points",
          "\"pitchmax\" below \"pitchmin\""})
        EXPECT_TRUE(capture.contains(part)) << part;
}

TEST_F(CatalogueTest, MissingFileAndFolderGiveNoCreatures) {
    EXPECT_TRUE(loadCatalogue("/nonexistent/creatures.json", log).empty());
    EXPECT_TRUE(capture.contains("cannot read the creature catalogue /nonexistent/"));
    const std::string dir = ::testing::TempDir();
    // A folder is a separate case from a missing path: on Linux a file stream may open it and fail
    // only when reading.
    EXPECT_TRUE(loadCatalogue(dir, log).empty());
}

TEST(HexColor, ReadsSixAndEightDigitsAndRejectsTheRest) {
    pl::Color c;
    ASSERT_TRUE(parseHexColor("#ff8000", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    // Hex 80 is 128, so the green channel is 128 / 255, about 0.502. Six digits leave alpha at 1.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 1);
    ASSERT_TRUE(parseHexColor("#00000080", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
    // Missing '#', five digits, seven digits, letters beyond f, and a space inside an otherwise
    // right length.
    for (const char* bad : {"", "ff8000", "#ff800", "#ff80001", "#gg0000", "#ff 000"})
        EXPECT_FALSE(parseHexColor(bad, c)) << bad;
}

}  // namespace
}  // namespace pellora
