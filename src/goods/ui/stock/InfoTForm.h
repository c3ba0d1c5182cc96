#pragma once
// The goods information window and its variants: the catalogue as a list
// beside a text card of the selected goods, typed search and a find box, the
// group rows, the popup operations (price-list flag, price tags, the
// accounting export and the windows of other parts of the program), and the
// card print. The distribution and opening-stock windows replace the card.
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <functional>

#include "common/ui/FormFundament.h"
#include "common/ui/grids/StGGrid.h"
#include "goods/info/InfoTCard.h"
#include "goods/info/InfoTCen.h"
#include "goods/info/InfoTDBuf.h"
#include "model/goods/BzElem.h"

namespace lmw::goods {

// The operations of other parts of the program the popup menu opens; an
// item whose operation is not installed is hidden.
struct InfoTMenuHooks {
  std::function<void(QWidget* owner, const TListCen& label)> printLabels;     // label window
  std::function<void(QWidget* owner, const TBzElem& e)> purchaseHistory;      // purchase history
  std::function<void(QWidget* owner, const QString& text, double code, double mip)> movementCard;
  std::function<void(QWidget* owner, TStGGrid* grid)> fastFind;               // goods search dialog
  std::function<void(QWidget* owner, int code, const QString& name)> photo;   // goods photo
};
InfoTMenuHooks& infoTMenuHooks();

class TFormInfoT : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormInfoT(QWidget* parent = nullptr, bool load = true);

  // Loads the list into the grid (the base: the catalogue).
  virtual void LoadItems();
  // Fills the card for the grid row.
  virtual void VideoInfo(int row);
  void FindName();

  TBzElem* Item(int index) const { return StGInfo->As<TBzElem>(index); }
  TBzElem* Current() const;
  std::vector<const TBzElem*> Items() const;
  void Reload();
  // Typed search: true when the character was taken.
  bool TypeFind(QChar ch);
  void MenuCNClick();
  void MenuSortGClick();
  void SetPriceFlag();
  void MenuInsCenClick();
  void MenuInsGrupCenClick();
  void MenuEraseCenClick();
  void MenuTxt1SClick();
  // The card written to the temporary folder and printed; answers the file.
  QString ButPrintClick();
  InfoTCardOptions CardOptions() const;

  TStGGrid* StGInfo;
  QPlainTextEdit* MemoInfo;
  QCheckBox *CBoxAdd, *CBoxZC, *CBoxPst;
  QPushButton *ButPrint, *ButExit;
  QComboBox* ComBoxFind;
  QMenu* PMenu01;
  QAction *MenuCN, *MenuSortG, *MenuSetPriceList, *MenuInsCen, *MenuInsGrupCen, *MenuEraseCen, *MenuPrintBarCode,
      *MenuHistory, *MenuMoveT, *MenuFind, *MenuFoto, *MenuTxt1S;
  QWidget* ButtonBar;
  QSplitter* Splitter1 = nullptr;
  bool FSortGrup = false;
  QString StFind;

 protected:
  void Init();
  // The end of a variant's creation: name, caption, the fixed-pitch card.
  void FinishCreate(const QString& name, const QString& caption, bool mono);
  // The item a card shows for a grid row (the first for a row outside the
  // list), the memo emptied; null for an empty list.
  TBzElem* CardItem(int row);
  // Fills the memo from the card; an error is shown and the row redrawn
  // when the card turned it red.
  void ShowCard(TBzElem* e, const std::function<QStringList()>& card, bool silent = false);
  // An item of the popup menu with its shortcut on the window.
  QAction* AddMenuItem(const QString& text, const QKeySequence& key, const std::function<void()>& fn);
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void PMenu01Popup();
  void AddGrup();
  void DelGrup();
};

// Distribution, variant 1: the code's stock summed by account.
class TFormInfoTD : public TFormInfoT {
  Q_OBJECT
 public:
  explicit TFormInfoTD(QWidget* parent = nullptr);
  void VideoInfo(int row) override;
  // "Убрать дубликаты строк": only the window's list changes.
  void ButDelClick();
  QPushButton* ButDel;
  InfoTDBuf Buf;
};

// Distribution, variant 2: by account and batch.
class TFormInfoTD02 : public TFormInfoT {
  Q_OBJECT
 public:
  explicit TFormInfoTD02(QWidget* parent = nullptr);
  void VideoInfo(int row) override;
};

// The opening stock.
class TFormInfoTInit : public TFormInfoT {
  Q_OBJECT
 public:
  explicit TFormInfoTInit(QWidget* parent = nullptr);
  void LoadItems() override;
  void VideoInfo(int row) override;
};

}  // namespace lmw::goods
