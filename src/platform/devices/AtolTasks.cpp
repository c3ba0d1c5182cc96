/*
 * Carries out one JSON task on the register core and returns a code, a description and a JSON
 * answer. run parses the text, counts the task under its type, lets a configured fault take its
 * place, and otherwise picks the branch for the type. Sales and returns go on to receipt, which
 * opens, fills, pays and closes a receipt within one task. Finished documents and shift reports
 * are written to the journal.
 */
#include "platform/devices/AtolTasks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/devices/Emulator.h"

namespace lmw::kkm {

namespace {
QString shiftText(ShiftState s) {
  switch (s) {
    case ShiftState::Open: return QStringLiteral("opened");
    case ShiftState::Expired: return QStringLiteral("expired");
    case ShiftState::Closed: break;
  }
  return QStringLiteral("closed");
}
// Payment kinds of the core: 0 is cash.
int paymentKind(const QString& type) {
  if (type == QLatin1String("cash")) return 0;
  if (type == QLatin1String("electronically")) return 1;
  if (type == QLatin1String("prepaid")) return 2;
  if (type == QLatin1String("credit")) return 3;
  // An unknown or missing type; receipt refuses the whole task on it.
  return -1;
}
}  // namespace

// Once the receipt is open, each failure return cancels it first, so a bad task leaves none half
// filled. A shift opened on the way stays open. answer is written only on success.
int AtolTaskRunner::receipt(const QJsonObject& t, bool ret, QJsonValue& answer, const QByteArray& text) {
  const QJsonValue items = t.value(QStringLiteral("items"));
  const QJsonValue pays = t.value(QStringLiteral("payments"));
  // Checked before the shift is touched. payments may be absent, which gives an empty set of
  // payments, but a value that is not an array, null included, is refused.
  if (!items.isArray() || items.toArray().isEmpty() || (!pays.isUndefined() && !pays.isArray())) return RegBadValue;
  // The register opens a closed shift for a receipt; an expired one must be closed first.
  if (core_.shift() == ShiftState::Expired) return RegShiftExpired;
  if (core_.shift() == ShiftState::Closed) {
    const int r = core_.openShift();
    if (r != RegOk) return r;
  }
  int r = core_.openReceipt(ret ? 2 : 1);
  if (r != RegOk) return r;
  for (const QJsonValue& v : items.toArray()) {
    const QJsonObject o = v.toObject();
    // isDouble is false for a missing field and for a number written as a string, so "100" in
    // quotes is refused.
    if (o.value(QStringLiteral("type")).toString() != QLatin1String("position") ||
        !o.value(QStringLiteral("price")).isDouble() || !o.value(QStringLiteral("quantity")).isDouble()) {
      core_.cancelReceipt();
      return RegBadValue;
    }
    RegisterItem it;
    it.name = o.value(QStringLiteral("name")).toString();
    it.price = o.value(QStringLiteral("price")).toDouble();
    it.quantity = o.value(QStringLiteral("quantity")).toDouble();
    // A given amount wins over the product: price 50, quantity 2 and amount 95 add 95, and without
    // amount the sum is 100.
    it.sum = o.contains(QStringLiteral("amount")) ? o.value(QStringLiteral("amount")).toDouble()
                                                  : Cents(it.price * it.quantity);
    it.extra = o;
    if (o.contains(QStringLiteral("imcParams")))
      it.mark = o.value(QStringLiteral("imcParams")).toObject().value(QStringLiteral("imc")).toString();
    core_.addItem(it);
  }
  std::map<int, double> paid;
  for (const QJsonValue& v : pays.toArray()) {
    const QJsonObject o = v.toObject();
    const int k = paymentKind(o.value(QStringLiteral("type")).toString());
    if (k < 0 || !o.value(QStringLiteral("sum")).isDouble()) {
      core_.cancelReceipt();
      return RegBadValue;
    }
    // Payments of one kind are added up: cash 100 and cash 50 reach the core as 150 under kind 0.
    paid[k] += o.value(QStringLiteral("sum")).toDouble();
  }
  r = core_.setPayments(paid);
  QJsonObject doc;
  // Closing is tried only when the payments were accepted; r carries the error of either step to
  // the one cancel below.
  if (r == RegOk) r = core_.closeReceipt(&doc);
  if (r != RegOk) {
    core_.cancelReceipt();
    return r;
  }
  doc[QStringLiteral("task")] = QString::fromUtf8(text);
  journal_.document(doc);
  QJsonObject fp;
  // Read after closeReceipt, so that the number takes this receipt into account.
  fp[QStringLiteral("fiscalDocumentNumber")] = core_.documentNumber();
  fp[QStringLiteral("total")] = doc.value(QStringLiteral("sum"));
  QJsonObject a;
  a[QStringLiteral("fiscalParams")] = fp;
  answer = a;
  return RegOk;
}

AtolTaskResult AtolTaskRunner::run(const QByteArray& taskText) {
  AtolTaskResult res;
  QJsonParseError pe;
  const QJsonDocument d = QJsonDocument::fromJson(taskText, &pe);
  const QJsonObject t = d.object();
  res.type = t.value(QStringLiteral("type")).toString();
  // Finishes a task. It returns a copy of res, so a branch must set res.answer before calling it;
  // on failure the answer is dropped and the caller gets no partial data.
  auto done = [&](int code) {
    res.code = code;
    res.description = RegisterErrorText(code);
    if (code != RegOk) res.answer = QJsonValue();
    return res;
  };
  // object() of anything but a JSON object is empty, so type is empty as well. Such texts are
  // refused without being counted.
  if (pe.error != QJsonParseError::NoError || !d.isObject() || res.type.isEmpty()) return done(RegBadValue);
  // Counted per type and before the type is known to be supported. A fault for "sell" with nth 2
  // hits the second sell, however many other tasks ran between.
  const int n = ++count_[res.type];
  for (const EmulatorFault& f : setup_.faults)
    if (f.member == res.type && f.nth == n) {
      // A fault always ends in a positive error code: 0 becomes RegBadValue and -5 becomes 5. It
      // returns before the core is touched, with its own description instead of the code's text.
      res.code = f.code == 0 ? RegBadValue : std::abs(f.code);
      res.description = f.description;
      return res;
    }
  const QString& ty = res.type;
  QJsonObject a;
  // Tasks with nothing to report answer with an empty object, which Atol10Emulator passes on as
  // {}.
  res.answer = a;
  if (ty == QLatin1String("openShift")) return done(core_.openShift());
  if (ty == QLatin1String("closeShift")) {
    QJsonObject z;
    const int r = core_.reportZ(&z);
    if (r == RegOk) journal_.report(z);
    return done(r);
  }
  if (ty == QLatin1String("sell") || ty == QLatin1String("sellReturn")) {
    // receipt fills res.answer through the reference, so it has to finish before done copies res.
    const int r = receipt(t, ty == QLatin1String("sellReturn"), res.answer, taskText);
    return done(r);
  }
  if (ty == QLatin1String("cashIn")) return done(core_.cashIn(t.value(QStringLiteral("cashSum")).toDouble()));
  if (ty == QLatin1String("cashOut")) return done(core_.cashOut(t.value(QStringLiteral("cashSum")).toDouble()));
  if (ty == QLatin1String("reportX")) {
    QJsonObject x;
    const int r = core_.reportX(&x);
    if (r == RegOk) journal_.report(x);
    return done(r);
  }
  if (ty == QLatin1String("reportOfdExchangeStatus")) return done(RegOk);
  if (ty == QLatin1String("printLastReceiptCopy"))
    return done(core_.lastDocument().isEmpty() ? RegNoDocument : RegOk);
  if (ty == QLatin1String("printFnDocument")) {
    const int num = t.value(QStringLiteral("fiscalDocumentNumber")).toInt();
    // Numbers run from 1 to the core's current one; a missing field reads as 0 and gives
    // RegNoDocument.
    return done(num >= 1 && num <= core_.documentNumber() ? RegOk : RegNoDocument);
  }
  if (ty == QLatin1String("validateMarks")) {
    const QJsonArray params = t.value(QStringLiteral("params")).toArray();
    QJsonArray out;
    for (int i = 0; i < params.size(); ++i) {
      // Results are matched to marks by position, and marks past the end of the list count as
      // correct. With one configured result and three marks, the second and third are "correct".
      const QString r = i < static_cast<int>(setup_.markResults.size()) ? setup_.markResults[i] : QStringLiteral("correct");
      QJsonObject ov;
      ov[QStringLiteral("markOperatorResponseResult")] = r;
      QJsonObject e;
      e[QStringLiteral("onlineValidation")] = ov;
      out.append(e);
    }
    // The same list goes out either inside an object or as a bare array;
    // Atol10Emulator::processJson turns both into text.
    if (setup_.marksAsObject) {
      a[QStringLiteral("validateMarks")] = out;
      res.answer = a;
    } else {
      res.answer = out;
    }
    return done(RegOk);
  }
  if (ty == QLatin1String("addMarksToBuffer")) return done(RegOk);
  if (ty == QLatin1String("getDeviceStatus")) {
    QJsonObject s;
    // The shift is the live part of this answer; the drawer is always reported closed.
    s[QStringLiteral("shift")] = shiftText(core_.shift());
    s[QStringLiteral("cashDrawerOpened")] = false;
    a[QStringLiteral("deviceStatus")] = s;
    res.answer = a;
    return done(RegOk);
  }
  if (ty == QLatin1String("getDeviceInfo")) {
    QJsonObject s;
    s[QStringLiteral("modelName")] = QStringLiteral("эмулятор");
    s[QStringLiteral("serial")] = QStringLiteral("00000000000001");
    a[QStringLiteral("deviceInfo")] = s;
    res.answer = a;
    return done(RegOk);
  }
  if (ty == QLatin1String("getFnInfo")) {
    QJsonObject s;
    s[QStringLiteral("serial")] = QStringLiteral("9999000000000001");
    a[QStringLiteral("fnInfo")] = s;
    res.answer = a;
    return done(RegOk);
  }
  if (ty == QLatin1String("ofdExchangeStatus")) {
    QJsonObject s;
    s[QStringLiteral("notSentCount")] = 0;
    a[QStringLiteral("status")] = s;
    res.answer = a;
    return done(RegOk);
  }
  // An unsupported type ends here, unless a fault set for it has already answered above.
  return done(RegBadValue);
}

}  // namespace lmw::kkm
