/*
 * Turns each event into a JSON object marked by its "op" and keeps it in memory, with a copy in a
 * file when one is named. The writing methods all end in append, which numbers the line; the
 * queries walk the lines in memory from oldest to newest and pick by "op" and name. The two free
 * functions need no journal object: ReadJournalFile brings lines back from a file, and JournalTape
 * turns a list of lines into receipt text.
 */
#include "platform/devices/DeviceJournal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace lmw::kkm {

void DeviceJournal::traffic(const QString& op, const QString& name, const QVariant& value, int result) {
  QJsonObject o;
  o[QStringLiteral("op")] = op;
  o[QStringLiteral("name")] = name;
  // An invalid variant becomes null here, as when a property that was never set is read.
  o[QStringLiteral("value")] = QJsonValue::fromVariant(value);
  o[QStringLiteral("result")] = result;
  append(std::move(o));
}

void DeviceJournal::document(QJsonObject doc) {
  // Written after the caller's keys, so an "op" already in the document is replaced and
  // documents() finds the line.
  doc[QStringLiteral("op")] = QStringLiteral("doc");
  append(std::move(doc));
}

void DeviceJournal::note(const QString& text) {
  QJsonObject o;
  o[QStringLiteral("op")] = QStringLiteral("note");
  o[QStringLiteral("value")] = text;
  append(std::move(o));
}

void DeviceJournal::report(QJsonObject report) {
  report[QStringLiteral("op")] = QStringLiteral("report");
  append(std::move(report));
}

void DeviceJournal::append(QJsonObject line) {
  // The first line is 1. clear() leaves the counter alone: after five lines and a clear the next
  // is 6, so a seq is no index into lines().
  line[QStringLiteral("seq")] = ++seq_;
  lines_.append(line);
  if (file_.isEmpty()) return;
  // The journal is a test aid: a file that cannot be written loses nothing
  // the register holds.
  QFile f(file_);
  // The file is opened for each line and closed on return, so a reader in another process finds
  // the line there after the call.
  if (f.open(QIODevice::WriteOnly | QIODevice::Append))
    f.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QList<QJsonObject> DeviceJournal::documents() const {
  QList<QJsonObject> r;
  for (const QJsonObject& o : lines_)
    if (o.value(QStringLiteral("op")).toString() == QLatin1String("doc")) r.append(o);
  return r;
}

// Failed calls are listed too, since the result is not looked at.
QStringList DeviceJournal::calls() const {
  QStringList r;
  for (const QJsonObject& o : lines_)
    if (o.value(QStringLiteral("op")).toString() == QLatin1String("call")) r.append(o.value(QStringLiteral("name")).toString());
  return r;
}

// Later matches overwrite earlier ones, so the last one before the limit remains. The limit itself
// is excluded: with sets at seq 3 and 7, beforeSeq 7 gives the value from 3. Stopping early is
// right because seq only rises along the list. A property never set gives an invalid variant.
QVariant DeviceJournal::lastSet(const QString& name, int beforeSeq) const {
  QVariant v;
  for (const QJsonObject& o : lines_) {
    if (beforeSeq >= 0 && o.value(QStringLiteral("seq")).toInt() >= beforeSeq) break;
    if (o.value(QStringLiteral("op")).toString() == QLatin1String("set") &&
        o.value(QStringLiteral("name")).toString() == name)
      v = o.value(QStringLiteral("value")).toVariant();
  }
  return v;
}

// Repeated equal values are all kept. They have been through JSON, so a variant may come back with
// another type than was set.
QVariantList DeviceJournal::allSet(const QString& name) const {
  QVariantList r;
  for (const QJsonObject& o : lines_)
    if (o.value(QStringLiteral("op")).toString() == QLatin1String("set") &&
        o.value(QStringLiteral("name")).toString() == name)
      r.append(o.value(QStringLiteral("value")).toVariant());
  return r;
}

// Counts calls alone, not journal lines: for set, call A, get, call B, the position of B is 1.
int DeviceJournal::indexOfCall(const QString& name) const {
  const QStringList c = calls();
  return static_cast<int>(c.indexOf(name));
}

// A file that cannot be opened gives an empty list, just as an empty file does. The empty piece
// after the last newline parses to no object and drops out.
QList<QJsonObject> ReadJournalFile(const QString& path) {
  QList<QJsonObject> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& l : f.readAll().split('\n')) {
    const QJsonDocument d = QJsonDocument::fromJson(l);
    if (d.isObject()) out.append(d.object());
  }
  return out;
}

namespace {

// A missing or non-numeric value prints as 0.00, and 12.5 as 12.50.
QString money(const QJsonValue& v) { return QString::number(v.toDouble(), 'f', 2); }

// An unknown type is printed with its number, so the receipt still appears on the tape.
QString receiptKind(int type) {
  switch (type) {
    case 0: return QStringLiteral("продажа");
    case 1: return QStringLiteral("покупка");
    case 2: return QStringLiteral("возврат продажи");
    case 3: return QStringLiteral("возврат покупки");
    default: return QStringLiteral("вид %1").arg(type);
  }
}

}  // namespace

// Lines other than "doc" and "report" leave no text.
QStringList JournalTape(const QList<QJsonObject>& lines) {
  QStringList out;
  for (const QJsonObject& o : lines) {
    const QString op = o.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("doc")) {
      out << QStringLiteral("Чек № %1 (смена %2, ФД № %3): %4")
                 .arg(o.value(QStringLiteral("receipt")).toInt())
                 .arg(o.value(QStringLiteral("shift")).toInt())
                 .arg(o.value(QStringLiteral("number")).toInt())
                 .arg(receiptKind(o.value(QStringLiteral("type")).toInt()));
      for (const QJsonValue& v : o.value(QStringLiteral("items")).toArray()) {
        const QJsonObject i = v.toObject();
        // The four texts go into a single arg call, so a "%2" inside a product name is printed as
        // it is and not filled in.
        out << QStringLiteral("  %1  %2 x %3 = %4")
                   .arg(i.value(QStringLiteral("name")).toString().trimmed(),
                        QString::number(i.value(QStringLiteral("quantity")).toDouble()), money(i[QStringLiteral("price")]),
                        money(i[QStringLiteral("sum")]));
      }
      const QJsonObject pays = o.value(QStringLiteral("payments")).toObject();
      double card = 0;
      // Key "0" is cash and every other key counts as cashless: {"0": 100, "1": 50, "2": 25}
      // prints 100.00 and 75.00.
      for (auto it = pays.begin(); it != pays.end(); ++it)
        if (it.key() != QLatin1String("0")) card += it.value().toDouble();
      out << QStringLiteral("  Итог %1, наличными %2, безналичными %3, сдача %4")
                 .arg(money(o[QStringLiteral("sum")]), money(pays.value(QStringLiteral("0"))),
                      QString::number(card, 'f', 2), money(o[QStringLiteral("change")]));
    } else if (op == QLatin1String("report")) {
      // Any kind but "Z" is printed as a report that leaves the shift open.
      const bool z = o.value(QStringLiteral("kind")).toString() == QLatin1String("Z");
      out << QStringLiteral("%1 № %2 (смена %3): продажи %4, возвраты %5, наличными %6, безналичными %7, чеков %8, в кассе %9")
                 .arg(z ? QStringLiteral("Отчет с закрытием смены") : QStringLiteral("Отчет без закрытия смены"))
                 .arg(o.value(QStringLiteral("number")).toInt())
                 .arg(o.value(QStringLiteral("shift")).toInt())
                 .arg(money(o[QStringLiteral("sales")]), money(o[QStringLiteral("returns")]),
                      money(o[QStringLiteral("cash")]), money(o[QStringLiteral("card")]))
                 .arg(o.value(QStringLiteral("receipts")).toInt())
                 .arg(money(o[QStringLiteral("drawer")]));
    }
  }
  return out;
}

}  // namespace lmw::kkm
