/*
 * One process-wide keeper, empty until set, decides what KeepSavedFile answers.
 */
#include "platform/saved_files.h"

#include <utility>

namespace tess {
namespace {

// Constructed on the first call, so static initialisation order does not matter.
SavedFileKeeper& Keeper() {
  static SavedFileKeeper keeper;
  return keeper;
}

}  // namespace

void SetSavedFileKeeper(SavedFileKeeper keeper) { Keeper() = std::move(keeper); }

bool KeepSavedFile(const std::string& name) {
  const SavedFileKeeper& keeper = Keeper();
  return !keeper || keeper(name);
}

}  // namespace tess
