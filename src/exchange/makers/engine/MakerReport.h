#pragma once
// The run of a manufacturer report: the row's file set written through its
// writer, then the print file, then the set's sendings. The writers take
// the run (exchange/makers/engine/MakerRun.h) and know nothing of this
// dispatch.
#include <functional>

namespace lmw::maker {

struct MakerRun;

// The run: refuses an empty export folder first, makes the folder, writes
// the row's file set and then the print file with the stamp and closing
// lines. Errors raise (std::runtime_error, fs::IoError) after the store
// lock, when taken, is released.
void RunMakerReport(MakerRun& run);

// The writers of a family built on this engine in a folder of its own,
// installed when its windows are registered. `write` writes the row's set
// (false: not one of the family's); `send` sends it after the print file,
// a failure in run.sendError.
struct MakerFamilySets {
  std::function<bool(MakerRun&)> write;
  std::function<void(MakerRun&)> send;
};
void InstallMakerFamilySets(MakerFamilySets sets);

}  // namespace lmw::maker
