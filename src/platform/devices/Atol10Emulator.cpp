/*
 * Runs the driver's calls against a JSON task runner and keeps the outcome of the latest one. Each
 * call ends in result, which stores the code and text that errorCode and errorDescription give
 * back. A task is handed over with setParam, run by processJson once the port is open, and its
 * answer is then read with getParamString.
 */
#include "platform/devices/Atol10Emulator.h"

#include <QJsonDocument>

namespace lmw::kkm {

Atol10Emulator::Atol10Emulator(const DeviceOptions& options)
    : EmulatedPort(EmulatedDriver::Atol10, options, QStringLiteral("errorDescription")),
      runner_(core(), journal(), setup()),
      settings_(setup().settings) {}

// Any failure comes back as -1 and the real code stays in code_. The next call overwrites it,
// getParamString included, so errorCode must be read first.
int Atol10Emulator::result(const QString& call, int code, const QVariant& value) {
  code_ = code;
  desc_ = code == 0 ? QStringLiteral("Ошибок нет") : RegisterErrorText(code);
  journal().traffic(QStringLiteral("call"), call, value, code);
  return code == 0 ? 0 : -1;
}

void Atol10Emulator::initWithID(const QString& id) { result(QStringLiteral("initWithID"), 0, id); }

int Atol10Emulator::open() {
  if (setup().noConnection) return result(QStringLiteral("open"), RegNoConnection);
  open_ = true;
  return result(QStringLiteral("open"), 0);
}

int Atol10Emulator::close() {
  open_ = false;
  return result(QStringLiteral("close"), 0);
}

QString Atol10Emulator::version() {
  result(QStringLiteral("version"), 0);
  return QStringLiteral("10.0 (эмулятор)");
}

QString Atol10Emulator::getSettings() {
  result(QStringLiteral("getSettings"), 0);
  return settings_;
}

int Atol10Emulator::setSettings(const QString& settings) {
  if (setup().settingsRefused) return result(QStringLiteral("setSettings"), RegBadValue, settings);
  settings_ = settings;
  return result(QStringLiteral("setSettings"), 0, settings);
}

void Atol10Emulator::setParam(int param, const QString& value) {
  if (param == LIBFPTR_PARAM_JSON_DATA()) param_ = value;
  result(QStringLiteral("setParam"), 0, value);
}

int Atol10Emulator::processJson() {
  // Cleared before anything can fail, so a refused task does not leave the previous answer to be
  // read.
  answer_.clear();
  if (!open_) return result(QStringLiteral("processJson"), RegNoConnection, param_);
  const AtolTaskResult r = runner_.run(param_.toUtf8());
  // Runs for failed tasks too: a refused receipt may already have opened the shift.
  keepState();
  if (r.code != 0) {
    const int rc = result(QStringLiteral("processJson"), r.code, param_);
    // Set after result, which fills desc_ from the code; a configured fault brings its own text.
    desc_ = r.description;
    return rc;
  }
  if (r.answer.isObject())
    answer_ = QString::fromUtf8(QJsonDocument(r.answer.toObject()).toJson(QJsonDocument::Compact));
  else if (r.answer.isArray())
    answer_ = QString::fromUtf8(QJsonDocument(r.answer.toArray()).toJson(QJsonDocument::Compact));
  return result(QStringLiteral("processJson"), 0, param_);
}

QString Atol10Emulator::getParamString(int param) {
  result(QStringLiteral("getParamString"), 0, param);
  return param == LIBFPTR_PARAM_JSON_DATA() ? answer_ : QString();
}

int Atol10Emulator::showProperties(int, int) { return result(QStringLiteral("showProperties"), 0); }

}  // namespace lmw::kkm
