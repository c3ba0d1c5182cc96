#pragma once
// The Shtrih-M driver's emulator: every property kept by name, the methods
// the register window calls translated into the register core.
// ECRMode reads 4 with the shift closed, 2 open, 3 expired and 8 with a
// receipt open.
#include "platform/devices/Emulator.h"

namespace lmw::kkm {

class ShtrihEmulator final : public ShtrihPort, public EmulatedPort {
 public:
  explicit ShtrihEmulator(const DeviceOptions& options);
  void set(const QString& name, const QVariant& value) override { doSet(name, value); }
  QVariant get(const QString& name) override { return doGet(name); }
  int call(const QString& name) override { return doCall(name); }
  bool emulated() const override { return true; }

  // The register's internal tables and model parameters read by the driver.
  std::map<QString, int> tables;            // "table,row,field" -> value
  std::map<int, QString> modelParams;       // parameter number -> value text

 protected:
  int invoke(const QString& name) override;
  bool computed(const QString& name, QVariant& out) override;

 private:
  int ecrMode();
  int closeCheck();
  int sendStlv();
  QJsonObject stlv_;
  bool stlvOpen_ = false;
  int stlvTag_ = 0;
};

}  // namespace lmw::kkm
