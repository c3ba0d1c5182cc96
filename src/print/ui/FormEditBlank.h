#pragma once
// "Редактирование списка бланков": the blanks of one document kind from the
// local and the common register, with adding, renaming, re-pointing, editing
// and deleting. Document windows create it unshown to list their blanks.
#include <functional>

#include "common/ui/FormFundament.h"
#include "print/forms/BlankRegister.h"

class QPushButton;
class QStatusBar;
class QLabel;
class QMenu;

namespace lmw {
class TStGGrid;
}
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::print {

class TFormEditBlank : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormEditBlank(QWidget* parent = nullptr);

  TStGGrid* StGBlank = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* panel = nullptr;
  QMenu* PopupMenu = nullptr;
  QPushButton *ButInsert = nullptr, *ButInsertCom = nullptr, *ButDelete = nullptr, *ButEditName = nullptr,
              *ButEditFile = nullptr, *ButEdit = nullptr, *ButExit = nullptr;

  // The entries in grid order (the callers' combo boxes list them so).
  int Count() const;
  TBlankRec* Entry(int index) const;
  TBlankRec* Selected() const;

  Q_INVOKABLE void ResetData();
  void ButInsertClick();
  void ButInsertComClick();
  void ButDeleteClick();
  void ButEditNameClick();
  void ButEditFileClick();
  void ButEditClick();

  // How the blank's text is edited: the registry's text editor, modally.
  using EditorOpener = std::function<void(QWidget* owner, const QString& file, const QString& caption)>;
  static void setEditorOpener(EditorOpener f);

  // Where a window opened from the menu takes its kind when first shown (the
  // menu presets the kind after creating the window); null: CurBlankKind.
  std::function<uint8_t()> KindOnShow;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void fill(std::vector<TBlankRec> entries);
  void add(bool common);
  void showPath();
  void guarded(const std::function<void()>& f);
};

}  // namespace lmw::print

namespace lmw::print {
// The register of blanks and the text editor in the window registry.
void registerBlankWindows(shell::WindowRegistry& r);
}  // namespace lmw::print
