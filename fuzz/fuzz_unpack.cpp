// Fuzz target: the lesson compiler's unpack on arbitrary binaries. Input:
// byte 0 chooses the file (tessarin.bin ... tessarin.dat), the rest its
// bytes. A binary that unpacks must build back byte for byte from the source
// it gave (tessarin.dat only to its names: its scores are not in a source).
#include <iostream>
#include <string>

#include "fuzz_support.h"
#include "lessons/compile.h"
#include "lessons/unpack.h"
#include "script/command_table.h"

using namespace tess;
using namespace tess::lessons;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const CommandSyntax syntax(CommandTable());
  const auto& files = LessonFiles();
  const LessonFileInfo& file = files[data[0] % files.size()];
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  Reporter r;
  auto text = UnpackByName(file.Binary, bytes, file.Binary, r);
  if (!text) return 0;
  Reporter again;
  SourceFile source = ParseSource(*text, file.Source, again);
  std::string rebuilt = CompileByName(file.Source, source, syntax, again);
  bool same = std::string_view(file.Binary) == kProgressFile
                  ? rebuilt.size() == bytes.size()
                  : rebuilt == bytes;
  if (!same) {
    std::cerr << file.Binary << ": unpacked and rebuilt, the bytes differ\n";
    again.Print(std::cerr);
    std::abort();
  }
  return 0;
}
