#pragma once
// Loads every scene of the build order and every template, and checks that
// every template, object path, component and method named by a button or an
// animation event exists, and that every charge meter can run empty.
#include <iosfwd>

namespace engine {
class World;
}

namespace hadal {

// Prints each fault and a last line with the totals; true when there is none.
bool checkAssets(engine::World& world, std::ostream& out);

} // namespace hadal
