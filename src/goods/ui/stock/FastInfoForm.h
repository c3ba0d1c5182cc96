#pragma once
// The quick information strip under the main window: every goods batch with
// stock on the workstation's account, its prices, dates and supplier, the
// price tags, and the last sales of every goods item to one buyer.
#include <QMenu>
#include <QWidget>
#include <functional>

#include "common/ui/grids/StGGrid.h"
#include "model/goods/BzElem.h"

namespace lmw::goods {

class TFormFastInfo : public QWidget {
  Q_OBJECT
 public:
  explicit TFormFastInfo(QWidget* parent = nullptr);

  void Reload();  // load, group rows, totals
  void ApplyTotalKol();
  void MenuItKolClick(bool on);
  void MenuNullClick();
  void MenuReSortClick();
  void MenuSortGrupClick();
  void MenuInsCenClick();
  void ShowLastSales(int buyer);
  void HideLastSales();
  void Place(bool active);
  bool TypeFind(QChar ch);

  TBzElem* Item(int i) const { return StGInfo->As<TBzElem>(i); }
  std::vector<TBzElem*> Items() const;

  TStGGrid* StGInfo;
  QMenu* PMenu;
  QAction *MenuReSort, *MenuRef, *MenuSortGrup, *MenuInsCen, *MenuEraseCen, *MenuHistory, *MenuInfSale, *MenuMoveT,
      *MenuItKol, *MenuNull;
  bool FlagNull = false;
  QString StFind;
  QString BuyerName;

  // The buyer choice of "Информация о продажах" (the counterparty window).
  static std::function<int(QWidget* owner, int defaultBuyer)>& ChooseBuyer();

 protected:
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void AddGroupRows();
  void Headings();
  QString OptionSection() const;
};

}  // namespace lmw::goods
