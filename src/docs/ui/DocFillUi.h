#pragma once
// The fill items of the document editors' goods-list menu: from a stored
// order, a handheld order (work or archive folder) and a handheld inventory.
#include <cstdint>
#include <functional>

class QMenu;

namespace lmw {

class TDocStandart;

// The interactive questions of the loaders (shortage, order number, open
// dialog); installed once, a test's own hooks are left alone.
void InstallDocFillDialogs();

struct DocFillTarget {
  TDocStandart* doc = nullptr;
  std::function<int32_t()> codeKl, account;  // header's client and account
  std::function<void()> refresh;             // the window's grids after a fill
};
// Appends the items to Menu.
void AddDocFillItems(QMenu* menu, const DocFillTarget& t);

}  // namespace lmw
