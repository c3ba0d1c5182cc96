#pragma once
// "Работа с дисконтными картами": the local card-sale journal with its
// filters and the buyers' rating, the exchanges with the card server, card
// data, and the local sales-line log; one HTTP client for all its requests.
#include <functional>
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "docs/cash/DisCard.h"
#include "exchange/web/cards/DiscountJournal.h"
#include "platform/net/HttpClient.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::web {

class TCardsGrid;
class TCardSync;

class TFormDiscount : public TFormFundament {
 public:
  explicit TFormDiscount(QWidget* parent = nullptr);
  ~TFormDiscount() override;

  // Handlers.
  void LoadJournal(bool withShops);
  void ButSyncClick();
  void CheckSyncClick();
  void CBoxReserveClick();
  void ButStopBCClick();
  void TestServers();
  void ButInfoClick();
  void ButCardInfoClick();
  void ButFindCardClick();
  void ButBlockClick();
  void ButEditClick();
  void LoadLog();
  void ButSendLogClick();
  void StGRepDblClick();

  QTabWidget *PControl = nullptr, *PControlMag = nullptr;
  QWidget *TSMag = nullptr, *TSSinc = nullptr, *TSInfo = nullptr, *TSCard = nullptr, *TSLog = nullptr,
          *TSRating = nullptr;
  // "Журнал скидок"
  QDateEdit *DTPicDatB = nullptr, *DTPicDatE = nullptr;
  QLineEdit *EdName = nullptr, *EdNCard = nullptr;
  QListWidget* CLBoxShop = nullptr;
  QPushButton* ButRefresh = nullptr;
  TCardsGrid *StGMag = nullptr, *StGRep = nullptr;
  QPlainTextEdit* MemoInfo2 = nullptr;
  QAction* MenuCheckSync = nullptr;
  // "Синхронизация"
  QPlainTextEdit *MInfo = nullptr, *MTest = nullptr;
  QPushButton *ButSync = nullptr, *ButStopBC = nullptr;
  QCheckBox* CBoxReserve = nullptr;
  // "Запрос информации"
  QLineEdit* EdInfo = nullptr;
  QPushButton* ButInfo = nullptr;
  QPlainTextEdit* MInfoPrice = nullptr;
  QTableWidget* StGridInfo = nullptr;
  // "Информация и статистика"
  QLineEdit *EdNumCard = nullptr, *EdFindCard = nullptr;
  QPushButton *ButCardInfo = nullptr, *ButFindCard = nullptr, *ButBlock = nullptr, *ButEdit = nullptr;
  QPlainTextEdit* MemoInfoCard = nullptr;
  // "Журнал проодаж"
  QDateEdit *DTPBeginLog = nullptr, *DTPEndLog = nullptr;
  QPushButton *ButRefreshLog = nullptr, *ButSendLog = nullptr;
  TCardsGrid* StGLog = nullptr;

  TJournalView View;
  std::vector<TNklLogElem> Log;
  int32_t MaxID = 0;
  bool FlagWorkBC = true;
  // The card dialog of the edit, modal; the program's TFormDisCard.
  std::function<void(const TDisCard& card)> editCard;

 private:
  void Guarded(const std::function<void()>& command);
  void memoLines(QPlainTextEdit* m, const QStringList& lines);
  net::HttpClient http_;
  std::unique_ptr<TCardSync> sync_;
  bool root_ = false;
};

}  // namespace lmw::web
