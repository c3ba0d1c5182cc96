#pragma once
// "Журнал предоплат и заказов": the shop's prepayment orders of a period by
// status, their editor "Предоплата и заказ", the printed order and list,
// the prepayment receipt on the workstation's register, and the send of the
// shop's orders to the hub server when the journal closes.
#include <QPointer>
#include <vector>

#include "common/ui/FormFundament.h"
#include "model/docs/TrustElem.h"

class QCloseEvent;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lmw::web {

class TCardsGrid;
class TFormCardsPreview;

class TFormMagAvans : public TFormFundament {
 public:
  explicit TFormMagAvans(QWidget* parent = nullptr);
  ~TFormMagAvans() override;

  void LoadList();
  void ButAddClick();
  void ButEditClick();
  void ButDelClick();
  void ButLoadServerClick();
  void ButPrintDocClick();
  void ButPrintRepClick();
  void ButPrintCheckClick();
  void LoadSize();
  void SaveSize();
  // The editor of an order: OK stores it. Tests answer it.
  std::function<bool(TAvansElem& e, bool flagEdit)> editOrder;

  TCardsGrid* StGList = nullptr;
  QDateEdit *DTPicDatB = nullptr, *DTPicDatE = nullptr;
  QComboBox* ComBoxTT = nullptr;
  QListWidget* CLBoxStatus = nullptr;
  QPushButton *ButRefresh = nullptr, *ButEdit = nullptr, *ButDel = nullptr, *ButAdd = nullptr, *ButPrintRep = nullptr,
              *ButPrintCheck = nullptr, *ButPrintDoc = nullptr, *ButLoadServer = nullptr;
  std::vector<TAvansElem> Items;
  std::vector<TAvansElem> L;  // the print list
  bool FlagOne = false;
  QPointer<TFormCardsPreview> Preview;  // the last report shown

 protected:
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;

 private:
  void FormClose();
  const TAvansElem* selected() const;
  bool central_ = false, closed_ = false;
};

class TFormNewPosAvans : public TFormFundament {
 public:
  TFormNewPosAvans(QWidget* parent, bool newFlagEdit, TAvansElem& rec);
  void ButSaveClick();
  bool FlagEdit = false;
  TAvansElem& Rec;
  QDateEdit *DTPDat = nullptr, *DTPDatPost = nullptr;
  QLineEdit *EdNameT = nullptr, *EdFio = nullptr, *EdTel = nullptr, *EdSum1 = nullptr, *EdSum2 = nullptr,
            *EdSumAvans = nullptr;
  QComboBox* ComBoxStatus = nullptr;
  QPushButton *ButSave = nullptr, *ButCancel = nullptr;
};

}  // namespace lmw::web
