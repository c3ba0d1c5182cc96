#pragma once
// The ATOL driver 8 emulator. Modes: 0 choice, 1 registration, 2 reports
// without closing, 3 reports with closing; SetMode into 2 and 3 checks the
// access code in Password. OpenCheck on a closed shift opens it, as the
// registers do; on an expired one it fails. Payment keeps Remainder and
// Change; CloseCheck fails while a remainder is left; Report 1 closes the
// shift.
#include "platform/devices/Emulator.h"

namespace lmw::kkm {

class Atol8Emulator final : public Atol8Port, public EmulatedPort {
 public:
  explicit Atol8Emulator(const DeviceOptions& options);
  void set(const QString& name, const QVariant& value) override { doSet(name, value); }
  QVariant get(const QString& name) override { return doGet(name); }
  int call(const QString& name) override { return doCall(name); }
  bool emulated() const override { return true; }

  // The register's own access codes of modes 2 and 3.
  QString adminPassword = QStringLiteral("29");
  QString sysAdminPassword = QStringLiteral("30");
  int mode() const { return mode_; }

 protected:
  int invoke(const QString& name) override;
  int driverCode(int registerError) const override { return -registerError; }

 private:
  void updateRest();
  int mode_ = 0;
  QJsonObject pendingAttrs_;
  bool inItem_ = false;
};

}  // namespace lmw::kkm
