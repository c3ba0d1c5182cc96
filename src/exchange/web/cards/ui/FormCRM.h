#pragma once
// "CRM-система": the shops' CRM records of a period on the web server with
// their filters, added, copied, edited and deleted through "Запись CRM",
// and their printed report; and "Поиск продаж", the search of the chain's
// sales by a name or a serial number.
#include <QPointer>
#include <functional>
#include <vector>

#include "common/ui/FormFundament.h"
#include "exchange/web/post/ServicePost.h"
#include "model/exchange/RecDocHub.h"
#include "model/exchange/RecWorker.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lmw::web {

class TCardsGrid;
class TFormCardsPreview;

class TFormCRM : public TFormFundament {
 public:
  explicit TFormCRM(QWidget* parent = nullptr);
  ~TFormCRM() override;
  void LoadList();
  void ButAddClick();
  void ButCopyClick();
  void ButEditClick();
  void ButDelClick();
  void ButPrintClick();
  // The record dialog: true on "Сохранить". Tests answer it.
  std::function<bool(TRecCRM& r, bool flagEdit)> editRecord;

  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QComboBox* ComBoxTT = nullptr;
  QLineEdit* EdFind = nullptr;
  QListWidget* CLBoxWork = nullptr;
  QPushButton *ButRefresh = nullptr, *ButEdit = nullptr, *ButDel = nullptr, *ButAdd = nullptr, *ButCopy = nullptr,
              *ButPrint = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  TCardsGrid* StGList = nullptr;
  std::vector<TRecCRM> Items;
  QPointer<TFormCardsPreview> Preview;

 private:
  const TRecCRM* selected() const;
  void afterChange();
  ServicePost post_;
};

class TFormRecCRM : public TFormFundament {
 public:
  TFormRecCRM(QWidget* parent, bool newFlagEdit, TRecCRM& rec);
  void ButSaveClick();
  bool FlagEdit = false;
  TRecCRM& SelRec;
  QDateEdit *DTPDat = nullptr, *DTPDepoDat = nullptr;
  QLineEdit *EdTovName = nullptr, *EdPrim = nullptr, *EdFIO = nullptr, *EdTel = nullptr, *EdDepoSum = nullptr;
  QComboBox* ComBoxWork = nullptr;
  QPushButton *ButSave = nullptr, *ButCancel = nullptr;
};

class TFormFindSale : public TFormFundament {
 public:
  explicit TFormFindSale(QWidget* parent = nullptr);
  ~TFormFindSale() override;
  void ButFindClick();
  QLineEdit* EdFind = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QPushButton* ButFind = nullptr;
  TCardsGrid* StGFindSet = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  std::vector<TNklLogElem> Items;

 private:
  ServicePost post_;
};

}  // namespace lmw::web
