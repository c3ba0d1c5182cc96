#pragma once
// "Автоматическое оформление заказов 9x7": the watcher window over the
// watcher core: the journal page, the settings with the watched folders,
// the two code maps, and the status bar of the watch and the cycle.
#include <functional>
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::orders {

class OrderWatch;
class TextKeyMap;
class EdiExchange;
class EdiOrders;
struct EdiSettings;
struct EdiDialect;
struct EdiLinkRow;

class TFormAuto9x7 : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormAuto9x7(QWidget* parent = nullptr, int number = 99, bool viewOnly = false);
  ~TFormAuto9x7() override;
  OrderWatch& core() { return *core_; }

  QTableView* StGMag = nullptr;
  QPushButton *ButShow = nullptr, *ButMark = nullptr, *ButExit = nullptr, *ButTest = nullptr,
              *ButClearFlag = nullptr, *ButClear = nullptr, *ButAdd = nullptr, *ButDel = nullptr,
              *ButDirFTP = nullptr;
  QLineEdit *EdNameM = nullptr, *EdDir = nullptr;
  QComboBox *ComBoxInt = nullptr, *ComBoxSh = nullptr, *ComBoxOrg = nullptr, *ComBoxDocType = nullptr;
  QSpinBox* EdMinProcExe = nullptr;
  QListWidget* LBoxDir = nullptr;
  QCheckBox *CBoxItOnly = nullptr, *CBoxZOnly = nullptr, *CBoxAutoCar = nullptr, *CBoxUseSale = nullptr,
            *CBoxDivSek = nullptr, *CBoxUseOrg = nullptr, *CBoxUseLastDay = nullptr, *CBoxUseSelPrc = nullptr,
            *CBoxUseNetReserv = nullptr;
  QTableWidget *ValEdKlient = nullptr, *ValEdCode = nullptr;
  QLabel *LabInfo = nullptr, *LInfo0 = nullptr, *LInfo1 = nullptr;
  QTableWidget* ValEdCode2 = nullptr;  // Рагули: the local goods codes
  QCheckBox* CBoxFVariant2 = nullptr;  // 9x7 XML: the shop from DELIVERYPLACE
  // Ларгон: the second key switch and the goods map's sort and find.
  QCheckBox* CBoxUseCode2 = nullptr;
  QAction *MenuSortBarCode = nullptr, *MenuFind = nullptr;
  void MenuSortBarCodeClick();
  void MenuFindClick();
  void FindDFind(const QString& text, bool matchCase, bool down);

  // The EDI pages.
  QLineEdit *EdMobDir = nullptr, *EdServer = nullptr, *EdSDir = nullptr, *EdUser = nullptr, *EdPass = nullptr,
            *EdSellerGLN = nullptr, *EdBuyerGLN = nullptr, *EdCodeTT = nullptr;
  QCheckBox *CBoxTest = nullptr, *CBoxUseCode = nullptr, *CBoxNotAccept = nullptr;
  QPushButton *ButSave = nullptr, *ButDir = nullptr, *ButReceive = nullptr, *ButProcess = nullptr,
              *ButSend = nullptr, *ButRefresh = nullptr, *ButResp = nullptr, *ButDesadv = nullptr;
  QPlainTextEdit* MemoInf = nullptr;
  QDateEdit *DatB = nullptr, *DatE = nullptr;
  QTableWidget *StGOrder = nullptr, *StGItems = nullptr;
  void ButSaveClick();
  void ProcessInBox();
  void LoadEdiJournal();
  void LoadEdiItems(int row);
  void StGOrderDblClick(int row, int col);

  void FillJournal();
  void StGMagDblClick();
  void ButAddClick();
  void ButDelClick();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void mapsFromEditors();
  void clientMapEdited(int row);
  void largonExtras(QWidget* page, QBoxLayout* lay);
  static void fillMapEditor(QTableWidget* t, const TextKeyMap& map);
  void buildEdiPages(QTabWidget* tabs, const EdiDialect& d);
  void ediFromEdits();
  void ediRun(const std::function<void()>& run);
  std::unique_ptr<OrderWatch> core_;
  std::unique_ptr<EdiSettings> edi_;
  std::unique_ptr<EdiExchange> exchange_;
  std::unique_ptr<EdiOrders> orders_;
  std::vector<EdiLinkRow> links_;
};

// "Автоматическое оформление заказов Рагули": the EDI member without
// timers or folders.
class TFormAutoRagul : public TFormAuto9x7 {
  Q_OBJECT
 public:
  explicit TFormAutoRagul(QWidget* parent = nullptr, bool viewOnly = false) : TFormAuto9x7(parent, 95, viewOnly) {}
};

void registerOrderWindows(shell::WindowRegistry& r);

}  // namespace lmw::orders
