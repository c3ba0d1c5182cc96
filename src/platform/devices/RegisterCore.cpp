#include "platform/devices/RegisterCore.h"

#include <cmath>

#include "platform/sys/Clock.h"

namespace lmw::kkm {

double Cents(double x) { return std::round(x * 100.0) / 100.0; }

QString RegisterErrorText(int code) {
  switch (code) {
    case RegOk: return QStringLiteral("Ошибок нет");
    case RegShiftClosed: return QStringLiteral("Смена закрыта, операция невозможна");
    case RegShiftOpen: return QStringLiteral("Смена открыта, операция невозможна");
    case RegShiftExpired: return QStringLiteral("Смена превысила 24 часа");
    case RegReceiptOpen: return QStringLiteral("Открыт чек, операция невозможна");
    case RegNoReceipt: return QStringLiteral("Чек не открыт, операция невозможна");
    case RegPaymentShort: return QStringLiteral("Сумма оплаты меньше итога чека");
    case RegCashShort: return QStringLiteral("Недостаточно наличности в кассе");
    case RegNoDocument: return QStringLiteral("Документ для повтора отсутствует");
    case RegBadPassword: return QStringLiteral("Неверный пароль доступа");
    case RegBadMode: return QStringLiteral("Операция невозможна в этом режиме");
    case RegNonCashOver: return QStringLiteral("Сумма безналичных оплат превышает итог чека");
    case RegNoConnection: return QStringLiteral("Нет связи");
    case RegBadValue: return QStringLiteral("Неверное значение параметра");
    case RegEmptyReceipt: return QStringLiteral("Чек не содержит позиций, операция невозможна");
    default: return QStringLiteral("Ошибка %1").arg(code);
  }
}

RegisterCore::RegisterCore() = default;

ShiftState RegisterCore::shift() const {
  if (!shiftOpen_) return ShiftState::Closed;
  return shiftOpened_.secsTo(sys::clock().now()) >= 24 * 3600 ? ShiftState::Expired : ShiftState::Open;
}

int RegisterCore::openShift() {
  if (receiptOpen_) return RegReceiptOpen;
  if (shiftOpen_) return shift() == ShiftState::Expired ? RegShiftExpired : RegShiftOpen;
  shiftOpen_ = true;
  shiftOpened_ = sys::clock().now();
  totals_ = ShiftTotals();
  ++shiftNumber_;
  ++docNumber_;
  return RegOk;
}

int RegisterCore::closeShift() {
  if (receiptOpen_) return RegReceiptOpen;
  if (!shiftOpen_) return RegShiftClosed;
  shiftOpen_ = false;
  ++docNumber_;
  return RegOk;
}

int RegisterCore::openReceipt(int type) {
  if (receiptOpen_) return RegReceiptOpen;
  switch (shift()) {
    case ShiftState::Closed: return RegShiftClosed;
    case ShiftState::Expired: return RegShiftExpired;
    case ShiftState::Open: break;
  }
  receiptOpen_ = true;
  receiptType_ = type;
  items_.clear();
  tags_ = QJsonObject();
  payments_.clear();
  return RegOk;
}

int RegisterCore::cancelReceipt() {
  receiptOpen_ = false;
  items_.clear();
  tags_ = QJsonObject();
  payments_.clear();
  return RegOk;
}

int RegisterCore::addItem(const RegisterItem& item) {
  if (!receiptOpen_) return RegNoReceipt;
  items_.push_back(item);
  return RegOk;
}

RegisterItem* RegisterCore::lastItem() { return items_.empty() ? nullptr : &items_.back(); }

int RegisterCore::setTag(const QString& tag, const QJsonValue& value) {
  if (!receiptOpen_) return RegNoReceipt;
  tags_[tag] = value;
  return RegOk;
}

int RegisterCore::addPayment(int kind, double sum) {
  if (!receiptOpen_) return RegNoReceipt;
  if (sum < 0) return RegBadValue;
  payments_[kind] += sum;
  return RegOk;
}

int RegisterCore::setPayments(const std::map<int, double>& payments) {
  if (!receiptOpen_) return RegNoReceipt;
  for (const auto& [k, v] : payments)
    if (v < 0) return RegBadValue;
  payments_ = payments;
  return RegOk;
}

double RegisterCore::receiptSum() const {
  double s = 0;
  for (const RegisterItem& i : items_) s += i.sum;
  return Cents(s);
}

double RegisterCore::paid() const {
  double s = 0;
  for (const auto& [k, v] : payments_) s += v;
  return Cents(s);
}

double RegisterCore::nonCashPaid() const {
  double s = 0;
  for (const auto& [k, v] : payments_)
    if (k != 0) s += v;
  return Cents(s);
}

int RegisterCore::closeReceipt(QJsonObject* doc) {
  if (!receiptOpen_) return RegNoReceipt;
  // A register prints no receipt without goods: the receipt stays open.
  if (items_.empty()) return RegEmptyReceipt;
  const double sum = receiptSum();
  if (paid() + 0.001 < sum) return RegPaymentShort;
  if (nonCashPaid() > sum + 0.001) return RegNonCashOver;
  change_ = Cents(paid() - sum);
  const auto cashIt = payments_.find(0);
  const double cashPaid = cashIt == payments_.end() ? 0 : cashIt->second;
  // A sale takes the cash in and gives the change; a return pays it out.
  const bool incoming = receiptType_ == 0 || receiptType_ == 1;
  const double cashNet = Cents(cashPaid - change_);
  if (incoming)
    cash_ = Cents(cash_ + cashNet);
  else
    cash_ = Cents(cash_ - cashNet);
  (incoming ? totals_.sales : totals_.returns) += sum;
  totals_.cash = Cents(totals_.cash + (incoming ? cashNet : -cashNet));
  totals_.card = Cents(totals_.card + (incoming ? nonCashPaid() : -nonCashPaid()));
  ++totals_.receipts;
  ++docNumber_;
  QJsonObject d;
  d[QStringLiteral("type")] = receiptType_;
  QJsonArray items;
  for (const RegisterItem& i : items_) {
    QJsonObject o = i.extra;
    o[QStringLiteral("name")] = i.name;
    o[QStringLiteral("price")] = i.price;
    o[QStringLiteral("quantity")] = i.quantity;
    o[QStringLiteral("sum")] = i.sum;
    o[QStringLiteral("tax")] = i.tax;
    if (i.taxSum != 0) o[QStringLiteral("taxSum")] = i.taxSum;
    if (!i.mark.isEmpty()) o[QStringLiteral("mark")] = i.mark;
    items.append(o);
  }
  d[QStringLiteral("items")] = items;
  d[QStringLiteral("tags")] = tags_;
  QJsonObject pays;
  for (const auto& [k, v] : payments_) pays[QString::number(k)] = v;
  d[QStringLiteral("payments")] = pays;
  d[QStringLiteral("sum")] = sum;
  d[QStringLiteral("change")] = change_;
  d[QStringLiteral("number")] = docNumber_;
  // The receipt's own number counts the shift's receipts from 1; the
  // document number above also counts the shift's opening and reports.
  d[QStringLiteral("receipt")] = totals_.receipts;
  d[QStringLiteral("shift")] = shiftNumber_;
  last_ = d;
  receiptOpen_ = false;
  items_.clear();
  tags_ = QJsonObject();
  payments_.clear();
  if (doc) *doc = d;
  return RegOk;
}

int RegisterCore::cashIn(double sum) {
  if (receiptOpen_) return RegReceiptOpen;
  if (sum <= 0) return RegBadValue;
  cash_ = Cents(cash_ + sum);
  ++docNumber_;
  return RegOk;
}

int RegisterCore::cashOut(double sum) {
  if (receiptOpen_) return RegReceiptOpen;
  if (sum <= 0) return RegBadValue;
  if (sum > cash_ + 0.001) return RegCashShort;
  cash_ = Cents(cash_ - sum);
  ++docNumber_;
  return RegOk;
}

QJsonObject RegisterCore::report(const char* kind) const {
  QJsonObject r;
  r[QStringLiteral("op")] = QStringLiteral("report");
  r[QStringLiteral("kind")] = QString::fromLatin1(kind);
  r[QStringLiteral("shift")] = shiftNumber_;
  r[QStringLiteral("number")] = docNumber_;
  r[QStringLiteral("sales")] = Cents(totals_.sales);
  r[QStringLiteral("returns")] = Cents(totals_.returns);
  r[QStringLiteral("cash")] = totals_.cash;
  r[QStringLiteral("card")] = totals_.card;
  r[QStringLiteral("receipts")] = totals_.receipts;
  r[QStringLiteral("drawer")] = cash_;
  return r;
}

int RegisterCore::reportX(QJsonObject* out) {
  if (receiptOpen_) return RegReceiptOpen;
  ++docNumber_;
  if (out) *out = report("X");
  return RegOk;
}

int RegisterCore::reportZ(QJsonObject* out) {
  if (receiptOpen_) return RegReceiptOpen;
  if (!shiftOpen_) return RegShiftClosed;
  const int r = closeShift();
  if (r == RegOk && out) *out = report("Z");
  return r;
}

QJsonObject RegisterCore::saveState() const {
  QJsonObject s;
  s[QStringLiteral("shiftOpen")] = shiftOpen_;
  s[QStringLiteral("shiftOpened")] = shiftOpened_.toString(Qt::ISODateWithMs);
  s[QStringLiteral("shift")] = shiftNumber_;
  s[QStringLiteral("number")] = docNumber_;
  s[QStringLiteral("drawer")] = cash_;
  s[QStringLiteral("sales")] = totals_.sales;
  s[QStringLiteral("returns")] = totals_.returns;
  s[QStringLiteral("cash")] = totals_.cash;
  s[QStringLiteral("card")] = totals_.card;
  s[QStringLiteral("receipts")] = totals_.receipts;
  return s;
}

void RegisterCore::loadState(const QJsonObject& s) {
  if (s.isEmpty()) return;
  shiftOpen_ = s.value(QStringLiteral("shiftOpen")).toBool();
  shiftOpened_ = QDateTime::fromString(s.value(QStringLiteral("shiftOpened")).toString(), Qt::ISODateWithMs);
  if (shiftOpen_ && !shiftOpened_.isValid()) shiftOpened_ = sys::clock().now();
  shiftNumber_ = s.value(QStringLiteral("shift")).toInt();
  docNumber_ = s.value(QStringLiteral("number")).toInt();
  cash_ = s.value(QStringLiteral("drawer")).toDouble();
  totals_.sales = s.value(QStringLiteral("sales")).toDouble();
  totals_.returns = s.value(QStringLiteral("returns")).toDouble();
  totals_.cash = s.value(QStringLiteral("cash")).toDouble();
  totals_.card = s.value(QStringLiteral("card")).toDouble();
  totals_.receipts = s.value(QStringLiteral("receipts")).toInt();
}

}  // namespace lmw::kkm
