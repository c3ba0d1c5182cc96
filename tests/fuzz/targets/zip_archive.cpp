// Archives a handheld returns: any bytes at all must extract cleanly or
// fail with a code, and nothing may be written outside the target folder.
#include <dirent.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "arcunpack/ArcUnpack.h"
#include "arcunpack/Unzip.h"

namespace {

int removeOne(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// A folder of its own in the temporary folder, removed with what is in it
// when the run ends: a run of the suite left one behind each time.
const std::string& root() {
  static std::string r = [] {
    const char* tmp = getenv("TMPDIR");
    std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-zip-XXXXXX";
    if (!mkdtemp(t.data())) abort();
    return t;
  }();
  // Registered after r is made, so that it runs before r is let go.
  static const bool removedAtExit = (atexit([] { nftw(r.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS); }), true);
  (void)removedAtExit;
  return r;
}

// The folder holds the archive and the target folder, nothing else.
void checkNothingOutside() {
  DIR* d = opendir(root().c_str());
  if (!d) abort();
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != ".." && n != "in.zip" && n != "out") {
      fprintf(stderr, "written outside the target: %s\n", n.c_str());
      abort();
    }
  }
  closedir(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string zip = root() + "/in.zip", out = root() + "/out";
  FILE* f = fopen(zip.c_str(), "wb");
  if (!f) abort();
  fwrite(data, 1, size, f);
  fclose(f);
  arcunpack::ResetState();
  arcunpack::ExtractMatching(zip, out, "*.*", nullptr, nullptr);
  checkNothingOutside();
  arcunpack::UnZipFolder(zip, out, size % 2 == 0, false);
  checkNothingOutside();
  nftw(out.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
  return 0;
}
