#include <gtest/gtest.h>

#include "platform/physics/internal/contact_tracker.h"

using pl::detail::ContactTracker;

TEST(ContactTracker, NewPairsOnlyAndEitherOrder) {
    using Pairs = std::vector<ContactTracker::Pair>;
    using Began = std::vector<std::size_t>;
    ContactTracker t;
    EXPECT_EQ(t.update(Pairs{{1, 2}, {3, 4}}), (Began{0, 1}));
    EXPECT_EQ(t.update(Pairs{{2, 1}, {3, 4}, {5, 6}}), (Began{2})) << "(2, 1) is (1, 2)";
    EXPECT_EQ(t.update(Pairs{{5, 6}}), (Began{}));
    EXPECT_EQ(t.update(Pairs{{1, 2}, {5, 6}}), (Began{0})) << "ended, then began again";
    EXPECT_EQ(t.update(Pairs{{7, 8}, {8, 7}}), (Began{0})) << "a pair listed twice counts once";
    EXPECT_EQ(t.size(), 1u);
}

TEST(ContactTracker, ForgettingAKeyMakesItsPairsNewAgain) {
    using Pairs = std::vector<ContactTracker::Pair>;
    ContactTracker t;
    t.update(Pairs{{1, 2}, {1, 3}, {4, 5}});
    t.forget(1);
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(t.update(Pairs{{1, 2}, {1, 3}, {4, 5}}), (std::vector<std::size_t>{0, 1}));
}
