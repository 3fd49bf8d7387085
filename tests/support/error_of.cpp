/*
 * Gives the number of the RuntimeError an operation throws, or 0 if it returns normally; other
 * exceptions pass through.
 */
#include "support/error_of.h"

#include "platform/runtime_error.h"

namespace tess::testing {

int ErrorOf(void (*operation)()) {
  try {
    operation();
  } catch (const RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

}  // namespace tess::testing
