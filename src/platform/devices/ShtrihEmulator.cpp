#include "platform/devices/ShtrihEmulator.h"

namespace lmw::kkm {

ShtrihEmulator::ShtrihEmulator(const DeviceOptions& options)
    : EmulatedPort(EmulatedDriver::Shtrih, options, QStringLiteral("ResultCodeDescription")) {
  setProp(QStringLiteral("UModel"), 0);
  setProp(QStringLiteral("PointPosition"), true);
  setProp(QStringLiteral("Change"), 0.0);
  // The model parameters of a common register: capabilities off, widths and
  // digit counts of its kind.
  for (int p = 1; p <= 40; ++p) modelParams[p] = QStringLiteral("0");
  modelParams[11] = QStringLiteral("1");
  modelParams[24] = QStringLiteral("36");
  modelParams[25] = QStringLiteral("24");
  modelParams[29] = QStringLiteral("12");
  modelParams[30] = QStringLiteral("10");
  modelParams[36] = QStringLiteral("30");
  modelParams[37] = QStringLiteral("30");
  modelParams[38] = QStringLiteral("16");
  modelParams[39] = QStringLiteral("16");
}

int ShtrihEmulator::ecrMode() {
  if (core().receiptOpen()) return 8;
  switch (core().shift()) {
    case ShiftState::Closed: return 4;
    case ShiftState::Open: return 2;
    case ShiftState::Expired: return 3;
  }
  return 4;
}

bool ShtrihEmulator::computed(const QString& name, QVariant& out) {
  if (name == QLatin1String("ECRMode")) {
    out = ecrMode();
    return true;
  }
  return false;
}

int ShtrihEmulator::sendStlv() {
  if (!stlvOpen_) return RegBadValue;
  stlvOpen_ = false;
  return core().setTag(QString::number(stlvTag_), stlv_);
}

int ShtrihEmulator::closeCheck() {
  RegisterCore& c = core();
  if (!c.receiptOpen()) return RegNoReceipt;
  std::map<int, double> pays;
  for (int i = 1; i <= 16; ++i) {
    const double s = num(QStringLiteral("Summ%1").arg(i));
    if (s != 0) pays[i - 1] = s;
  }
  int r = c.setPayments(pays);
  if (r != RegOk) return r;
  QJsonObject doc;
  r = c.closeReceipt(&doc);
  if (r != RegOk) return r;
  setProp(QStringLiteral("Change"), c.lastChange());
  journal().document(doc);
  return RegOk;
}

int ShtrihEmulator::invoke(const QString& name) {
  RegisterCore& c = core();
  if (name == QLatin1String("Connect") || name == QLatin1String("GetECRStatus") ||
      name == QLatin1String("FNAcceptMarkingCode"))
    return RegOk;
  if (name == QLatin1String("OpenSession")) return c.openShift();
  if (name == QLatin1String("SysAdminCancelCheck") || name == QLatin1String("CancelCheck")) return c.cancelReceipt();
  if (name == QLatin1String("OpenCheck")) {
    stlvOpen_ = false;
    return c.openReceipt(integer(QStringLiteral("CheckType")));
  }
  if (name == QLatin1String("FNOperation")) {
    if (!c.receiptOpen()) return RegNoReceipt;
    RegisterItem it;
    it.name = text(QStringLiteral("StringForPrinting"));
    it.price = num(QStringLiteral("Price"));
    it.quantity = num(QStringLiteral("Quantity"));
    it.sum = Cents(it.price * it.quantity);
    it.tax = integer(QStringLiteral("Tax1"));
    it.extra[QStringLiteral("paymentTypeSign")] = integer(QStringLiteral("PaymentTypeSign"));
    it.extra[QStringLiteral("paymentItemSign")] = integer(QStringLiteral("PaymentItemSign"));
    return c.addItem(it);
  }
  if (name == QLatin1String("FNSendItemBarcode")) {
    RegisterItem* it = c.receiptOpen() ? c.lastItem() : nullptr;
    if (!it) return RegNoReceipt;
    it->mark = text(QStringLiteral("BarCode"));
    return RegOk;
  }
  if (name == QLatin1String("FNBeginSTLVTag")) {
    if (!c.receiptOpen()) return RegNoReceipt;
    stlv_ = QJsonObject();
    stlvOpen_ = true;
    stlvTag_ = integer(QStringLiteral("TagNumber"));
    return RegOk;
  }
  if (name == QLatin1String("FNAddTag")) {
    if (!c.receiptOpen()) return RegNoReceipt;
    if (!stlvOpen_) return RegBadValue;
    stlv_[QString::number(integer(QStringLiteral("TagNumber")))] = text(QStringLiteral("TagValueStr"));
    return RegOk;
  }
  if (name == QLatin1String("FNSendSTLVTag")) return sendStlv();
  if (name == QLatin1String("FNSendCustomerEmail")) return c.setTag(QStringLiteral("1008"), text(QStringLiteral("CustomerEmail")));
  if (name == QLatin1String("FNCloseCheckEx")) return closeCheck();
  if (name == QLatin1String("FNCheckItemBarcode")) {
    const auto& answers = setup().markAnswers;
    const auto it = answers.find(text(QStringLiteral("BarCode")));
    const MarkCheckAnswer a = it == answers.end() ? MarkCheckAnswer{} : it->second;
    setProp(QStringLiteral("CheckItemLocalResult"), a.CheckItemLocalResult);
    setProp(QStringLiteral("CheckItemLocalError"), a.CheckItemLocalError);
    setProp(QStringLiteral("MarkingType2"), a.MarkingType2);
    setProp(QStringLiteral("KMServerErrorCode"), a.KMServerErrorCode);
    setProp(QStringLiteral("KMServerCheckingStatus"), a.KMServerCheckingStatus);
    return RegOk;
  }
  if (name == QLatin1String("RepeatDocument")) {
    if (c.lastDocument().isEmpty()) return RegNoDocument;
    QJsonObject copy = c.lastDocument();
    copy[QStringLiteral("copy")] = true;
    journal().note(QStringLiteral("repeat %1").arg(copy.value(QStringLiteral("number")).toInt()));
    return RegOk;
  }
  if (name == QLatin1String("CashIncome")) return c.cashIn(num(QStringLiteral("Summ1")));
  if (name == QLatin1String("CashOutcome")) return c.cashOut(num(QStringLiteral("Summ1")));
  if (name == QLatin1String("PrintReportWithoutCleaning") || name == QLatin1String("PrintReportWithCleaning")) {
    QJsonObject report;
    const int r = name == QLatin1String("PrintReportWithCleaning") ? c.reportZ(&report) : c.reportX(&report);
    if (r == RegOk) journal().report(report);
    return r;
  }
  if (name == QLatin1String("ReadModelParamValue")) {
    const auto it = modelParams.find(integer(QStringLiteral("ModelParamNumber")));
    if (it == modelParams.end()) return RegBadValue;
    setProp(QStringLiteral("ModelParamValue"), it->second);
    return RegOk;
  }
  if (name == QLatin1String("ReadTable")) {
    const QString key = QStringLiteral("%1,%2,%3")
                            .arg(integer(QStringLiteral("TableNumber")))
                            .arg(integer(QStringLiteral("RowNumber")))
                            .arg(integer(QStringLiteral("FieldNumber")));
    const auto it = tables.find(key);
    if (it == tables.end()) return RegBadValue;
    setProp(QStringLiteral("ValueOfFieldInteger"), it->second);
    return RegOk;
  }
  return RegBadValue;
}

}  // namespace lmw::kkm
