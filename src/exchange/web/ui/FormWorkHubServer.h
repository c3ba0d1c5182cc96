#pragma once
// "Работа с сервером обмена": every operation of the shop-chain exchange on
// tab pages shown by the workstation's role, a protocol at the bottom where
// each operation writes its lines, and one HTTP client for the window's
// posts. The main window's timer and the prepayment journal call the
// invokable sends on one hidden instance, the registry's
// windowRegistry().hidden({"TFormWorkHubServer", 29, {}, owner, {}}).
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "exchange/web/post/HubDocIn.h"
#include "exchange/web/post/HubDocOut.h"
#include "exchange/web/post/HubMes.h"
#include "exchange/web/post/HubOst.h"
#include "exchange/web/post/HubSale.h"
#include "exchange/web/post/ServicePost.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace lmw::web {

class TFormWorkHubServer : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto READ flagAuto WRITE setFlagAuto)
 public:
  explicit TFormWorkHubServer(QWidget* parent = nullptr, int32_t selNumVnk = 0);
  ~TFormWorkHubServer() override;

  int32_t SelNumVnk = 0;
  int SelInd = -1;
  QString PrintFN;
  bool flagAuto() const { return flagAuto_; }
  void setFlagAuto(bool on) { flagAuto_ = on; }

  // The unattended calls: errors are swallowed.
  Q_INVOKABLE void SendOstToSrever();
  Q_INVOKABLE void SendAvansToSrever();
  Q_INVOKABLE void LoadAvansOfServer();

  // Handlers.
  void ButSendDocClick();
  void RefreshDocOut();
  void StGVnkDblClick();
  void RefreshProt();
  void ShowProtItems(int row);
  void ButCompareClick();
  void ButPrintClick();
  void ButLoadSaleClick();
  void ButRunSaleClick();
  void ButSaveDatBClick();
  void RefreshDocIn();
  void ShowDocInItems(int row);
  void WorkDocIn();
  void ButSendMesClick();
  void RefreshMes();
  void RefreshSA();
  void ButAddSAClick();
  void ButEditSAClick();
  void ButStartSAClick();
  void ButStopSAClick();
  void ButFindClick();

  // The pages by caption, visible or not.
  QWidget* Page(const QString& caption) const;
  QStringList VisiblePages() const;

  QTabWidget* PageControl = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  // "Перемещения и переоценки"
  QDateEdit *DatVnkB = nullptr, *DatVnkE = nullptr;
  QComboBox* ComBoxShVnk = nullptr;
  QPushButton *ButSendDoc = nullptr, *ButRefreshVnk = nullptr;
  QTableWidget* StGVnk = nullptr;
  // "Протокол отмены и исправления накладных"
  QDateEdit *DatProtB = nullptr, *DatProtE = nullptr;
  QComboBox* ComBoxShopProt = nullptr;
  QPushButton* ButRefreshProt = nullptr;
  QTableWidget *StGProt = nullptr, *StGProtItems = nullptr;
  // "Сравнение остатков"
  QComboBox* ComBoxShOst = nullptr;
  QCheckBox *CBoxOnlyDiff = nullptr, *CBoxAutoOst = nullptr;
  QPushButton *ButCompare = nullptr, *ButPrint = nullptr;
  QLabel *LabSumServer = nullptr, *LabSumLocal = nullptr;
  QTabWidget* PageOst = nullptr;
  QTableWidget* StGOst = nullptr;
  QPlainTextEdit* MemoOst = nullptr;
  // "Загрузка продаж"
  QDateEdit *DatSaleB = nullptr, *DatSaleE = nullptr, *DatBlock = nullptr;
  QPushButton *ButLoadSale = nullptr, *ButRunSale = nullptr, *ButLoadAvans = nullptr, *ButSaveDatB = nullptr;
  QListWidget* LBoxShops = nullptr;
  // "Входящие документы"
  QDateEdit *DatInB = nullptr, *DatInE = nullptr;
  QPushButton *ButWorkDocIn = nullptr, *ButRefreshDocIn = nullptr;
  QTableWidget *StGDocIn = nullptr, *StGDocInItems = nullptr;
  // "Отправка остатков"
  QPushButton *ButSendOst = nullptr, *ButSendAvans = nullptr;
  // "Сообщения"
  QPlainTextEdit *MemoMes = nullptr, *MemoEditMes = nullptr;
  QComboBox* ComBoxShopMes = nullptr;
  QPushButton *ButRefreshMes = nullptr, *ButSendMes = nullptr;
  QWidget* PanelSendMes = nullptr;
  // "Скидки/акции"
  QPushButton *ButRefreshSA = nullptr, *ButEditSA = nullptr, *ButStopSA = nullptr, *ButAddSA = nullptr,
              *ButStartSA = nullptr;
  QTableWidget* StGSA = nullptr;
  // "Архив продаж"
  QDateEdit *DatArhB = nullptr, *DatArhE = nullptr;
  QLineEdit* EdFind = nullptr;
  QPushButton* ButFind = nullptr;
  QTableWidget* StGFind = nullptr;

  // What the grids show.
  std::vector<TRecDocVnk> DocsOut;
  std::vector<TNklLogElem> Prot;
  std::vector<TRecDocHub> DocsIn;
  std::vector<TRecDocItemsHub> ListItemsDocIn;
  std::vector<TRecSA> ListSA;
  std::vector<TFindSaleRow> Found;
  TCompareResult Compared;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Protocol(const QString& line);
  void Guarded(const std::function<void()>& command);
  void FillDocOut();
  void FillDocIn();
  void FillSA();
  void EditSA(TRecSA sa);
  static TDateTime DateOf(const QDateEdit* e);
  bool root_ = false, flagAuto_ = false, selectedOnShow_ = false;
  ServicePost post_;
  std::unique_ptr<THubDocOut> docOut_;
  std::unique_ptr<THubDocIn> docIn_;
  std::unique_ptr<THubSale> sale_;
  std::unique_ptr<THubOst> ost_;
  std::unique_ptr<THubMes> mes_;
};

// "Скидка/акция": the promotion editor on its record; OK means saved.
class TFormEditSA : public TFormFundament {
 public:
  TFormEditSA(QWidget* parent, const TRecSA& sa);
  TRecSA Rec;
  QDateEdit *DatBegin = nullptr, *DatEnd = nullptr;
  QLineEdit *EdName = nullptr, *EdProc = nullptr;
  QCheckBox* CBoxNotSale = nullptr;
  QPushButton *ButSave = nullptr, *ButCancel = nullptr;
  void ButSaveClick();
};

}  // namespace lmw::web
