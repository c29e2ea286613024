// The grown-up gate in front of the in-house ads' links, driven by taps on the real first scene:
// the interstitial's "Get" control and the banner picture bring up the gate instead of the link;
// only the right answer opens it, read off the screen as a grown-up reads it.

#include <map>
#include <sstream>

#include "app/gate_question.h"
#include "platform/ui/text.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

const char* kFeed = R"({
    "bannerImg": ["/pic/0.png"], "bannerUrl": ["https://a.example/banner"],
    "bannerRefreshSecond": [60], "bannerRandom": 0,
    "gecisImg": ["/pic/5.png"], "gecisUrl": ["market://details?id=com.a.game"],
    "gecisRefreshSayisi": [5], "gecisRandom": 0})";

std::string textOf(AdWorld& w, const std::string& name) {
    pl::GameObject* o = w.engine.findAny(name);
    const pl::Text* t = o ? o->getComponent<pl::Text>() : nullptr;
    return t ? t->text : "";
}

// Reads a number written in words ("forty-seven") back; -1 when it is not one.
int wordsToNumber(const std::string& words) {
    for (int n = 0; n < 100; ++n)
        if (numberInWords(n) == words) return n;
    return -1;
}

// The answer to the question on the screen ("What is A plus B?"), worked out from its words.
int answerOnScreen(AdWorld& w) {
    std::istringstream in(textOf(w, "ParentalGateQuestion"));
    std::string what, is, a, plus, b;
    in >> what >> is >> a >> plus >> b;
    if (what != "What" || is != "is" || plus != "plus" || b.empty() || b.back() != '?') return -1;
    b.pop_back();
    const int x = wordsToNumber(a), y = wordsToNumber(b);
    return x < 0 || y < 0 ? -1 : x + y;
}

// The answer button whose label shows `value`, or "" when none or more than one does.
std::string buttonShowing(AdWorld& w, int value) {
    std::string found;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "ParentalGateAnswer" + std::to_string(i);
        if (pl::GameObject* b = w.engine.findAny(name); b && b->childCount() > 0) {
            const pl::Text* t = b->child(0)->getComponent<pl::Text>();
            if (t && t->text == std::to_string(value)) {
                if (!found.empty()) return "";
                found = name;
            }
        }
    }
    return found;
}

// A button showing a wrong answer.
std::string wrongButton(AdWorld& w, int right) {
    for (int i = 0; i < 3; ++i) {
        const std::string name = "ParentalGateAnswer" + std::to_string(i);
        if (buttonShowing(w, right) != name) return name;
    }
    return "";
}

// The feed read, the launch ad closed, the first-opening screen's start action taken: the app
// as a child plays it, with the in-house banner up.
void openApp(AdWorld& w) {
    serveFeed(w, kFeed);
    passLaunchAd(w);
    w.settleHttp();
    ASSERT_TRUE(w.runUntil([&] { return w.engine.find("StartButton") != nullptr; }));
    ASSERT_TRUE(w.tap("StartButton"));
    w.run(0.2f);
    ASSERT_EQ(w.engine.find("IlkAcilis"), nullptr);
    w.quelvo().ShowBanner();
    w.run(0.1f);
}

enum class Reply { Right, Wrong, Close };

struct Case {
    const char* link;  // the control tapped
    Reply reply;
    const char* logLine;
    std::vector<std::string> opened;
};

TEST(ParentalGateTest, EveryLinkWaitsForTheGateAndOnlyTheRightAnswerOpensIt) {
    const Case cases[] = {
        {"AdsOpen", Reply::Right, "parental gate: passed", {"market://details?id=com.a.game"}},
        {"AdsOpen", Reply::Wrong, "parental gate: failed", {}},
        {"AdsOpen", Reply::Close, "parental gate: failed (closed)", {}},
        {"QuelvoBanner", Reply::Right, "parental gate: passed", {"https://a.example/banner"}},
        {"QuelvoBanner", Reply::Wrong, "parental gate: failed", {}},
        {"QuelvoBanner", Reply::Close, "parental gate: failed (closed)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " " + c.logLine);
        AdWorld w;
        openApp(w);
        const bool interstitial = std::string(c.link) == "AdsOpen";
        if (interstitial) {
            w.quelvo().ShowInterstitial();
            w.run(0.1f);
            ASSERT_TRUE(w.quelvo().IsInterstitialOpen());
        }
        ASSERT_TRUE(w.tap(c.link));
        EXPECT_TRUE(w.links->opened().empty()) << "the tap alone opened the link";
        ASSERT_NE(w.engine.find("ParentalGate"), nullptr) << "no gate";
        EXPECT_EQ(w.logs->count("parental gate: shown"), 1);

        const int right = answerOnScreen(w);
        ASSERT_GE(right, 22) << textOf(w, "ParentalGateQuestion");
        ASSERT_NE(buttonShowing(w, right), "") << "the right answer is on exactly one button";
        const std::string control = c.reply == Reply::Right   ? buttonShowing(w, right)
                                    : c.reply == Reply::Wrong ? wrongButton(w, right)
                                                              : "ParentalGateClose";
        ASSERT_TRUE(w.tap(control));

        EXPECT_EQ(w.engine.find("ParentalGate"), nullptr) << "the gate stays up";
        EXPECT_EQ(w.logs->count(c.logLine), 1);
        EXPECT_EQ(w.links->opened(), c.opened);
        if (interstitial) {
            // Behind the gate the interstitial is as it was: open, the game paused, its close
            // control working.
            EXPECT_TRUE(w.quelvo().IsInterstitialOpen());
            EXPECT_EQ(w.engine.time().timeScale(), 0);
            ASSERT_TRUE(w.tap("AdsClose"));
            EXPECT_FALSE(w.quelvo().IsInterstitialOpen());
            EXPECT_EQ(w.engine.time().timeScale(), 1);
        }
    }
}

TEST(ParentalGateTest, NothingBehindTheGateTakesATap) {
    AdWorld w;
    openApp(w);
    w.quelvo().ShowInterstitial();
    w.run(0.1f);
    ASSERT_TRUE(w.tap("AdsOpen"));
    ASSERT_TRUE(w.gate().IsShown());
    // The interstitial's close control lies under the dimmed screen.
    ASSERT_TRUE(w.tap("AdsClose"));
    EXPECT_TRUE(w.quelvo().IsInterstitialOpen());
    EXPECT_TRUE(w.gate().IsShown());
    // A second link tap while the gate is up brings no second question.
    w.quelvo().OpenGecisUrl();
    EXPECT_EQ(w.logs->count("parental gate: shown"), 1);
    EXPECT_TRUE(w.links->opened().empty());
}

TEST(ParentalGateTest, EachShowingAsksANewQuestionFromTheSeededRandom) {
    AdWorld w;
    openApp(w);
    auto ask = [&] {
        w.quelvo().OpenBannerUrl();
        const std::string q = textOf(w, "ParentalGateQuestion");
        EXPECT_TRUE(w.tap("ParentalGateClose"));
        return q;
    };
    w.engine.random().seed(2024);
    std::vector<std::string> first;
    for (int i = 0; i < 6; ++i)
        first.push_back(ask());
    std::map<std::string, int> distinct;
    for (const auto& q : first)
        ++distinct[q];
    EXPECT_GE(distinct.size(), 5u) << "the questions hardly change";
    w.engine.random().seed(2024);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ask(), first[static_cast<std::size_t>(i)]) << "the same seed, the same question";
}

TEST(ParentalGateTest, TheGateOutlastsSceneLoadsAndGuardsTheBannerInTheGarage) {
    AdWorld w;
    openApp(w);  // the start action has reloaded the first scene once
    EXPECT_EQ(w.engine.findAllWithTag("parentalGate").size(), 1u);
    w.engine.loadScene("Garaj");
    w.run(0.2f);
    ASSERT_NE(w.engine.find("GarajRoot"), nullptr);
    ASSERT_TRUE(w.tap("QuelvoBanner"));
    EXPECT_TRUE(w.links->opened().empty());
    ASSERT_TRUE(w.gate().IsShown());
    ASSERT_TRUE(w.tap(buttonShowing(w, answerOnScreen(w))));
    EXPECT_EQ(w.links->opened(), (std::vector<std::string>{"https://a.example/banner"}));
}

TEST(ParentalGateTest, TheSettingTurnsTheGateOff) {
    AdWorld w;
    w.engine.services().get<pl::Settings>().set("parentalGate", "false");
    openApp(w);
    ASSERT_TRUE(w.tap("QuelvoBanner"));
    EXPECT_EQ(w.links->opened(), (std::vector<std::string>{"https://a.example/banner"}));
    EXPECT_FALSE(w.gate().IsShown());
    EXPECT_FALSE(w.logs->contains("parental gate"));
}

TEST(ParentalGateTest, QuestionsAreTwoDigitSumsInWordsWithThreeDifferentAnswers) {
    const std::pair<int, const char*> words[] = {{0, "zero"},         {7, "seven"},
                                                 {13, "thirteen"},    {20, "twenty"},
                                                 {47, "forty-seven"}, {99, "ninety-nine"}};
    for (const auto& [n, text] : words)
        EXPECT_EQ(numberInWords(n), text);
    pl::Random random(5);
    for (int i = 0; i < 500; ++i) {
        const GateQuestion q = makeGateQuestion(random);
        ASSERT_TRUE(q.first >= 11 && q.first <= 49 && q.second >= 11 && q.second <= 49);
        ASSERT_EQ(q.text.find_first_of("0123456789"), std::string::npos) << q.text;
        const int sum = q.first + q.second;
        ASSERT_EQ(q.answers[static_cast<std::size_t>(q.right)], sum);
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                ASSERT_NE(q.answers[static_cast<std::size_t>(a)],
                          q.answers[static_cast<std::size_t>(b)]);
    }
}

}  // namespace
}  // namespace pellora::test
