#pragma once
// The cash-register drivers as the register windows see them: one port per
// driver, whose properties and methods are reached by name, as the vendors'
// automation objects are. A property is set and read as a variant; a method
// is called by name and gives the driver's result code (0 is success), which
// the port also keeps in the driver's own result properties.
//
// A port comes from a backend: a real driver when one is installed, or the
// emulator when the workstation asks for it explicitly. Without either,
// creating a port fails with DriverNotInstalled: nobody may take an emulated
// receipt for a fiscal one.
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

namespace lmw::kkm {

// The driver cannot be created (not installed, not registered).
class DriverNotInstalled : public std::runtime_error {
 public:
  explicit DriverNotInstalled(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

class DriverPort {
 public:
  virtual ~DriverPort() = default;
  virtual void set(const QString& name, const QVariant& value) = 0;
  virtual QVariant get(const QString& name) = 0;
  // Calls a method; the result code.
  virtual int call(const QString& name) = 0;
  // True for the emulator: its windows say so in their caption and log.
  virtual bool emulated() const = 0;

  // Typed reads.
  int getInt(const QString& name) { return get(name).toInt(); }
  double getDouble(const QString& name) { return get(name).toDouble(); }
  bool getBool(const QString& name) { return get(name).toBool(); }
  QString getString(const QString& name) { return get(name).toString(); }
};

// The Shtrih-M driver: result in ResultCode and ResultCodeDescription.
class ShtrihPort : public DriverPort {};
// The ATOL driver of generation 8: result in ResultCode and ResultDescription.
class Atol8Port : public DriverPort {};

// The ATOL driver of generation 10: a task text in, an answer text out.
// The calls are the driver's own; a failing one answers a negative result
// and keeps its code and text in errorCode and errorDescription.
class Atol10Port {
 public:
  virtual ~Atol10Port() = default;
  virtual void initWithID(const QString& id) = 0;
  virtual int open() = 0;
  virtual int close() = 0;
  virtual QString version() = 0;
  virtual QString getSettings() = 0;
  virtual int setSettings(const QString& settings) = 0;
  virtual int LIBFPTR_PARAM_JSON_DATA() const = 0;
  virtual int LIBFPTR_GUI_PARENT_NATIVE() const = 0;
  virtual void setParam(int param, const QString& value) = 0;
  virtual int processJson() = 0;
  virtual QString getParamString(int param) = 0;
  virtual int errorCode() = 0;
  virtual QString errorDescription() = 0;
  virtual int showProperties(int parent, int flags) = 0;
  virtual bool emulated() const = 0;
};

// How a port is to be made, from the workstation's settings.
struct DeviceOptions {
  bool emulator = false;  // the explicit setting that allows the emulator
  QString journalFile;    // the emulator's journal, also in a file when set
};

// A real driver behind a port; none is installed by default.
using ShtrihBackend = std::unique_ptr<ShtrihPort> (*)();
using Atol8Backend = std::unique_ptr<Atol8Port> (*)();
void setShtrihBackend(ShtrihBackend backend);
void setAtol8Backend(Atol8Backend backend);
using Atol10Backend = std::unique_ptr<Atol10Port> (*)();
void setAtol10Backend(Atol10Backend backend);

// The real backend when one is installed and the emulator is not asked for;
// the emulator when asked for; otherwise DriverNotInstalled.
std::unique_ptr<ShtrihPort> CreateShtrihPort(const DeviceOptions& options);
std::unique_ptr<Atol8Port> CreateAtol8Port(const DeviceOptions& options);
std::unique_ptr<Atol10Port> CreateAtol10Port(const DeviceOptions& options);

// The texts of a driver that is not there.
QString ShtrihNotInstalledText();
QString Atol8NotInstalledText();
QString Atol10NotInstalledText();

}  // namespace lmw::kkm
