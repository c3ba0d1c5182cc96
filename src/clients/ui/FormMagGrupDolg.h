#pragma once
// "Управление долгами клиентов": group debts against their limits, the
// clients of the chosen group or team, and the "ДЗ" debtors.
#include <QColor>
#include <functional>

#include "clients/MagGrupDolg.h"
#include "common/ui/FormFundament.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw {

class TFormMagGrupDolg : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormMagGrupDolg(QWidget* parent = nullptr);
  TMagGrupDolg M;
  int Day1 = 14, Day2 = 30, Day3 = 40;
  QColor ColorG, ColorY, ColorR;

  void RecalcDebts();
  void ButRefClick();
  void ShowTeamRows();
  void ShowClientDebts(int row);
  // The double click of the group grid: the clients, then on column 7 the blocking.
  void StGRepDblClick(int row, int col);
  void StGRepInGrid(int row, int col, const QString& text);
  void ButPayClick();
  void ButDelPayClick();
  // The menu "Обновление долгов клиентов": the summary into DOLGKL.
  Q_INVOKABLE void SaveToDB();
  // "Карточка клиента": the directory on the client.
  void MenuKlClick(int32_t kod);
  // The "ДЗ" grid's double click: the marked invoice in the cash-mode editor.
  void StGItemsDZDblClick();
  // "Задать цвета": 0 green, 1 yellow, 2 red, through the colour dialog.
  void MenuSetColorClick(int which);
  // The colour dialog (tests answer it): the chosen colour, invalid when cancelled.
  static std::function<QColor(QWidget*, const QColor&)>& ColorD();

  QComboBox* ComBoxTeam = nullptr;
  QDateEdit *DTPSel = nullptr, *DTPPay = nullptr, *DTPLimit = nullptr;
  QCheckBox *CBoxLimit = nullptr, *CBoxAllDolg = nullptr;
  QLineEdit *EdDay = nullptr, *EdDay1 = nullptr, *EdDay2 = nullptr, *EdDay3 = nullptr;
  QPushButton *ButRef = nullptr, *ButPay = nullptr, *ButDelPay = nullptr;
  QTableWidget *StGRep = nullptr, *StGItems = nullptr, *StGItemsDZ = nullptr;
  QTabWidget* PCItems = nullptr;
  QMenu* PMenuColor = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void paintRep();
  void paintItems();
  QColor overdueColor(const TDolgInfo& e) const;
  int32_t selectedClient() const;
  // A promised date or note the database refused, told with its reason.
  void refusedPromise(int32_t kod, const QString& done, const QString& what, const QString& why);
  int32_t clientOf(QTableWidget* grid, bool dz) const;
  // The settlement card or the act journal of a client, modal.
  void openWindow(const char* cls, int subsystem, int32_t kod, bool acts, bool current);
  void paintDayBoxes();
  bool filling_ = false;
};

}  // namespace lmw
