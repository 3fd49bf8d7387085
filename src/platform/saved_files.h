// Hosts whose files live in memory until they are written back (the
// browser's storage) are told when a file has been written whole and flushed.
#pragma once

#include <functional>
#include <string>

namespace tess {

// Makes the file of that name in the current directory last; false when the
// host could not keep it.
using SavedFileKeeper = std::function<bool(const std::string& name)>;

void SetSavedFileKeeper(SavedFileKeeper keeper);  // an empty keeper removes it

// True at once without a keeper: the file system itself keeps what was written.
bool KeepSavedFile(const std::string& name);

}  // namespace tess
