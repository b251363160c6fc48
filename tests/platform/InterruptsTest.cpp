// The flags raised by the terminal's signal handlers and what the checks do
// with them.
#include <gtest/gtest.h>

#include "platform/host/Interrupts.h"
#include "platform/host/RunTime.h"

namespace {
int suspensions = 0;
void countSuspension() { ++suspensions; }
}  // namespace

TEST(Interrupts, SuspensionRunsItsHandlerOnceBeforeAPendingInterrupt) {
    suspensions = 0;
    setSuspendHandler(countSuspension);
    noteSuspend();
    EXPECT_NO_THROW(checkInterrupt());
    EXPECT_NO_THROW(checkInterrupt());
    EXPECT_EQ(suspensions, 1);

    noteSuspend();
    noteInterrupt(2);
    EXPECT_THROW(checkInterrupt(), Interrupted);
    EXPECT_EQ(suspensions, 2);
    clearInterrupt();
    setSuspendHandler(nullptr);
    EXPECT_NO_THROW(checkInterrupt());
}
