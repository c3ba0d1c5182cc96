/*
 * Holds the single Shtrih-M driver object and the operations that take more than one step on its
 * port. Each of them sets properties by name, calls a method and then reads the answer from other
 * properties, so the steps must not be reordered or interleaved.
 */
#include "kkm/Driver.h"

#include "kkm/KkmFamily.h"

namespace lmw::kkm {

namespace {
std::unique_ptr<TDriver>& instance() {
  static std::unique_ptr<TDriver> d;
  return d;
}
}  // namespace

void TDriver::Check(int ResultCode) {
  if (ResultCode != 0) throw EAbort();
}

QString TDriver::paramText(int ParamID) {
  set(QStringLiteral("ModelParamNumber"), ParamID);
  // A failed read ends in EAbort, so the value is fetched only after success.
  Check(call(QStringLiteral("ReadModelParamValue")));
  return get(QStringLiteral("ModelParamValue")).toString();
}

int TDriver::ReadIntParam(int ParamID) {
  const QString t = paramText(ParamID);
  bool ok = false;
  const int v = t.trimmed().toInt(&ok);
  if (!ok)
    throw std::invalid_argument(
        QStringLiteral("Кассовый аппарат вернул «%1» вместо целого числа").arg(t).toStdString());
  return v;
}

// Anything other than exactly "0" counts as true, an empty text included.
bool TDriver::ReadBoolParam(int ParamID) { return paramText(ParamID) != QLatin1String("0"); }

int TDriver::ReadTableDef(int ATableNumber, int ARowNumber, int AFieldNumber, int ADefValue) {
  set(QStringLiteral("RowNumber"), ARowNumber);
  set(QStringLiteral("TableNumber"), ATableNumber);
  set(QStringLiteral("FieldNumber"), AFieldNumber);
  if (call(QStringLiteral("ReadTable")) != 0) return ADefValue;
  return get(QStringLiteral("ValueOfFieldInteger")).toInt();
}

QString TDriver::AmountToStr(double Value) {
  if (get(QStringLiteral("PointPosition")).toBool()) return QString::asprintf("%.2f", Value);
  // Without the point the fraction is cut, not rounded: 12.99 gives 12.
  return QString::number(static_cast<qint64>(Value));
}

TDriver& Driver() {
  auto& d = instance();
  if (!d) {
    try {
      // The pointer is assigned only on success, so a failed creation is tried again by the next
      // call.
      d = std::make_unique<TDriver>(CreateShtrihPort(KkmDeviceOptions(ReadKkmSettings())));
    } catch (const DriverNotInstalled& e) {
      throw EDriverCreate(QStringLiteral("Ошибка создания объекта драйвера: ") + e.text());
    }
  }
  return *d;
}

// References obtained from Driver() are invalid after this.
void ResetDriver() { instance().reset(); }

}  // namespace lmw::kkm
