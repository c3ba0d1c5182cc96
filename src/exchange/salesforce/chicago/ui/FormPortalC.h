#pragma once
// The window of the exchange with "ST-Чикаго": the profile, the export of
// references and registers, the peer's new files and their processing, the
// client documents of a period and the replacement list of representative
// codes. The runs themselves are ChicagoExchange's.
#include <functional>

#include "common/ui/FormFundament.h"
#include "exchange/salesforce/chicago/ChicagoExchange.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lmw::salesforce {

class TFormPortalC : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormPortalC(QWidget* owner = nullptr);
  ~TFormPortalC() override;

  void LoadProfile();
  void SaveProfile();
  void ButDirClick();
  void RunExport();
  void ButRefClick();
  void ButRunClick();
  void ButReportClick();
  void EditReplClick();
  void SaveReplClick();
  void MenuSelectAllClick();
  void MenuReversClick();

  // The box helpers: the run's sets from the boxes and back.
  void BoxToSetGr();
  void BoxToSetGrK();
  QStringList BoxToDopPrice() const;
  void SetGrToBox();
  void SetGrKToBox();
  void DopPriceToBox();

  ChicagoExchange Core;

  QLineEdit* EdMobDir = nullptr;
  QPushButton* ButDir = nullptr;
  QPushButton* ButSave = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QComboBox* ComBoxSh = nullptr;
  QComboBox* ComBoxMoney = nullptr;
  QListWidget* CLBoxGr = nullptr;
  QListWidget* CLBoxKl = nullptr;
  QListWidget* CLBoxReg = nullptr;
  QListWidget* CLBoxPrice = nullptr;
  QPushButton* BLoadInPPC = nullptr;
  QPushButton* ButRef = nullptr;
  QListWidget* ListBoxNewInfo = nullptr;
  QPushButton* ButRun = nullptr;
  QPlainTextEdit* MemoInf = nullptr;
  QDateEdit* DTPBegin = nullptr;
  QDateEdit* DTPEnd = nullptr;
  QCheckBox* CBoxNkl = nullptr;
  QCheckBox* CBoxRet = nullptr;
  QCheckBox* CBoxPr = nullptr;
  QCheckBox* CBoxSelKl = nullptr;
  QPushButton* ButReport = nullptr;
  QPlainTextEdit* MemoTP = nullptr;
  QPushButton* EditRepl = nullptr;
  QPushButton* SaveRepl = nullptr;
  QMenu* PMenuGr = nullptr;
  QAction* MenuSelectAll = nullptr;
  QAction* MenuRevers = nullptr;

 private:
  bool folderReady();
  void takeBoxes();
  // Runs a step with the please-wait window; an error is shown, not thrown.
  bool busy(const std::function<void()>& step);
};

}  // namespace lmw::salesforce
