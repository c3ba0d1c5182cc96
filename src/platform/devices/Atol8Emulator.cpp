/*
 * Emulates a driver that is used through named properties: the caller sets them, then makes a call
 * by name, and invoke reads its arguments from them and passes the work to the register core. A
 * sale runs through SetMode, OpenCheck, BeginItem and EndItem for a position, Payment and
 * CloseCheck. The mode, the attributes waiting for a receipt and the begun position are kept here
 * between calls; sums and the shift belong to the core.
 */
#include "platform/devices/Atol8Emulator.h"

namespace lmw::kkm {

Atol8Emulator::Atol8Emulator(const DeviceOptions& options)
    : EmulatedPort(EmulatedDriver::Atol8, options, QStringLiteral("ResultDescription")) {
  setProp(QStringLiteral("DeviceCount"), 1);
  setProp(QStringLiteral("CurrentDeviceIndex"), 0);
  // Until the caller turns this on, invoke answers RegNoConnection to everything but
  // ShowProperties.
  setProp(QStringLiteral("DeviceEnabled"), false);
  setProp(QStringLiteral("Remainder"), 0.0);
  setProp(QStringLiteral("Change"), 0.0);
}

// At most one of the two is above zero. With a sum of 100, paid 60 gives Remainder 40 and Change
// 0, while paid 150 gives 0 and 50.
void Atol8Emulator::updateRest() {
  const double sum = core().receiptSum(), paid = core().paid();
  setProp(QStringLiteral("Remainder"), sum > paid ? Cents(sum - paid) : 0.0);
  setProp(QStringLiteral("Change"), paid > sum ? Cents(paid - sum) : 0.0);
}

int Atol8Emulator::invoke(const QString& name) {
  RegisterCore& c = core();
  if (name == QLatin1String("ShowProperties")) return RegOk;
  if (!prop(QStringLiteral("DeviceEnabled")).toBool()) return RegNoConnection;
  if (name == QLatin1String("SetMode")) {
    const int m = integer(QStringLiteral("Mode"));
    const QString pw = text(QStringLiteral("Password"));
    // All checks come before mode_ is assigned, so a refused SetMode leaves the current mode. The
    // sysAdminPassword code opens modes 2 and 3, the adminPassword code only 2; modes 0 and 1 need
    // none.
    if (m == 2 && pw != adminPassword && pw != sysAdminPassword) return RegBadPassword;
    if (m == 3 && pw != sysAdminPassword) return RegBadPassword;
    if (m < 0 || m > 3) return RegBadValue;
    mode_ = m;
    return RegOk;
  }
  if (name == QLatin1String("ResetMode")) {
    mode_ = 0;
    return RegOk;
  }
  if (name == QLatin1String("NewDocument")) {
    pendingAttrs_ = QJsonObject();
    return RegOk;
  }
  if (name == QLatin1String("WriteAttribute")) {
    const QString n = QString::number(integer(QStringLiteral("AttrNumber")));
    const QString v = text(QStringLiteral("AttrValue"));
    // With a receipt open the attribute goes straight to it; otherwise it waits for OpenCheck.
    // Writing the same number twice while waiting keeps the last value.
    if (c.receiptOpen()) return c.setTag(n, v);
    pendingAttrs_[n] = v;
    return RegOk;
  }
  if (name == QLatin1String("OpenCheck")) {
    if (mode_ != 1) return RegBadMode;
    if (c.receiptOpen()) return RegReceiptOpen;
    if (c.shift() == ShiftState::Expired) return RegShiftExpired;
    if (c.shift() == ShiftState::Closed) c.openShift();
    // CheckType 1 sale, 2 return; the core counts 0/1 as incoming.
    const int type = integer(QStringLiteral("CheckType"));
    // Any CheckType other than 2 opens a sale. If the core refuses, the waiting attributes are
    // kept for the next OpenCheck.
    const int r = c.openReceipt(type == 2 ? 2 : 1);
    if (r != RegOk) return r;
    for (auto it = pendingAttrs_.begin(); it != pendingAttrs_.end(); ++it) c.setTag(it.key(), it.value());
    pendingAttrs_ = QJsonObject();
    c.setTag(QStringLiteral("checkMode"), integer(QStringLiteral("CheckMode")));
    updateRest();
    return RegOk;
  }
  if (name == QLatin1String("BeginItem")) {
    if (!c.receiptOpen()) return RegNoReceipt;
    inItem_ = true;
    return RegOk;
  }
  if (name == QLatin1String("EndItem")) {
    if (!c.receiptOpen()) return RegNoReceipt;
    if (!inItem_) return RegBadValue;
    // Cleared before addItem, so a position the core refuses needs a new BeginItem. The properties
    // are read here, not in BeginItem, and may be set between the two calls.
    inItem_ = false;
    RegisterItem it;
    it.name = text(QStringLiteral("Name"));
    it.price = num(QStringLiteral("Price"));
    it.quantity = num(QStringLiteral("Quantity"));
    // The caller's Summ counts, not Price times Quantity: 2 at 100 with Summ 190 is added as 190.
    it.sum = Cents(num(QStringLiteral("Summ")));
    it.tax = integer(QStringLiteral("TaxTypeNumber"));
    it.taxSum = num(QStringLiteral("TaxSumm"));
    it.extra[QStringLiteral("itemType")] = integer(QStringLiteral("ItemType"));
    it.extra[QStringLiteral("paymentMode")] = integer(QStringLiteral("PaymentMode"));
    it.extra[QStringLiteral("department")] = integer(QStringLiteral("Department"));
    const int r = c.addItem(it);
    updateRest();
    return r;
  }
  if (name == QLatin1String("Payment")) {
    const int r = c.addPayment(integer(QStringLiteral("TypeClose")), num(QStringLiteral("Summ")));
    updateRest();
    return r;
  }
  if (name == QLatin1String("CloseCheck")) {
    if (!c.receiptOpen()) return RegNoReceipt;
    // Recomputed so that the test below rests on the core's totals, not on the value last stored
    // in the property. A short payment leaves the receipt open for another Payment; an overpayment
    // passes.
    updateRest();
    if (num(QStringLiteral("Remainder")) > 0) return RegPaymentShort;
    QJsonObject doc;
    const int r = c.closeReceipt(&doc);
    if (r != RegOk) return r;
    journal().document(doc);
    return RegOk;
  }
  if (name == QLatin1String("CancelCheck")) return c.cancelReceipt();
  if (name == QLatin1String("CashIncome") || name == QLatin1String("CashOutCome")) {
    if (mode_ != 1) return RegBadMode;
    // Cash moves open a closed shift as OpenCheck does; an expired one is left to the core to
    // judge.
    if (c.shift() == ShiftState::Closed) c.openShift();
    const double s = num(QStringLiteral("Summ"));
    return name == QLatin1String("CashIncome") ? c.cashIn(s) : c.cashOut(s);
  }
  if (name == QLatin1String("PrintLastCheckCopy")) {
    if (mode_ != 1) return RegBadMode;
    if (c.lastDocument().isEmpty()) return RegNoDocument;
    journal().note(QStringLiteral("copy %1").arg(c.lastDocument().value(QStringLiteral("number")).toInt()));
    return RegOk;
  }
  if (name == QLatin1String("OpenSession")) {
    if (mode_ != 1) return RegBadMode;
    return c.openShift();
  }
  if (name == QLatin1String("Report")) {
    const int t = integer(QStringLiteral("ReportType"));
    // Type 1 needs mode 3, types 2 and 42 accept 2 or 3. Other types pass this test in any mode
    // and end in RegBadValue.
    if ((t == 1 && mode_ != 3) || ((t == 2 || t == 42) && mode_ != 2 && mode_ != 3)) return RegBadMode;
    if (t == 1 || t == 2) {
      QJsonObject report;
      const int r = t == 1 ? c.reportZ(&report) : c.reportX(&report);
      if (r == RegOk) journal().report(report);
      return r;
    }
    if (t == 42) return RegOk;
    return RegBadValue;
  }
  return RegBadValue;
}

}  // namespace lmw::kkm
