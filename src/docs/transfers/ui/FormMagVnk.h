#pragma once
// The journal of internal transfers ("Журнал внутренних накладных") over
// the journal core (TMagVnk), and the picker assignment dialog
// ("Ответственные за набор накладной").
#include <functional>

#include "common/ui/grids/FormEditStandart.h"
#include "common/ui/FormFundament.h"
#include "docs/transfers/MagVnk.h"

class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;

namespace lmw {

namespace shell {
class WindowRegistry;
}

class TFormSelNab : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormSelNab(QWidget* owner = nullptr);
  TSelNab Nab;
  QComboBox *ComBoxNab1, *ComBoxNab2, *ComBoxNab3, *ComBoxNab4;
  QPushButton *ButSel, *ButNotSel;
  void SetRec(Naklad_1& rec) { Nab.SetRec(rec); }
  void SetVnk(int32_t docNom) { Nab.SetVnk(docNom); }
  void FormShow();
  // Stores the choice; on failure says so and stays open.
  void ButSelClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QComboBox* box(int k) const;
};

class TFormMagVnk : public TFormEditStandart {
  Q_OBJECT
 public:
  explicit TFormMagVnk(QWidget* parent = nullptr);
  TMagVnk Mag;
  QDateEdit *DTPBegin, *DTPEnd;
  QPushButton* ButRef;
  QMenu* PMenu01;
  QAction *MenuPrevDay, *MenuBeginDay, *MenuNextDay, *MenuPrevMonth, *MenuBeginMonth, *MenuNextMounth, *MenuReSet,
      *MenuDel, *MenuVideoDoc;

  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool IsEdit() override { return Mag.IsEdit(); }
  void ButRefClick();
  void MenuVideoDocClick();
  // The current row; -1 on an empty list.
  int CurrentRow() const;
  void MoveTo(size_t row);
  // The document window that "Показать документ" opens modally (tests
  // replace it; the default shows it with exec).
  static std::function<void(QWidget* doc)>& ShowDocument();

 private:
  void fillGrid();
  void PMenu01Popup();
};

void registerTransferJournalWindows(shell::WindowRegistry& registry);

}  // namespace lmw
