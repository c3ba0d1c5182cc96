#pragma once
// The switch of a file-mode report run to the database copy: the data and
// COMMON folders change for the whole program until the run ends. A guard:
// the working folders come back on every way out of the run, exceptions
// included.
#include <functional>

namespace lmw::reports {

// Whether the main window already works on the copy; installed at start.
void SetMainWorksOnCopy(std::function<bool()> query);

class RepCopySwitch {
 public:
  RepCopySwitch() = default;
  ~RepCopySwitch();
  RepCopySwitch(const RepCopySwitch&) = delete;
  RepCopySwitch& operator=(const RepCopySwitch&) = delete;

  // File mode, a copy folder other than the working one (without regard to
  // case) and the main window on the working folders: asks "Переключиться на
  // копию базы данных ?" and switches on Yes.
  void UseCopy();
  // Back to the working folders when UseCopy switched.
  void UnUseCopy();
  bool active() const { return FUseCopy; }

 private:
  static void rebind();
  bool FUseCopy = false;
};

}  // namespace lmw::reports
