// The run-time error number an operation raises.
#pragma once

namespace tess::testing {

// The number of the RuntimeError that operation throws, or 0 when it throws none.
int ErrorOf(void (*operation)());

}  // namespace tess::testing
