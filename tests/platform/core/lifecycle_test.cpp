/*
 * Checks when the engine calls component hooks and what its lookups, references and placement give
 * as objects are built, hidden, copied and destroyed. Probes write their hooks into one CallLog,
 * and a test drives the engine with explicit frame calls, then compares the log with the exact
 * order it expects. The log is often cleared between steps so that a comparison covers a single
 * step. Hooks are held back in two ways that the tests depend on: an open BuildScope delays them
 * to its end, and a hidden object delays them until it is shown.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using namespace pl;
using pl::test::CallLog;
using pl::test::Probe;

namespace {

// Picks the lines that end in the hook's name and have something before it, so "frame" matches
// "P:frame" whatever the label is.
std::vector<std::string> only(const CallLog& log, const std::string& hook) {
    std::vector<std::string> out;
    for (auto& l : log.lines)
        if (l.size() > hook.size() && l.compare(l.size() - hook.size(), hook.size(), hook) == 0)
            out.push_back(l);
    return out;
}

}  // namespace

TEST(Lifecycle, BuildRunsCreatedAndEnabledParentFirstThenFirstEnabledBeforeFrame) {
    CallLog log;
    Engine e;
    {
        // Without the scope, the created hook would run inside addComponent, before the probe has
        // its log and label, and would leave no line.
        Engine::BuildScope scope(e);
        auto& parent = e.createObject("parent");
        auto& child = e.createObject("child", &parent);
        auto& p = parent.addComponent<Probe>();
        p.calls = &log, p.label = "P";
        auto& c = child.addComponent<Probe>();
        c.calls = &log, c.label = "C";
        auto& p2 = parent.addComponent<Probe>();
        p2.calls = &log, p2.label = "P2";
        EXPECT_TRUE(log.lines.empty()) << "hooks must wait for the end of the build";
    }
    // The order is that in which the components were added, with created and enabled paired for
    // each. P2 sits on the parent but was added after C, so it comes last.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"P:created", "P:enabled", "C:created",
                                                   "C:enabled", "P2:created", "P2:enabled"}));
    log.lines.clear();
    e.frame(1 / 60.f);
    // First-enabled hooks of all three run before any per-frame hook.
    ASSERT_GE(log.lines.size(), 6u);
    // The size check above guards this range: three first-enabled lines and at least three
    // per-frame ones.
    EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + 3),
              (std::vector<std::string>{"P:first", "C:first", "P2:first"}));
    EXPECT_EQ(only(log, "frame").size(), 3u);
    log.lines.clear();
    e.frame(1 / 60.f);
    EXPECT_TRUE(only(log, "first").empty()) << "onFirstEnabled runs once";
}

TEST(Lifecycle, HiddenObjectCreatesOnFirstShowAndHidingDisablesSubtree) {
    CallLog log;
    Engine e;
    auto& root = e.createObject("root");
    // The root is hidden before the child gets its component, so no BuildScope is needed: the
    // probe has its log and label long before its hooks run.
    root.setActive(false);
    auto& child = e.createObject("child", &root);
    auto& probe = child.addComponent<Probe>();
    probe.calls = &log, probe.label = "C";
    EXPECT_TRUE(log.lines.empty()) << "no hooks under a hidden parent";
    EXPECT_FALSE(child.activeInHierarchy());
    // Showing the root runs the hooks that were held back, on a child whose own active flag was
    // never changed.
    root.setActive(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"C:created", "C:enabled"}));
    log.lines.clear();
    e.frame(0.016f);
    root.setActive(false);
    EXPECT_EQ(only(log, "disabled").size(), 1u);
    // The component itself is still enabled; the hidden ancestor makes this false.
    EXPECT_FALSE(probe.isActiveAndEnabled());
    log.lines.clear();
    e.frame(0.016f);
    EXPECT_TRUE(only(log, "frame").empty()) << "hidden objects get no per-frame call";
    root.setActive(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"C:enabled"})) << "created runs only once";
}

TEST(Lifecycle, DisabledComponentSkipsFrameAndReenableKeepsStart) {
    CallLog log;
    Engine e;
    auto& o = e.createObject("o");
    auto& p = test::addProbe(o, log, "P");
    e.frame(0.016f);
    EXPECT_EQ(p.frames, 1);
    p.setEnabled(false);
    e.frame(0.016f);
    EXPECT_EQ(p.frames, 1);
    p.setEnabled(true);
    // The frame count goes on from 1 to 2 and the first-enabled hook isn't repeated, so a pause by
    // setEnabled doesn't start the component afresh.
    e.frame(0.016f);
    EXPECT_EQ(p.frames, 2);
    EXPECT_EQ(only(log, "first").size(), 1u);
}

TEST(Lifecycle, ComponentEnabledLaterGetsFirstEnabledBeforeItsFirstFrame) {
    CallLog log;
    Engine e;
    auto& o = e.createObject("o");
    Probe* p;
    {
        Engine::BuildScope scope(e);
        p = &o.addComponent<Probe>();
        p->calls = &log, p->label = "P";
        // Disabled before the scope ends, so the hooks see it as disabled: created depends on the
        // object being shown, while enabled also needs the component to be on.
        p->setEnabled(false);
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"P:created"}));
    e.frame(0.016f);
    EXPECT_EQ(p->frames, 0);
    p->setEnabled(true);
    // setEnabled calls this hook at once, but the first-enabled hook waits for the next frame.
    EXPECT_EQ(log.lines.back(), "P:enabled");
    log.lines.clear();
    e.frame(0.016f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"P:first", "P:frame", "P:late"}));
}

TEST(Lifecycle, DestroyIsDeferredRefsEmptyAtOnceAndHooksRunAtFlush) {
    CallLog log;
    Engine e;
    auto& parent = e.createObject("parent");
    auto& child = e.createObject("child", &parent);
    test::addProbe(parent, log, "P");
    auto& c = test::addProbe(child, log, "C");
    // Both references point into the child, while the destroy below names just the parent, so they
    // show that the request reaches the whole subtree at once.
    Ref<GameObject> childRef = child;
    Ref<Probe> probeRef = c;
    e.frame(0.016f);
    log.lines.clear();
    e.destroy(parent);
    EXPECT_FALSE(childRef) << "a reference reads as empty once destruction is requested";
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(e.find("child"), nullptr);
    EXPECT_TRUE(log.lines.empty()) << "hooks wait for the flush at the end of the frame";
    e.frame(0.016f);
    EXPECT_TRUE(only(log, "frame").empty()) << "what is destroyed is skipped";
    // The whole subtree is disabled, parent first, before the first destroyed hook runs, so a
    // component can still find its relatives intact while it is being disabled.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"P:disabled", "C:disabled", "P:destroyed", "C:destroyed"}));
    EXPECT_EQ(e.objectCount(), 0u);
    EXPECT_EQ(e.table().liveCount(), 0u);
    // The freed slot is reused, and the old reference stays empty.
    auto& fresh = e.createObject("fresh");
    EXPECT_FALSE(childRef);
    // A new reference finds the new object, while the old one doesn't mistake it for the child
    // that is gone.
    EXPECT_EQ(Ref<GameObject>(fresh).get(), &fresh);
}

TEST(Lifecycle, DelayedDestroyWaitsInGameTime) {
    Engine e;
    auto& o = e.createObject("o");
    Ref<GameObject> r = o;
    // The first loop reaches 30 * 0.02 = 0.6 s, short of the delay, and the second 55 * 0.02 = 1.1
    // s, past it.
    e.destroy(o, 1.0f);
    for (int i = 0; i < 30; ++i)
        e.frame(0.02f);
    EXPECT_TRUE(r);
    for (int i = 0; i < 25; ++i)
        e.frame(0.02f);
    EXPECT_FALSE(r);
}

TEST(Lifecycle, TemplateCopyClonesTreeRemapsRefsAndRunsHooksAfterwards) {
    struct Pointer : ComponentOf<Pointer> {
        PL_COMPONENT("Pointer");

        Ref<GameObject> target;
        // Stays -1 until onCreated runs, then holds 1 if the target was set by that time and 0 if
        // it was empty.
        int createdSawTarget = -1;
        void onCreated() override { createdSawTarget = target ? 1 : 0; }
        // The engine passes a map from originals to copies. A component has to hand it each
        // reference it holds, or the copy would go on pointing into the template.
        void remapRefs(const RefRemap& m) override { m(target); }
    };
    Engine e;
    auto& tmpl = e.createObject("tmpl");
    tmpl.setTag("jewel");
    // Hidden before it gets components, so the template's own onCreated doesn't run and
    // createdSawTarget is still -1 when it is copied.
    tmpl.setActive(false);
    auto& inner = e.createObject("inner", &tmpl);
    auto& outside = e.createObject("outside");
    tmpl.addComponent<Pointer>().target = inner;
    inner.addComponent<Pointer>().target = outside;
    tmpl.setLocalPosition({1, 2, 3});
    auto& copy = e.instantiate(tmpl);
    copy.setActive(true);
    ASSERT_EQ(copy.childCount(), 1);
    auto* p = copy.getComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->target.get(), copy.child(0)) << "a ref inside the tree points at the copy";
    // The target lies outside the copied tree, so the map has no copy for it and leaves the
    // reference as it was.
    EXPECT_EQ(copy.child(0)->getComponent<Pointer>()->target.get(), &outside);
    EXPECT_EQ(p->createdSawTarget, 1);
    EXPECT_EQ(copy.tag(), "jewel");
    EXPECT_EQ(copy.position(), Vec3(1, 2, 3));
    EXPECT_EQ(e.findAllWithTag("jewel").size(), 1u) << "the hidden template is not found";
}

TEST(Lifecycle, LookupsFollowSceneOrderAndSkipHidden) {
    Engine e;
    auto& a = e.createObject("a");
    a.setTag("t");
    auto& b = e.createObject("b", &a);
    b.setTag("t");
    auto& c = e.createObject("c");
    c.setTag("t");
    c.setActive(false);
    // The order is a parent, then its child. The hidden c is left out of tag lookups and find, but
    // rootObjects and findAny still give it.
    EXPECT_EQ(e.findWithTag("t"), &a);
    EXPECT_EQ(e.findAllWithTag("t"), (std::vector<GameObject*>{&a, &b}));
    EXPECT_EQ(e.rootObjects(), (std::vector<GameObject*>{&a, &c}));
    EXPECT_EQ(e.find("c"), nullptr);
    EXPECT_EQ(e.findAny("c"), &c);
    EXPECT_EQ(a.findChild("b"), &b);
}

TEST(Lifecycle, WorldPlacementFollowsParents) {
    Engine e;
    auto& p = e.createObject("p");
    p.setPosition({10, 0, 0});
    // A quarter turn about y takes +z to +x. The child's (0, 0, 1), doubled by the parent's scale,
    // becomes (2, 0, 0), and the parent's position makes it x = 12.
    p.setRotation(Quat::euler(0, 90, 0));
    p.setLocalScale({2, 2, 2});
    auto& c = e.createObject("c", &p);
    c.setLocalPosition({0, 0, 1});
    Vec3 w = c.position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // The second argument keeps the world placement, so the child's local scale takes over the
    // parent's factor of 2.
    c.setParent(nullptr, true);
    EXPECT_NEAR(c.position().x, 12, 1e-4);
    EXPECT_NEAR(c.localScale().x, 2, 1e-4);
}

TEST(Lifecycle, ApplicationPauseReachesLiveComponents) {
    CallLog log;
    Engine e;
    auto& o = e.createObject("o");
    test::addProbe(o, log, "P");
    auto& hidden = e.createObject("h");
    test::addProbe(hidden, log, "H");
    hidden.setActive(false);
    log.lines.clear();
    e.setApplicationPaused(true);
    // Asking for a state that already holds calls no hook, so two pauses leave a single line. The
    // hidden probe gets neither call.
    e.setApplicationPaused(true);
    e.setApplicationPaused(false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"P:paused", "P:resumed"}));
}

TEST(Lifecycle, ShowingInALaterBuildCreatesComponentsMadeHiddenInAnEarlierOne) {
    CallLog log;
    Engine e;
    GameObject* hidden;
    {
        Engine::BuildScope scope(e);
        hidden = &e.createObject("hidden");
        // Still hidden when the scope closes, so the created hook stays owed beyond this build and
        // has to be picked up by a later one.
        hidden->setActive(false);
        auto& p = hidden->addComponent<Probe>();
        p.calls = &log, p.label = "H";
    }
    EXPECT_TRUE(log.lines.empty());
    {
        Engine::BuildScope scope(e);
        hidden->setActive(true);
        EXPECT_TRUE(log.lines.empty()) << "hooks wait for the end of the build";
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"H:created", "H:enabled"}));
}
