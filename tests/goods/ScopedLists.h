#pragma once
// The program-wide lists and their loaders put back after a test; restart()
// loads the lists again as a start does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "goods/ui/lists/FormEdList.h"

#include "shell/menu/MainF.h"
#include "shell/start/StartLists.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

namespace lmw::test {

struct ScopedLists {
  ScopedSharedLists keep;
  std::vector<shell::NamedListLoader> loaders = shell::NamedListLoaders();
  ~ScopedLists() { shell::NamedListLoaders() = loaders; }
  void restart() {
    namedLists() = NamedLists{};
    shell::InstallDefaultNamedListLoaders();
    shell::LoadNamedLists();
  }
};

// A list window shown and kept by the test (closing does not free it).
inline std::unique_ptr<goods::TFormEdList> openList(const char* cls) {
  auto w = std::make_unique<goods::TFormEdList>(*goods::ListEditorDefOf(QString::fromLatin1(cls)));
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  return w;
}

// Moves away first: selecting the current cell again selects nothing.
inline void selectCell(goods::TFormEdList& w, int index, int col) {
  w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(index, col == 0 ? 1 : 0));
  w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(index, col));
}

// Types text into the cell as the in-cell editor does.
inline void typeInto(goods::TFormEdList& w, int index, int col, const QString& text) {
  selectCell(w, index, col);
  ASSERT_TRUE(w.FEdit) << "column " << col << " of item " << index << " is not editable";
  w.StGEdit->OpenEditor(text, true);
  w.StGEdit->EndEdit();
}

}  // namespace lmw::test
