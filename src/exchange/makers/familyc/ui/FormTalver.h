#pragma once
// "Обмен данными с Тальвер": the exchange profile, the sending of the data
// sets and of the sales report, the fetch of the principal's orders and
// their turning into order files. Unattended (the keys TALVERREP,
// TALVERREPM, TALVERDB) the window runs its switch's work as it shows.
#include <memory>

#include "common/ui/FormFundament.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lmw::maker {

namespace talver {
class TalverExchange;
}

class TFormTalver : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(bool FlagRep READ flagRep WRITE setFlagRep)
  Q_PROPERTY(bool FlagRepM READ flagRepM WRITE setFlagRepM)
  Q_PROPERTY(bool FlagDB READ flagDB WRITE setFlagDB)
  Q_PROPERTY(int JobExitCode READ jobExitCode)

 public:
  explicit TFormTalver(QWidget* parent = nullptr);
  ~TFormTalver() override;

  void LoadProfile();
  void SaveProfile();
  void SendData();
  void SendSalesReport();
  void GetOrders();
  void ProcessOrders();
  void ButDirClick();

  bool flagRep() const { return FlagRep; }
  void setFlagRep(bool v) { FlagRep = v; }
  bool flagRepM() const { return FlagRepM; }
  void setFlagRepM(bool v) { FlagRepM = v; }
  bool flagDB() const { return FlagDB; }
  void setFlagDB(bool v) { FlagDB = v; }
  int jobExitCode() const { return exitCode_; }

  talver::TalverExchange& core() { return *core_; }

  bool FlagRep = false, FlagRepM = false, FlagDB = false;
  QLineEdit* EdMobDir = nullptr;
  QPushButton *ButDir = nullptr, *ButSave = nullptr;
  QTabWidget* PC = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxKl = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  QPushButton *ButSendRep = nullptr, *BSendToServer = nullptr, *BLoadOfFTP = nullptr, *ButLoad = nullptr;
  QComboBox *ComBoxOrg01 = nullptr, *ComBoxDocType01 = nullptr, *ComBoxOrg02 = nullptr, *ComBoxDocType02 = nullptr;
  QLineEdit *EdCode01 = nullptr, *EdCode02 = nullptr;
  QPlainTextEdit *MemoInfo = nullptr, *MemoInf = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool unattended() const { return FlagRep || FlagRepM || FlagDB; }
  // The controls' state into the run's, the run, its log into the memos; an
  // error is told (or logged when unattended).
  template <class F>
  void run(F&& f);
  void showLogs();
  std::unique_ptr<talver::TalverExchange> core_;
  bool shown_ = false;
  int exitCode_ = 0;
};

}  // namespace lmw::maker
