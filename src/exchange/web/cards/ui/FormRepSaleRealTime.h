#pragma once
// "Анализ продаж в реальном времени": the shops' sales lines fetched from
// the card server into the database, the sales of a period by shop and
// goods with the prepayments when asked, totals, a text view to print, and
// a discount card bound to a sale.
#include <functional>

#include "common/ui/FormFundament.h"
#include "exchange/web/cards/RealTime.h"
#include "exchange/web/post/ServicePost.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lmw::web {

class TCardsGrid;

class TFormRepSaleRealTime : public TFormFundament {
 public:
  explicit TFormRepSaleRealTime(QWidget* parent = nullptr);
  ~TFormRepSaleRealTime() override;

  void ButSyncClick();
  void RefreshList();
  void ButRefreshRepClick();
  void ButPrintRepClick();
  void ButBindCardClick();
  void ExportCalc();

  // The card number the operator types; false when cancelled.
  std::function<bool(QString& text)> askCardNumber;

  QDateEdit *DTPBeginLog = nullptr, *DTPEndLog = nullptr;
  QLineEdit* EdName = nullptr;
  QListWidget* CLBoxShop = nullptr;
  QCheckBox* CBoxAvans = nullptr;
  QLabel *LabSum = nullptr, *LabCount = nullptr;
  QPushButton *ButSync = nullptr, *ButRefresh = nullptr, *ButBindCard = nullptr, *ButRefreshRep = nullptr,
              *ButPrintRep = nullptr;
  QTabWidget* PControl = nullptr;
  TCardsGrid* StGRep = nullptr;
  QPlainTextEdit* MemoRep = nullptr;
  TRealTimeList List;
  QString StD = QStringLiteral("f");
  QString PrintFN;  // the text view's file as printed last

 private:
  ServicePost post_;
};

}  // namespace lmw::web
