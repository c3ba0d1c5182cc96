#pragma once
// The Shtrih-M driver object of the program: one TDriver for the whole run,
// a thin class over the driver's port with a few operations of its own (the
// model parameters, the internal tables, amounts as the register shows
// them). The driver's members are reached through the port by name.
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

#include "platform/devices/DriverPort.h"

namespace lmw::kkm {

// The silent abort of Check: ends the calling operation with no message.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("abort") {}
};

// The driver could not be created: "Ошибка создания объекта драйвера: " and
// the reason.
class EDriverCreate : public std::runtime_error {
 public:
  explicit EDriverCreate(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

class TDriver {
 public:
  explicit TDriver(std::unique_ptr<ShtrihPort> port) : port_(std::move(port)) {}
  ShtrihPort& port() { return *port_; }
  bool emulated() const { return port_->emulated(); }

  void set(const QString& name, const QVariant& v) { port_->set(name, v); }
  QVariant get(const QString& name) { return port_->get(name); }
  int call(const QString& name) { return port_->call(name); }
  int ResultCode() { return port_->getInt(QStringLiteral("ResultCode")); }
  QString ResultCodeDescription() { return port_->getString(QStringLiteral("ResultCodeDescription")); }

  // Raises the silent abort for a result code other than 0.
  static void Check(int ResultCode);
  int ReadIntParam(int ParamID);  // a value that is no number raises std::invalid_argument
  bool ReadBoolParam(int ParamID);
  int ReadTableDef(int ATableNumber, int ARowNumber, int AFieldNumber, int ADefValue);
  QString AmountToStr(double Value);

  bool CapJrnSensor() { return ReadBoolParam(1); }
  bool CapJrnOpticalSensor() { return ReadBoolParam(2); }
  bool CapJrnLeverSensor() { return ReadBoolParam(3); }
  bool CapRecSensor() { return ReadBoolParam(4); }
  bool CapRecOpticalSensor() { return ReadBoolParam(5); }
  bool CapRecLeverSensor() { return ReadBoolParam(6); }
  bool CapSlpDocumentHiSensor() { return ReadBoolParam(7); }
  bool CapSlpDocumentLoSensor() { return ReadBoolParam(8); }
  bool CapCoverSensor() { return ReadBoolParam(9); }
  bool CapEKLZOverflowSensor() { return ReadBoolParam(10); }
  bool CapTaxCalc() { return ReadBoolParam(11); }
  int TaxCalcField() { return ReadIntParam(12); }
  bool CapCashDrawerAsPresenter() { return ReadBoolParam(13); }
  bool CapCashDrawerSensor() { return ReadBoolParam(14); }
  bool CapPrsPaperInSensor() { return ReadBoolParam(15); }
  bool CapPrsPaperOutSensor() { return ReadBoolParam(16); }
  bool CapPresenter() { return ReadBoolParam(17); }
  bool CapPresenterCommands() { return ReadBoolParam(18); }
  bool CapBillAcceptor() { return ReadBoolParam(19); }
  bool CapSlip() { return ReadBoolParam(20); }
  bool CapNonfiscalDocument() { return ReadBoolParam(21); }
  bool CapJournal() { return ReadBoolParam(22); }
  bool CapTaxKeyboard() { return ReadBoolParam(23); }
  int Font1Width() { return ReadIntParam(24); }
  int Font2Width() { return ReadIntParam(25); }
  bool SwapLineBytes() { return ReadBoolParam(26); }
  int FirstDrawLine() { return ReadIntParam(27); }
  bool CapCashCore() { return ReadBoolParam(28); }
  int InnDigitCount() { return ReadIntParam(29); }
  int RnmDigitCount() { return ReadIntParam(30); }
  bool CapEJournal() { return ReadBoolParam(34); }
  bool GetCapEJournal() { return ReadBoolParam(34); }
  bool CapCutterPresent() { return ReadBoolParam(35); }
  int DefaultTaxPassword() { return ReadIntParam(36); }
  int DefaultSysPassword() { return ReadIntParam(37); }
  int LongRnmDigitCount() { return ReadIntParam(38); }
  int LongSerialDigitCount() { return ReadIntParam(39); }
  bool CapTaxPasswordLock() { return ReadBoolParam(40); }

 private:
  QString paramText(int ParamID);
  std::unique_ptr<ShtrihPort> port_;
};

// The one driver, created on the first call from the workstation's settings;
// when it cannot be created, EDriverCreate and the next call tries again.
TDriver& Driver();
// Drops the driver (tests, and the program's end).
void ResetDriver();

}  // namespace lmw::kkm
