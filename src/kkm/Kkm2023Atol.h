#pragma once
// The ATOL driver 10 register window's work, without the window: the driver
// object reconnected with the settings saved per register ("ListKKM"), each
// task run at once through the driver with its answer read back, the shift
// checked (and opened) before a receipt, the separate marking check sending
// only the failed codes on, and the day log of every task and answer.
#include <memory>

#include "kkm/KkmAtol10.h"
#include "platform/devices/DriverPort.h"

namespace lmw::kkm {

class TKkm2023Atol : public TKkmAtol10 {
 public:
  TKkm2023Atol();
  ~TKkm2023Atol() override;

  // Settings read once, folders, the register names, the connection.
  void FormCreate();
  void WriteHideSettings();

  QString LogDir, DirKKM, DayLogFileName;
  bool FlagTestShift = true;
  QStringList ComBoxItems;  // "" and the saved settings' names, sorted
  Atol10Port* FP() { return fp_.get(); }
  bool Emulated() const { return fp_ && fp_->emulated(); }

  bool ConnectDriver(const QString& id);
  // The answer text; r is the driver's result (or -1 when the call failed).
  QString RunJsonTask(const QString& task, int* r = nullptr);
  QString RunTaskLines(const QStringList& lines, int* r = nullptr);
  void CheckShift(bool open);
  void SaveDriverSettings();
  void LoadDriverSettings();
  void ShowOptions();
  // The day log line "yyyy-mm-dd hh:nn:ss text".
  void DayLog(const QString& text) override;

 protected:
  Sent SendLines(const QStringList& lines, const QString& type) override;
  Sent SendText(const QString& text, const QString& type) override;
  void MarksCheck() override;
  void BeforeReceipt() override {
    if (FlagTestShift) CheckShift(true);
  }

 private:
  void newDriver();
  void both(const QString& text);
  std::unique_ptr<Atol10Port> fp_;
  KkmSettings settings_;
};

// A name fit for a settings file: letters, digits, blank, "_", "-", ".";
// not empty, not "." or "..".
bool PlainSettingsName(const QString& name);

}  // namespace lmw::kkm
