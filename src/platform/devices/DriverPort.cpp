/*
 * Decides what stands behind each driver port. The three Create functions take the same path: with
 * the emulator option they give the emulator, or throw when its setup says the driver is not
 * installed; without it they ask the registered backend. The emulator is therefore never a
 * fallback for a missing driver. Backends are kept for the whole process and must be set before a
 * port that needs them is created.
 */
#include "platform/devices/DriverPort.h"

#include "platform/devices/Atol10Emulator.h"
#include "platform/devices/Atol8Emulator.h"
#include "platform/devices/ShtrihEmulator.h"

namespace lmw::kkm {

namespace {
// Null means that no real driver is installed; setting null takes a backend away again.
ShtrihBackend g_shtrih = nullptr;
Atol8Backend g_atol8 = nullptr;
Atol10Backend g_atol10 = nullptr;
}  // namespace

void setShtrihBackend(ShtrihBackend backend) { g_shtrih = backend; }
void setAtol8Backend(Atol8Backend backend) { g_atol8 = backend; }
void setAtol10Backend(Atol10Backend backend) { g_atol10 = backend; }

// The same text serves the emulated and the real absence, so a caller sees no difference between
// them.
QString ShtrihNotInstalledText() {
  return QStringLiteral("драйвер ККМ \"Штрих-М\" не установлен");
}
QString Atol8NotInstalledText() {
  return QStringLiteral("драйвер ККМ \"Атол\" вер.8 не установлен");
}
QString Atol10NotInstalledText() {
  return QStringLiteral("драйвер ККМ \"Атол\" вер.10 не установлен");
}

std::unique_ptr<ShtrihPort> CreateShtrihPort(const DeviceOptions& options) {
  if (options.emulator) {
    if (emulatorSetup(EmulatedDriver::Shtrih).notInstalled) throw DriverNotInstalled(ShtrihNotInstalledText());
    return std::make_unique<ShtrihEmulator>(options);
  }
  // A backend may itself answer null; that ends in the same exception as having no backend.
  if (g_shtrih)
    if (auto p = g_shtrih()) return p;
  throw DriverNotInstalled(ShtrihNotInstalledText());
}

std::unique_ptr<Atol8Port> CreateAtol8Port(const DeviceOptions& options) {
  if (options.emulator) {
    if (emulatorSetup(EmulatedDriver::Atol8).notInstalled) throw DriverNotInstalled(Atol8NotInstalledText());
    return std::make_unique<Atol8Emulator>(options);
  }
  if (g_atol8)
    if (auto p = g_atol8()) return p;
  throw DriverNotInstalled(Atol8NotInstalledText());
}

std::unique_ptr<Atol10Port> CreateAtol10Port(const DeviceOptions& options) {
  if (options.emulator) {
    if (emulatorSetup(EmulatedDriver::Atol10).notInstalled) throw DriverNotInstalled(Atol10NotInstalledText());
    return std::make_unique<Atol10Emulator>(options);
  }
  if (g_atol10)
    if (auto p = g_atol10()) return p;
  throw DriverNotInstalled(Atol10NotInstalledText());
}

}  // namespace lmw::kkm
