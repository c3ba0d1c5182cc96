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
  o[QStringLiteral("value")] = QJsonValue::fromVariant(value);
  o[QStringLiteral("result")] = result;
  append(std::move(o));
}

void DeviceJournal::document(QJsonObject doc) {
  doc[QStringLiteral("op")] = QStringLiteral("doc");
  append(std::move(doc));
}

void DeviceJournal::note(const QString& text) {
  QJsonObject o;
  o[QStringLiteral("op")] = QStringLiteral("note");
  o[QStringLiteral("value")] = text;
  append(std::move(o));
}

void DeviceJournal::append(QJsonObject line) {
  line[QStringLiteral("seq")] = ++seq_;
  lines_.append(line);
  if (file_.isEmpty()) return;
  // The journal is a test aid: a file that cannot be written loses nothing
  // the register holds.
  QFile f(file_);
  if (f.open(QIODevice::WriteOnly | QIODevice::Append))
    f.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QList<QJsonObject> DeviceJournal::documents() const {
  QList<QJsonObject> r;
  for (const QJsonObject& o : lines_)
    if (o.value(QStringLiteral("op")).toString() == QLatin1String("doc")) r.append(o);
  return r;
}

QStringList DeviceJournal::calls() const {
  QStringList r;
  for (const QJsonObject& o : lines_)
    if (o.value(QStringLiteral("op")).toString() == QLatin1String("call")) r.append(o.value(QStringLiteral("name")).toString());
  return r;
}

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

QVariantList DeviceJournal::allSet(const QString& name) const {
  QVariantList r;
  for (const QJsonObject& o : lines_)
    if (o.value(QStringLiteral("op")).toString() == QLatin1String("set") &&
        o.value(QStringLiteral("name")).toString() == name)
      r.append(o.value(QStringLiteral("value")).toVariant());
  return r;
}

int DeviceJournal::indexOfCall(const QString& name) const {
  const QStringList c = calls();
  return static_cast<int>(c.indexOf(name));
}

}  // namespace lmw::kkm
