#pragma once
// The lists of the route sheets: directions and cars/drivers (the archive
// window's tabs), the carriers ("Список перевозчиков") and the drivers and
// vehicles ("Список водителей и машин").
#include <QDialog>
#include <vector>

#include "common/ui/FormFundament.h"
#include "logistics/routes/RouteLists.h"

class QLabel;
class QTableWidget;
class QPushButton;

namespace lmw {

// One list tab: the grid sorted by name, edited in place; stored only by
// "Сохранить список".
class TTrendListPage : public QWidget {
 public:
  TTrendListPage(bool cars, QWidget* parent);
  QTableWidget* Grid;
  QPushButton *ButAdd, *ButEdit, *ButDel, *ButSave;
  std::vector<TRecTrend> List;
  void Load();
  void Save();  // message 90 after
  void Add();
  void DeleteCurrent();
  // An edited cell: a name is trimmed, a rate that does not read stays.
  void CellEdited(int row, int col, const QString& text);
  void Redraw();

 private:
  bool cars_;
  bool drawing_ = false;
};

// The carriers, modal from the cash invoice. Results of "Выбрать".
class TFormListCar : public QDialog {
 public:
  explicit TFormListCar(QWidget* parent = nullptr, const QString& dbPath = QString());
  int32_t RecID = 0;
  QString RecName;
  int32_t ResCode = 0;
  QString ResName, ResNum;
  QTableWidget* Grid;
  QLabel* LabInfo;
  QPushButton *ButSelect, *ButExit, *ButAdd, *ButDel;
  std::vector<TRecInfoCar> List;
  void Reload();
  void Add();
  // After "Продолжить удаление ?".
  void DeleteCurrent();
  void CellEdited(int row, int col, const QString& text);
  void Select();
  void showEvent(QShowEvent* e) override;

 private:
  TCarrierBook book_;
  bool drawing_ = false;
};

class TFormEditCarDrive : public TFormFundament {
 public:
  explicit TFormEditCarDrive(QWidget* parent = nullptr);
  QTableWidget* Grid;
  std::vector<TRecCarDrive> List;
  void Reload();
  void AddDriver();
  void ToggleDriver();
  void CellEdited(int row, int col, const QString& text);

 private:
  bool drawing_ = false;
};

}  // namespace lmw
