#pragma once
// "Журнал расходных накладных" over the journal core (TMagNkl).
#include "common/ui/grids/FormEditStandart.h"
#include <functional>

#include "docs/cash/journal/MagNkl.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;

namespace lmw {
namespace shell {
class WindowRegistry;
}

class TFormMagNkl : public TFormEditStandart {
  Q_OBJECT
 public:
  explicit TFormMagNkl(QWidget* parent = nullptr);
  TMagNkl Mag;
  QComboBox *ComBoxOrg, *ComBoxSh, *ComBoxType;
  QDateEdit *DTPBegin, *DTPEnd;
  QPushButton *ButKl, *ButRef;
  QLabel *LabKl, *LabInfo;
  QCheckBox* CBoxMark;
  QMenu* PMenu01;
  QAction *MenuDel = nullptr, *MenuInvert = nullptr, *MenuProblem = nullptr;

  void SetData() override;
  void SaveData() override;
  void InGrid(int acol, int arow) override;
  QString StrFind(int ind) override;
  bool IsEdit() override { return Mag.IsEdit(); }
  // Overridden by the journal (M): the states of the exchange's documents.
  virtual void LoadSbisStatus() {}
  // The journal's column behind a column of the grid (the journal (M) shows
  // other columns) and the search over the grid's texts.
  virtual int JournalColOf(int col) const { return col; }
  virtual int FindRow(size_t cur, int col, const QString& text, bool down, bool matchCase) const {
    return Mag.Find(cur, col, text, down, matchCase);
  }
  // The two send commands of the Tarin configuration (code 1 marking codes,
  // 0 volume-sort accounting).
  void ExpMark(int code);

  void ButRefClick();
  void ButKlClick();
  void MenuVideoDocClick();
  void MenuInvertClick();
  void MenuFindClick();
  // "Печать ПКО" and its variants; "Печать счет-фактуры" and its mark.
  void PrintDoc(bool withNds, bool print);
  void PrintSf(bool print);
  int CurrentRow() const;
  void MoveTo(size_t row);

 protected:
  void fillGrid();
  void readFilters();
};

// The journal's find dialog: the sought text, the direction (down by
// default) and the case option; false when cancelled. Tests replace it.
struct TFindAnswer {
  QString Text;
  bool Down = true, MatchCase = false;
};
std::function<bool(QWidget* owner, TFindAnswer& answer)>& magFindDialog();

// Draws the cash receipt order of the row on the graphic printer.
void PrintPKO(const TMagNkl& mag, size_t row, double s10, double s18, double s20);

}  // namespace lmw
