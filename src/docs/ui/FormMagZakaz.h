#pragma once
// The customer orders journals ("Журнал заказов 1" and "2") and the order
// dialog with its delivery form.
#include <functional>

#include "common/ui/FormFundament.h"
#include "docs/ZakazJournal.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTimeEdit;

namespace lmw {
namespace shell {
class WindowRegistry;
}
namespace report {
class Report;
}

class TFormNewPosZakaz : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormNewPosZakaz(QWidget* owner = nullptr);
  TRecZakaz CurZakaz;
  QDateEdit *DTPicDat, *DTPicTransDat;
  QTimeEdit* DTPicTransTime;
  QLineEdit *EdSum, *EdName, *EdTransName, *EdPrim1, *EdPrim2, *EdZName, *EdZTel, *EdPName, *EdPTel, *EdTransAdres;
  QComboBox *ComBoxPayT, *ComBoxPayS, *ComBoxCard, *ComBoxTransT, *ComBoxTransCall, *ComBoxTransFlag;
  QPushButton *ButSave, *ButNotSave, *ButPrint;
  void SetParam();
  // False (the fields before the sum already taken) when the sum is no number.
  bool GetParam();
  // The delivery form of the current order, prepared; null on failure.
  std::unique_ptr<report::Report> PrintTrans();

 protected:
  virtual void AddSave() {}
};

class TFormMagZakaz : public TFormFundament {
  Q_OBJECT
 public:
  TFormMagZakaz(QWidget* owner, int SelIndMag);
  TZakazJournal Journal;
  QDateEdit *DTPicBegin, *DTPicEnd;
  QListWidget* CLBoxPay;
  QTableWidget* StGList;
  QPushButton *ButRef, *ButIns, *ButEdit, *ButDel;
  // The order dialog; tests replace it (true: OK with the order changed).
  std::function<bool(TRecZakaz& z)> Edit;
  // The cash-mode sale of the order at file position ind, owned by the journal.
  void OpenNaklNal(int32_t ind);

  void Reload();
  void InsZakaz();
  void EditZakaz();
  void DelZakaz();
  // A change from the list: stored over the same order, the row redrawn.
  void ChangeSelected(const std::function<void(TRecZakaz&)>& change);
  void ExportCsv(const QString& path);
  // The printed view's file (heading and period; it lists no orders).
  QString MakeZakazText();

 private:
  bool runEditor(TRecZakaz& z);
  void video();
  int currentRow() const;
};

void registerZakazWindows(shell::WindowRegistry& registry);

}  // namespace lmw
