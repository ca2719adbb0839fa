/*
 * Checks the random helpers for repeatable sequences, exact range ends and even spread.
 * RandomStream objects carry their own state from a seed, while the static Random functions share
 * one state that Seed restarts. The statistical tests use fixed seeds, so they draw the same
 * numbers on each run and cannot fail by chance.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

using namespace platform;

TEST(RandomTest, ASeedGivesTheSameSequenceEverywhere) {
    // Pinned values: a change here breaks recorded replays and seeded tests on other machines.
    RandomStream ints(42);
    for (int expected : {42, 67, 76, 14, 26, 35, 20, 24})
        EXPECT_EQ(ints.RangeInt(0, 100), expected);
    RandomStream floats(42);
    for (float expected : {-0.250919759f, 0.593086004f, 0.901428699f, -0.633130431f})
        EXPECT_FLOAT_EQ(floats.RangeFloat(-1, 1), expected);

    // Repeating the seed repeats the values only if the draws come in the same order, here an int
    // and then a float.
    Random::Seed(7);
    int first = Random::RangeInt(0, 1000);
    float second = Random::Value();
    Random::Seed(7);
    EXPECT_EQ(Random::RangeInt(0, 1000), first);
    EXPECT_EQ(Random::Value(), second);
}

TEST(RandomTest, RangeIntIsHalfOpen) {
    struct Case {
        int a, b;
    } cases[] = {{0, 100}, {-8, 8}, {50, 200}, {0, 1}, {-200, 200}};
    RandomStream s(1);
    for (auto& c : cases) {
        std::set<int> seen;
        // The widest range has 400 values, so each is expected about 50 times and a missing one
        // points to an unreachable value.
        for (int i = 0; i < 20000; ++i) {
            int v = s.RangeInt(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        EXPECT_EQ(int(seen.size()), c.b - c.a) << c.a << ".." << c.b; // every value reachable
    }
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(s.RangeInt(5, 5), 5);
    EXPECT_EQ(s.RangeInt(7, 3), 7);
    for (int i = 0; i < 100; ++i) {
        // The width of this range does not fit in an int, so computing it in int would overflow.
        int v = s.RangeInt(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, RangeFloatAndValueAreClosed) {
    struct Case {
        float a, b;
    } cases[] = {{-1, 1}, {0.5f, 1.5f}, {0.1f, 0.7f}, {3, 3}, {2, -2}};
    RandomStream s(2);
    for (auto& c : cases) {
        // The observed minimum starts at the high end and the maximum at the low end, so the first
        // draw replaces them. Reversed bounds such as 2 and -2 are valid here, unlike in RangeInt.
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b), min = hi, max = lo;
        for (int i = 0; i < 20000; ++i) {
            float v = s.RangeFloat(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            min = std::min(min, v);
            max = std::max(max, v);
        }
        // The draws spread over the whole range.
        EXPECT_LE(min, lo + (hi - lo) * 0.01f);
        EXPECT_GE(max, hi - (hi - lo) * 0.01f);
    }
}

TEST(RandomTest, InsideUnitCircleIsUniformOverTheDisc) {
    RandomStream s(3);
    constexpr int N = 40000;
    int quadrant[4] = {};
    double sumSquaredRadius = 0;
    for (int i = 0; i < N; ++i) {
        Vec2 p = s.InsideUnitCircle();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        // A negative x adds 1 and a negative y adds 2, giving an index from 0 to 3.
        quadrant[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)]++;
        sumSquaredRadius += p.SqrMagnitude();
    }
    for (int q : quadrant)
        EXPECT_NEAR(q, N / 4, N / 50);
    // Uniform over the area puts the mean squared radius at 1/2 (a uniform radius would give 1/3).
    EXPECT_NEAR(sumSquaredRadius / N, 0.5, 0.01);
}

TEST(RandomTest, PickReachesEveryItemAndNothingFromAnEmptyList) {
    RandomStream s(4);
    EXPECT_EQ(s.Pick(std::vector<std::string>{}), std::nullopt);
    std::vector<std::string> pool{"w5", "w7", "w9"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(*s.Pick(pool));
    EXPECT_EQ(seen.size(), pool.size());
    EXPECT_EQ(Random::Pick(std::vector<int>{8}), 8);
}

TEST(RandomTest, WeightedIndexBoundaries) {
    std::vector<int> reels{10, 10, 20, 20, 30};
    struct Case {
        // The running totals are 10, 20, 40, 60 and 90, and the first total above the roll wins:
        // 19 gives index 1 and 20 gives index 2. A roll of 90 or more finds none and gives -1.
        int roll, index;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {89, 4}, {90, -1}, {150, -1}, {-1, 0}};
    for (auto& c : cases)
        EXPECT_EQ(Random::WeightedIndex(reels, c.roll), c.index) << c.roll;
    EXPECT_EQ(Random::WeightedIndex(std::vector<int>{}, 0), -1);
    // Entries of weight zero can never be picked, not even by a roll of 0.
    EXPECT_EQ(Random::WeightedIndex(std::vector<int>{0, 0, 5}, 0), 2);
}
