// Pointing targets: the items of the selector that waits, as cells the
// pointer can be over.
#include "screen/screen.h"
#include "screen/toolkit_state.h"

namespace tess {

using toolkit::State;

PointTargets::PointTargets(std::vector<PointTarget> targets, Highlight highlight)
    : outerTargets_(std::move(State.Targets)), outerHighlight_(std::move(State.HighlightTarget)) {
  State.Targets = std::move(targets);
  State.HighlightTarget = std::move(highlight);
}

PointTargets::~PointTargets() {
  State.Targets = std::move(outerTargets_);
  State.HighlightTarget = std::move(outerHighlight_);
}

// Where targets overlap, the first declared wins.
int PointTargetAt(int col, int row) {
  for (size_t i = 0; i < State.Targets.size(); ++i) {
    const PointTarget& t = State.Targets[i];
    if (row == t.Row && col >= t.Col1 && col <= t.Col2) return static_cast<int>(i) + 1;
  }
  return 0;
}

const std::vector<PointTarget>& DeclaredPointTargets() { return State.Targets; }

}  // namespace tess
