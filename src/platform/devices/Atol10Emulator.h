#pragma once
// The ATOL driver 10 emulator: the driver's calls over the JSON task runner.
// open fails when told there is no connection (and every task then fails);
// setSettings fails when told; processJson answers -1 with errorCode and
// errorDescription on a failing task. Each call is a journal line; the task
// text is the value of setParam.
#include "platform/devices/AtolTasks.h"
#include "platform/devices/Emulator.h"

namespace lmw::kkm {

class Atol10Emulator final : public Atol10Port, public EmulatedPort {
 public:
  explicit Atol10Emulator(const DeviceOptions& options);
  void initWithID(const QString& id) override;
  int open() override;
  int close() override;
  QString version() override;
  QString getSettings() override;
  int setSettings(const QString& settings) override;
  int LIBFPTR_PARAM_JSON_DATA() const override { return 65645; }
  int LIBFPTR_GUI_PARENT_NATIVE() const override { return 0; }
  void setParam(int param, const QString& value) override;
  int processJson() override;
  QString getParamString(int param) override;
  int errorCode() override { return code_; }
  QString errorDescription() override { return desc_; }
  int showProperties(int parent, int flags) override;
  bool emulated() const override { return true; }

  bool opened() const { return open_; }
  const QString& settingsText() const { return settings_; }

 protected:
  int invoke(const QString&) override { return RegOk; }

 private:
  int result(const QString& call, int code, const QVariant& value = {});
  AtolTaskRunner runner_;
  bool open_ = false;
  QString settings_;
  QString param_, answer_;
  int code_ = 0;
  QString desc_;
};

}  // namespace lmw::kkm
