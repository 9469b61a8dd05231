#include "platform/AppPaths.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Where the shared data is looked for, from a program's folder. The tree:
//   root/src/share/tesmor          the source tree's data
//   root/build/src/app             a program of the build tree (no share beside it)
//   root/build/stage/bin           an installed copy inside the build tree
//   root/build/stage/share/tesmor
//   root/build2/bin                a sibling whose name begins like the build tree
//   root/opt/bin                   an installed copy elsewhere
//   root/opt/share/tesmor
//   root/bare/bin                  a copy without its data
TEST(AppPaths, SharedResourceFolderComesFromThePrefixOrOnlyABuildTreeFallsBackToTheSource)
{
    const QString root = TestEnv::freshDir(QStringLiteral("apppaths"));
    for (const char *dir : {"src/share/tesmor", "build/src/app", "build/stage/bin", "build/stage/share/tesmor",
                            "build2/bin", "opt/bin", "opt/share/tesmor", "bare/bin"})
        ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(dir)));
    struct Case {
        const char *app;
        const char *buildRoot; // relative to root
        const char *source;
        const char *expected; // relative to root, "" for none
    };
    const Case cases[] = {
        {"opt/bin", "build", "src/share/tesmor", "opt/share/tesmor"},
        {"build/stage/bin", "build", "src/share/tesmor", "build/stage/share/tesmor"},
        {"build/src/app", "build", "src/share/tesmor", "src/share/tesmor"},
        {"build/src/app", "build", "src/share/missing", ""},
        {"bare/bin", "build", "src/share/tesmor", ""},
        {"build2/bin", "build", "src/share/tesmor", ""},
        {"build/src/app", "build/missing", "src/share/tesmor", ""},
    };
    for (const Case &c : cases) {
        const QString got = AppPaths::SharedResourceFolderFor(root + '/' + c.app, root + '/' + c.buildRoot,
                                                              root + '/' + c.source);
        const QString want = *c.expected ? QDir::cleanPath(root + '/' + c.expected) : QString();
        EXPECT_EQ(got, want) << c.app << " in " << c.buildRoot;
    }
}

} // namespace
