#include "platform/TaskProgress.h"

#include <gtest/gtest.h>

namespace
{

// Whichever of Cancel and Finish comes first has the last word.
TEST(TaskProgress, CancelAndFinishExcludeEachOther)
{
    TaskProgress cancelledFirst;
    EXPECT_TRUE(cancelledFirst.Cancel());
    EXPECT_TRUE(cancelledFirst.Cancel()); // still cancelled
    EXPECT_FALSE(cancelledFirst.Finish());
    EXPECT_TRUE(cancelledFirst.Cancelled());
    EXPECT_FALSE(cancelledFirst.Finished());

    TaskProgress finishedFirst;
    EXPECT_TRUE(finishedFirst.Finish());
    EXPECT_TRUE(finishedFirst.Finish());
    EXPECT_FALSE(finishedFirst.Cancel());
    EXPECT_FALSE(finishedFirst.Cancelled());
    EXPECT_TRUE(finishedFirst.Finished());
}

TEST(TaskProgress, StagesShareTheWhole)
{
    TaskProgress p;
    p.Report(1, 4);
    EXPECT_EQ(p.Permille(), 250);
    p.SetStage(0.5, 0.9);
    EXPECT_EQ(p.Permille(), 500);
    p.Report(1, 2);
    EXPECT_EQ(p.Permille(), 700);
    p.Report(5, 2); // past the end of the stage
    EXPECT_EQ(p.Permille(), 900);
    p.Report(1, 0); // no total: the stage's start
    EXPECT_EQ(p.Permille(), 500);
}

// The plain runner runs the work at once and tells how it ended.
TEST(TaskRunner, PlainRunnerTellsDoneFailedAndCancelled)
{
    TaskRunner &runner = TaskRunner::Plain();
    EXPECT_EQ(runner.Run(QString(), [](TaskProgress &) { return true; }), TaskRunner::Result::Done);
    EXPECT_EQ(runner.Run(QString(), [](TaskProgress &) { return false; }), TaskRunner::Result::Failed);
    EXPECT_EQ(runner.Run(QString(),
                         [](TaskProgress &p) {
                             p.Cancel();
                             return p.Finish();
                         }),
              TaskRunner::Result::Cancelled);
}

} // namespace
