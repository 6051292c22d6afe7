// The movers workload counts the same contacts as the peer engine (about 1,040 at N = 100).
#include "bench/movers_workload.hpp"

#include <gtest/gtest.h>

TEST(MoversWorkload, CountsTheContactsThePeerEngineCounts) {
    movers::Workload w(100);
    w.world->types().add<movers::Mover>();
    w.run();
    EXPECT_NEAR(static_cast<double>(w.contactBegins), 1040.0, 6.0);
}
