#include "render/LruCache.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

// The keys among candidates that the cache holds. Each probe counts as a
// use, so this is called only where the order of use no longer matters.
std::string Held(LruCache<QString, int> &cache, const QString &candidates)
{
    std::string held;
    for (const QChar c : candidates)
        if (cache.Find(QString(c)))
            held += char(c.unicode());
    return held;
}

} // namespace

TEST(LruCache, DropsWhatWasUsedLeastRecentlyWithinTheCostBound)
{
    LruCache<QString, int> cache(10);
    ASSERT_NE(cache.Insert(QStringLiteral("a"), 1, 4), nullptr);
    ASSERT_NE(cache.Insert(QStringLiteral("b"), 2, 4), nullptr);
    // Using a makes b the least recently used: c drops b, not a.
    ASSERT_NE(cache.Find(QStringLiteral("a")), nullptr);
    int *c = cache.Insert(QStringLiteral("c"), 3, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c, 3);
    EXPECT_EQ(cache.Find(QStringLiteral("b")), nullptr);
    EXPECT_EQ(cache.Size(), 2);
    EXPECT_EQ(cache.Cost(), 8);
    EXPECT_EQ(*cache.Find(QStringLiteral("a")), 1);

    // One costly value drops as many old ones as it needs, oldest first.
    ASSERT_NE(cache.Insert(QStringLiteral("d"), 4, 6), nullptr); // drops c (a was used last)
    EXPECT_EQ(Held(cache, QStringLiteral("abcd")), "ad");
    ASSERT_NE(cache.Insert(QStringLiteral("e"), 5, 9), nullptr);
    EXPECT_EQ(Held(cache, QStringLiteral("abcde")), "e");
    EXPECT_EQ(cache.Cost(), 9);

    // A value dearer than the whole bound is not kept and drops nothing.
    EXPECT_EQ(cache.Insert(QStringLiteral("f"), 6, 11), nullptr);
    EXPECT_EQ(Held(cache, QStringLiteral("ef")), "e");

    // Keeping a key again replaces its value and its cost.
    ASSERT_NE(cache.Insert(QStringLiteral("e"), 7, 2), nullptr);
    EXPECT_EQ(cache.Size(), 1);
    EXPECT_EQ(cache.Cost(), 2);
    EXPECT_EQ(*cache.Find(QStringLiteral("e")), 7);
    cache.Remove(QStringLiteral("e"));
    EXPECT_EQ(cache.Size(), 0);
    EXPECT_EQ(cache.Cost(), 0);
}
