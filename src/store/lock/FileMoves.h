#pragma once
// A series of file moves that replaces store files, undone in reverse when a
// later move fails, so that the folder never keeps a mix of old and new files.
#include <QString>
#include <utility>
#include <vector>

#include "platform/fs/FileOps.h"

namespace lmw {

class FileMoves {
 public:
  // EachMove puts every move's folder entry on disk as it is made.
  // Together only renames, and syncFolders() puts the entries of every
  // folder the moves touched on disk afterwards, each folder once: what a
  // caller does before it records the series as done (a version, a format).
  enum Syncs { EachMove, Together };
  explicit FileMoves(Syncs syncs = EachMove) : syncs_(syncs) {}

  void move(const QString& from, const QString& to) {
    fs::moveFile(from, to, syncs_ == Together ? fs::FolderSync::Later : fs::FolderSync::Now);
    done_.push_back({from, to});
  }
  // The folders of both ends of every move so far: a move between two
  // folders changes the entries of each.
  void syncFolders() const {
    std::vector<QString> ends;
    for (const auto& [from, to] : done_) ends.insert(ends.end(), {from, to});
    fs::syncFoldersOf(ends);
  }
  // Moves every file back; true when all of them went back.
  bool undo() noexcept {
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      try {
        fs::moveFile(it->second, it->first);
      } catch (...) {
        done_.erase(it.base(), done_.end());
        return false;
      }
    }
    done_.clear();
    return true;
  }

 private:
  Syncs syncs_;
  std::vector<std::pair<QString, QString>> done_;
};

}  // namespace lmw
