// The library's main module: the UnZip export and the moving-up step.
#include "arcunpack/ArcUnpack.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "arcunpack/Unzip.h"
#include "arcunpack/ZipTypes.h"

#define ARCUNPACK_EXPORT __attribute__((visibility("default")))

namespace arcunpack {

namespace {

std::vector<std::string>* gNames = nullptr;

void CollectEntryName(int32_t, EntryNotice* n) {
  if (n->code != kNoticeSummary && gNames) gNames->push_back(n->name);
}

std::string fromPascal(const unsigned char* p) {
  return p ? std::string(reinterpret_cast<const char*>(p) + 1, p[0]) : std::string();
}

bool exists(const std::string& path) {
  struct stat st{};
  return ::stat(OsPath(path).c_str(), &st) == 0;
}

// Loading the library starts it afresh.
__attribute__((constructor)) void onLoad() { ResetState(); }

}  // namespace

bool MoveFileUp(const std::string& from, const std::string& to) {
  const std::string src = OsPath(from);
  struct stat st{};
  if (::lstat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  // Within one folder tree a rename replaces the destination whole and keeps
  // the file's time and mode.
  return std::rename(src.c_str(), OsPath(to).c_str()) == 0;
}

LastFailure& lastResult() {
  static LastFailure last;
  return last;
}

bool UnZipFolder(const std::string& archive, const std::string& target, bool keepFolders, bool deleteArchive) {
  // Kept here and published on return: an UnZip run from the pump while
  // this one extracts has its own result.
  LastFailure result;
  struct Publish {
    LastFailure& r;
    ~Publish() { lastResult() = r; }
  } publish{result};
  std::vector<std::string> names;
  bool complete = false;
  if (!archive.empty() && !target.empty() && exists(archive)) {
    gNames = &names;
    const int listed = ListMatching(archive, "*.*", CollectEntryName);
    gNames = nullptr;
    const int extracted = ExtractMatching(archive, target, "*.*", nullptr, nullptr);
    complete = listed > 0 && extracted == listed;
    if (!complete) result = LastExtractFailure();
    if (!complete && result.code == 0) result = {listed > 0 ? kCannotWrite : kNoDirectory, archive};
  }
  // A missing archive is nothing to extract, and nothing is said of it.
  const std::string folder =
      !target.empty() && (target.back() == '\\' || target.back() == '/') ? target : target + '\\';
  if (!keepFolders && !target.empty()) {
    std::vector<std::string> safe;
    for (const std::string& n : names)
      if (auto s = SafeEntryName(n)) safe.push_back(*s);
    for (const std::string& s : safe) {
      if (FolderPart(s).empty()) continue;
      if (!MoveFileUp(folder + s, folder + FilePart(s))) {
        result = {kCannotWrite, s};
        return false;
      }
    }
    for (const std::string& s : safe)
      for (std::string part = FolderPart(s); !part.empty(); part = FolderPart(part))
        ::rmdir(OsPath(folder + part).c_str());
  }
  // An archive holds what the handheld sent: it goes only once all of it is out.
  if (deleteArchive && complete) ::unlink(OsPath(archive).c_str());
  return complete;
}

}  // namespace arcunpack

extern "C" ARCUNPACK_EXPORT void UnZip(const unsigned char* archivePath, const unsigned char* targetFolder,
                                       unsigned char keepFolders, unsigned char deleteArchive) {
  const std::string archive = arcunpack::fromPascal(archivePath), target = arcunpack::fromPascal(targetFolder);
  if (archive.find('\0') != std::string::npos || target.find('\0') != std::string::npos) return;
  arcunpack::UnZipFolder(archive, target, keepFolders != 0, deleteArchive != 0);
}

extern "C" ARCUNPACK_EXPORT void ArcUnpackSetHooks(ArcUnpackPumpFn pump, ArcUnpackKeyDownFn keyDown,
                                                   ArcUnpackTicksFn ticks) {
  arcunpack::Hooks h;
  h.pump = pump;
  h.keyDown = keyDown;
  h.ticks = ticks;
  arcunpack::SetHooks(h);
}

extern "C" ARCUNPACK_EXPORT int ArcUnpackLastResult(unsigned char* entry) {
  const arcunpack::LastFailure& f = arcunpack::lastResult();
  if (entry) {
    const std::string name = f.name.substr(0, 255);
    entry[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), entry + 1);
  }
  return f.code;
}

extern "C" ARCUNPACK_EXPORT void ArcUnpackSetLimit(int64_t bytes) { arcunpack::SetOutputLimit(bytes); }
