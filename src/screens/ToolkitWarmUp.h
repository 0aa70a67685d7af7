#pragma once

#include <functional>

// The toolkit's first use of the windows' font and of each kind of control
// (the font database and its fallbacks, the style's first polish, the first
// layout of a tab strip, a combo box with its completer, a grid, an MDI
// frame) costs the run's first task window some 10-30 ms that no later
// opening pays. WarmUpToolkitWhileIdle pays it beforehand, one kind of
// control per turn of the event loop, while the operator is typing the
// password: no turn holds the thread for long, and nothing it makes is left
// behind. `done` is called after the last step.
void WarmUpToolkitWhileIdle(std::function<void()> done = {});
