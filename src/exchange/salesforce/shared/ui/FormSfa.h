#pragma once
// The sales-force exchange windows: one skeleton (exchange folder, FTP
// settings, group lists with the cluster menu, period, branch boxes, the
// run log) and its members ОПТИМУМ (TFormCDC) and Агент+ (TFormAgentPlus).
// The handlers fill the member's state from the controls and call the core.
//
// A member derives from TFormSfa with its row of SfaMembers(): the base
// builds the common controls (as many branch boxes as the row says), the
// member's constructor adds its own and calls LoadProfile() and
// FormCreate(); it overrides collectProfile/applyProfile for its own keys,
// saveMore for files beside the profile, sendDir/receiveDir where its FTP
// folders differ, ExportAll and ButLoadClick, and RunAuto (the unattended run
// of its command-line key, which sets JobExitCode on failure) where it is not
// the export and then the sending.
#include <array>
#include <functional>
#include <memory>

#include "common/ui/FormFundament.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::sfa {

struct CdcState;
struct AgentState;
struct FtpSettings;

class TFormSfa : public TFormFundament {
  Q_OBJECT
  Q_PROPERTY(bool FlagAuto READ flagAuto WRITE setFlagAuto)
  Q_PROPERTY(int JobExitCode READ jobExitCode)
 public:
  TFormSfa(Member m, QWidget* owner);
  ~TFormSfa() override;
  bool flagAuto() const { return FlagAutoRep; }
  void setFlagAuto(bool v) { FlagAutoRep = v; }
  int jobExitCode() const { return exitCode_; }

  void LoadProfile();
  void SaveProfile();
  void CollectGoodsGroups();
  void CollectClientGroups();
  void CheckGoodsGroups();
  void CheckClientGroups();
  void PMenuClusterPopup();
  void MenuSelClusterClick(int cluster);
  void ButDirClick();
  // The FTP buttons: the protocol in MemoInf, the closing message unless
  // unattended; false when a file failed or the server folder was missing.
  bool SendFilesToFTP();
  bool ReceiveFilesFromFTP();
  virtual void ExportAll() = 0;
  virtual void ButLoadClick() = 0;

  Member member;
  bool FlagAutoRep = false;
  GroupSet SetGr, SetTO;
  QString SetGrK;

  QLineEdit *EdMobDir = nullptr, *EdServer = nullptr, *EdSDir = nullptr, *EdUser = nullptr, *EdPass = nullptr;
  QPushButton *ButDir = nullptr, *ButSave = nullptr;
  QTabWidget* Pages = nullptr;
  QListWidget *CLBoxGr = nullptr, *CLBoxKl = nullptr;
  QMenu *PMenuCluster = nullptr, *PMenuKl = nullptr;
  QDateEdit *DTPBegin = nullptr, *DTPEnd = nullptr;
  std::array<QComboBox*, 3> ComBoxMoney{}, ComBoxSh{}, ComBoxOrg01{}, ComBoxOrg02{};
  std::array<QLineEdit*, 3> EdName{};
  QPushButton *BLoadInPPC = nullptr, *BSendToFTP = nullptr;
  QPlainTextEdit* MemoInf = nullptr;
  QPushButton *ButLoad = nullptr, *BLoadOfFTP = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  // The unattended run: the export, then the sending when it went well (the
  // files are complete once written; no pause between the two).
  virtual void RunAuto();
  virtual SfaProfile collectProfile() const;
  virtual void applyProfile(const SfaProfile& p);
  // What a member keeps beside the profile (written by "Сохранить профиль").
  virtual void saveMore() {}
  // The exchange folder of the run (created when missing), and where the
  // FTP transfers read and write.
  QString exchangeDir() const;
  bool needExchangeDir();
  virtual QString sendDir() const { return exchangeDir(); }
  virtual QString receiveDir() const { return exchangeDir(); }
  // The server folder a transfer works in (the member may go below EdSDir).
  virtual QString serverFolder(bool sending) const;
  FtpSettings ftpSettings(bool sending = true) const;
  void log(const QString& line);
  void runExport(const std::function<void(const std::function<void(int)>&)>& run);
  // runExport over a member's state: the state reports its steps to the
  // progress window for this run only; with `steps`, a step is a percent of
  // that many.
  template <class State, class Work>
  void runStateExport(State& state, int steps, Work work) {
    runExport([&](const std::function<void(int)>& percent) {
      if (steps && percent)
        state.progress = [percent, steps](int step) { percent(step * 100 / steps); };
      else
        state.progress = percent;
      struct Reset {
        State& s;
        ~Reset() { s.progress = nullptr; }
      } reset{state};
      work(state);
    });
  }
  // The code behind a combo box's chosen line, 0 with none chosen.
  static int codeOf(const QComboBox* c);
  void fail(const QString& text);  // an error box, or the log line of an unattended run
  QWidget* exportPage = nullptr;
  QWidget* importPage = nullptr;
  int exitCode_ = 0;
  bool passUnreadable_ = false;  // the profile's password did not open
  bool autoDone_ = false;
  SfaProfile profile_;
};

class TFormCDC : public TFormSfa {
  Q_OBJECT
 public:
  explicit TFormCDC(QWidget* owner = nullptr);
  ~TFormCDC() override;
  void ExportAll() override;
  void ButLoadClick() override;
  void SendRequest();
  QCheckBox* CBoxNotName5 = nullptr;
  QPushButton *BSendQ = nullptr, *BSendRep = nullptr;
  int DayCount = 30;
  std::unique_ptr<CdcState> State;

 protected:
  SfaProfile collectProfile() const override;
  void applyProfile(const SfaProfile& p) override;

 private:
  void fillState();
};

class TFormAgentPlus : public TFormSfa {
  Q_OBJECT
 public:
  explicit TFormAgentPlus(QWidget* owner = nullptr);
  ~TFormAgentPlus() override;
  void ExportAll() override;
  void ButLoadClick() override;
  std::array<QComboBox*, 5> ComBoxDopPrice{};
  std::array<QLineEdit*, 5> EdDopPrice{};
  QPlainTextEdit* MemoOptions = nullptr;
  QLineEdit* EdDefMerchID = nullptr;
  std::unique_ptr<AgentState> State;

 protected:
  SfaProfile collectProfile() const override;
  void applyProfile(const SfaProfile& p) override;
  QString sendDir() const override;
  QString receiveDir() const override;
  void saveMore() override;

 private:
  void fillState();
};

void registerSfaWindows(shell::WindowRegistry& r);
// The КУБ window (FormKUB.cpp) and the SalesWorks window (FormSalesWorks.cpp),
// registered by registerSfaWindows.
void registerKubWindow(shell::WindowRegistry& r);
void registerSalesWorksWindow(shell::WindowRegistry& r);

}  // namespace lmw::sfa
