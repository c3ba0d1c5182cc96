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
  void move(const QString& from, const QString& to) {
    fs::moveFile(from, to);
    done_.push_back({from, to});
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
  std::vector<std::pair<QString, QString>> done_;
};

}  // namespace lmw
