// Fuzz target: the lesson compiler's unpack on arbitrary binaries. Input:
// byte 0 chooses the file (tessarin.bin ... tessarin.dat), the rest its
// bytes. What unpack writes is compiled again, as the tool does to prove it;
// bytes the source format cannot say (padding, say) may make that differ
// from the input, but what it built must then unpack and build to itself.
#include <iostream>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "lessons/compile.h"
#include "lessons/unpack.h"
#include "script/command_table.h"

namespace {

using namespace tess;
using namespace tess::lessons;

// The bytes the source unpacked from bytes compiles to, if it unpacks.
std::optional<std::string> Rebuild(const LessonFileInfo& file, std::string_view bytes,
                                   Reporter& r) {
  static const CommandSyntax syntax(CommandTable());
  auto text = UnpackByName(file.Binary, bytes, file.Binary, r);
  if (!text) return std::nullopt;
  return CompileByName(file.Source, ParseSource(*text, file.Source, r), syntax, r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& files = LessonFiles();
  const LessonFileInfo& file = files[data[0] % files.size()];
  Reporter first;
  auto rebuilt = Rebuild(file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                         first);
  if (!rebuilt || rebuilt->empty() || std::string_view(file.Binary) == kProgressFile) return 0;
  Reporter second;
  auto again = Rebuild(file, *rebuilt, second);
  if (again != rebuilt) {
    std::cerr << file.Binary << ": built from its unpacked source, it does not unpack and build "
                                "to itself\n";
    second.Print(std::cerr);
    std::abort();
  }
  return 0;
}
