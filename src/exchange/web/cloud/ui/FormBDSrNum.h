#pragma once
// "База данных серийных номеров": the local serial numbers (the central
// workplace), their copy to the exchange server, and the search there with
// its list kept in "SNFiles\Текущий_поиск.xml".
#include <memory>
#include <vector>

#include "common/ui/FormFundament.h"
#include "exchange/web/cloud/SrNumBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace lmw::report {
class Report;
}

namespace lmw::web {

class TFormBDSrNum : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormBDSrNum(QWidget* owner = nullptr);
  ~TFormBDSrNum() override;
  void LocalSearch();
  void ButSendToServerClick();
  void ServerSearch();  // Enter in EdFindServer
  void MenuDelClick();
  void ButClearClick();
  void ButSaveClick();
  void ButLoadClick();
  void ButPrintClick();
  // The report the print shows (prepared), for the tests.
  std::unique_ptr<report::Report> PrintReport();

  QTabWidget* Pages = nullptr;
  QWidget *TSMain = nullptr, *TSFind = nullptr;
  QLineEdit *EdFind = nullptr, *EdFindServer = nullptr;
  QCheckBox* CBoxUseName = nullptr;
  QPushButton *ButSendToServer = nullptr, *ButClear = nullptr, *ButPrint = nullptr, *ButSave = nullptr,
              *ButLoad = nullptr;
  QLabel* LabInfo = nullptr;
  QTableWidget *StGInfo = nullptr, *StGFindSet = nullptr;
  QPlainTextEdit* MemoInfo = nullptr;
  std::vector<TRecSNInfo> Local;
  TSNFindSet FindSet;

 private:
  void redraw(QTableWidget* grid, const std::vector<TRecSNInfo>& rows);
  std::unique_ptr<ServicePost> post_;
};

}  // namespace lmw::web
