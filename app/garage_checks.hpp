#pragma once
// The asset checker's rules for the garage's scenes, on one loaded scene:
// - every object list of a catalogue (Array_Submarine: slots, specifications,
//   locker, ListLock, Button) names an object of this scene in each element,
//   no object twice, and each select button has the Image that shows the selection;
// - every buy control (Bay_Submatick) and select control (ActiveButton) sits in
//   one entry's panel, so it acts for that entry only; every panel has a select
//   control, and a buy control unless its entry starts out bought; no price is
//   below 0;
// - the sound switch (the object named "ToggleSound") is a Toggle that a click
//   does not flip: its press bindings own its state.
// The lists' lengths are checked when the scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace hadal {

void checkGarageScene(const std::string& file, const std::vector<std::unique_ptr<engine::GameObject>>& roots,
                      const std::function<void(const std::string&)>& fault);

} // namespace hadal
