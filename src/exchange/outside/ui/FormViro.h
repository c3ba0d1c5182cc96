#pragma once
// The window of the exchange with the outside warehouse MORVA: its profiles
// and the hand-over of goods, clients and invoices to the outgoing folder.
#include <memory>

#include "common/ui/FormFundament.h"
#include "exchange/outside/Viro.h"
#include "exchange/outside/ViroAnswers.h"
#include "exchange/outside/ViroCompare.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::outside {

class TFormViro : public TFormFundament {
  Q_OBJECT
 public:
  explicit TFormViro(QWidget* owner = nullptr);
  ~TFormViro() override;
  void LoadProfile();
  void SaveProfile();
  void ExportToFolder();
  void ButDirClick(QLineEdit* edit);
  void ButLoadClick();
  void ButSaveProtClick();
  void ButRefClick();
  void ButRunClick();
  // The profile read last (DefNabCode and StListSh of the settings).
  TViroProfile Profile;

  QComboBox* ComBoxProf = nullptr;
  QLineEdit* EdMobDir = nullptr;
  QLineEdit* EdMobDirIn = nullptr;
  QPushButton* ButDir = nullptr;
  QPushButton* ButDirIn = nullptr;
  QPushButton* ButSave = nullptr;
  QTabWidget* Pages = nullptr;
  QComboBox* ComBoxSh = nullptr;
  QComboBox* ComBoxOrg = nullptr;
  QComboBox* ComBoxTypeNkl = nullptr;
  QListWidget* CLBoxGr = nullptr;
  QListWidget* CLBoxKl = nullptr;
  QDateEdit* DTPBegin = nullptr;
  QDateEdit* DTPEnd = nullptr;
  QCheckBox* CBoxFull = nullptr;
  QCheckBox* CBoxDat = nullptr;
  QPushButton* BLoadInPPC = nullptr;
  QTableWidget* VEditReplace = nullptr;
  QLineEdit* EdReplaceOrg = nullptr;
  QPushButton* ButLoad = nullptr;
  QPushButton* ButSaveProt = nullptr;
  QCheckBox* CBoxLogAll = nullptr;
  QPlainTextEdit* MemoInf = nullptr;
  QDateEdit* DTPicDatB = nullptr;
  QDateEdit* DTPicDatE = nullptr;
  QPushButton* ButRef = nullptr;
  QTableWidget* StGMag = nullptr;
  QComboBox* ComBoxShDif = nullptr;
  QCheckBox* CBoxE = nullptr;
  QPushButton* ButRun = nullptr;
  QPushButton* ButPrint = nullptr;
  QLabel* LabInfo1 = nullptr;
  QLabel* LabInfo2 = nullptr;
  QTabWidget* CompPages = nullptr;
  // The comparison's two tables: their cells made from Compare's rows as
  // they are drawn (a comparison is tens of thousands of rows).
  QTableView* StGList = nullptr;
  QTableView* SGComp = nullptr;
  QTextEdit* REdit = nullptr;
  QMenu* PMenuStG = nullptr;
  QMenu* PMenuComp = nullptr;
  std::unique_ptr<TViroExport> Export;
  TViroAnswers Answers;
  TViroCompare Compare;

 private:
  class CompareModel;
  CompareModel* rowsModel_ = nullptr;
  CompareModel* splitModel_ = nullptr;
  // "Табличный вид 2" over Compare's rows.
  std::unique_ptr<TSplitTable> split_;
  TReplaceRows replaceRows() const;
  void setReplaceRows(const TReplaceRows& rows);
  std::set<int> tickedGroups() const;
  QString tickedClientGroups() const;
};

void registerOutsideWindows(shell::WindowRegistry& r);

}  // namespace lmw::outside
