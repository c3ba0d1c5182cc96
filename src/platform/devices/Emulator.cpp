/*
 * Runs an emulated driver's members over a register core: properties live in a map by name,
 * methods go to the derived class's invoke, and each access leaves a journal line. doCall joins
 * the parts: it takes a told fault or runs the method, stores the result properties, journals the
 * call and saves the register. Setups are shared per driver, but a port copies its own when made,
 * so later changes to a living port must go through its setup().
 */
#include "platform/devices/Emulator.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace lmw::kkm {

namespace {
// Indexed by the number of the EmulatedDriver value, so a new driver needs both arrays enlarged.
EmulatorSetup g_setup[3];
EmulatedPort* g_last[3] = {nullptr, nullptr, nullptr};
int idx(EmulatedDriver d) { return static_cast<int>(d); }
}  // namespace

EmulatorSetup& emulatorSetup(EmulatedDriver d) { return g_setup[idx(d)]; }
EmulatedPort* lastEmulator(EmulatedDriver d) { return g_last[idx(d)]; }

EmulatedPort::EmulatedPort(EmulatedDriver kind, const DeviceOptions& options, const QString& resultDescriptionName)
    : kind_(kind), descName_(resultDescriptionName), setup_(emulatorSetup(kind)), journal_(options.journalFile) {
  props_[QStringLiteral("ResultCode")] = 0;
  props_[descName_] = RegisterErrorText(RegOk);
  if (!options.journalFile.isEmpty()) {
    const QFileInfo j(options.journalFile);
    stateFile_ = QDir(j.path()).filePath(j.completeBaseName() + QStringLiteral(".state.json"));
    QFile f(stateFile_);
    if (f.open(QIODevice::ReadOnly)) core_.loadState(QJsonDocument::fromJson(f.readAll()).object());
  }
  // Runs after the saved state is loaded, so what it sets wins over the file.
  if (setup_.prepare) setup_.prepare(core_);
  g_last[idx(kind_)] = this;
}

void EmulatedPort::keepState() {
  if (stateFile_.isEmpty()) return;
  // Like the journal, a test aid: a state that cannot be written leaves the
  // next port with a fresh register.
  QSaveFile f(stateFile_);
  if (!f.open(QIODevice::WriteOnly)) return;
  // QSaveFile puts the new file in place only at commit, so an interrupted write leaves the former
  // state whole.
  f.write(QJsonDocument(core_.saveState()).toJson(QJsonDocument::Compact));
  (void)f.commit();
}

EmulatedPort::~EmulatedPort() {
  // With ports A and then B made for one driver, destroying A must leave the pointer to B.
  if (g_last[idx(kind_)] == this) g_last[idx(kind_)] = nullptr;
}

QVariant EmulatedPort::prop(const QString& name) const { return props_.value(name); }

void EmulatedPort::doSet(const QString& name, const QVariant& value) {
  props_[name] = value;
  // Access codes stay out of the journal, as out of every log.
  const bool secret = name == QLatin1String("Password");
  // Only the journal gets the mask; the property keeps the real value.
  journal_.traffic(QStringLiteral("set"), name, secret ? QVariant(QStringLiteral("**")) : value, 0);
}

QVariant EmulatedPort::doGet(const QString& name) {
  QVariant v;
  // A computed value comes before a kept one; a name known to neither gives an invalid variant.
  if (!computed(name, v)) v = props_.value(name);
  journal_.traffic(QStringLiteral("get"), name, v, 0);
  return v;
}

int EmulatedPort::doCall(const QString& name) {
  // Counted before any fault is considered, so calls that fail also move the n-th count on.
  const int n = ++callCount_[name];
  int code = 0;
  QString desc;
  bool told = false;
  // Comes before the fault list, so it also hides a fault told for this call.
  if (setup_.noConnection) {
    code = driverCode(RegNoConnection);
    desc = RegisterErrorText(RegNoConnection);
    told = true;
  }
  // The first matching fault wins. Its code is used as given, without driverCode, so it must be in
  // the driver's own numbering; invoke is skipped and the method changes nothing.
  for (const EmulatorFault& f : setup_.faults)
    if (!told && f.member == name && f.nth == n) {
      code = f.code;
      desc = f.description;
      told = true;
    }
  if (!told) {
    const int r = invoke(name);
    code = driverCode(r);
    desc = RegisterErrorText(r);
  }
  props_[QStringLiteral("ResultCode")] = code;
  props_[descName_] = desc;
  journal_.traffic(QStringLiteral("call"), name, desc, code);
  keepState();
  return code;
}

}  // namespace lmw::kkm
