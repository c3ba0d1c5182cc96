#pragma once
// "Журнал работы с программой" and "Журнал работы с отчетами": the two audit
// logs with their operator and window filters, exports and the purge.
#include "shell/ui/journals/FormJournal.h"
#include "store/records/RecordsLogs.h"

class QAction;
class QMenu;
class QPushButton;

namespace lmw::shell {

template <class R>
class TFormMagLogBase : public TFormJournal {
 public:
  TFormMagLogBase(const QString& caption, bool reports, QWidget* parent);
  void ButDelClick();
  void MenuExpotExcelClick();
  void MenuExpotCalcClick();

  QLabel* Label4 = nullptr;
  QLabel* LabInfo = nullptr;
  QComboBox* ComBoxWin = nullptr;
  QPushButton* ButDel = nullptr;
  QMenu* PMenuG = nullptr;
  QAction* MenuExpotExcel = nullptr;
  QAction* MenuExpotCalc = nullptr;
  int WCountIt = 0;
  int WCount = 0;

 protected:
  void Fill() override;

 private:
  bool reports_;
};

class TFormMagLog : public TFormMagLogBase<TLog> {
 public:
  explicit TFormMagLog(QWidget* parent = nullptr);
};

class TFormMagLogRep : public TFormMagLogBase<TLogRep> {
 public:
  explicit TFormMagLogRep(QWidget* parent = nullptr);
};

}  // namespace lmw::shell
