#include "store/EventLogFile.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

QString eventText(int32_t code) {
  static const QHash<int32_t, QString> texts{
      {1, QStringLiteral(" запуск прогрммы")},
      {2, QStringLiteral(" завершение работы программы")},
      {101, QStringLiteral(" пр.нак. ошибка при поиске номера в момент записи на склад")},
      {102, QStringLiteral(" р.накл. ошибка при поиске номера в момент записи на склад")},
      {103, QStringLiteral(" вн.нак. ошибка при поиске номера в момент записи на склад")},
      {104, QStringLiteral(" акт.пр. ошибка при поиске номера в момент записи на склад")},
      {105, QStringLiteral(" п/с ак. ошибка при поиске номера в момент записи на склад")},
      {109, QStringLiteral(" р.накл.(К) ошибка при поиске номера в момент записи на склад")},
      {111, QStringLiteral(" пр.нак. обнаружена ошибка в момент записи на склад")},
      {112, QStringLiteral(" р.накл. обнаружена ошибка в момент записи на склад")},
      {113, QStringLiteral(" вн.нак. обнаружена ошибка в момент записи на склад")},
      {114, QStringLiteral(" акт.пр. обнаружена ошибка в момент записи на склад")},
      {115, QStringLiteral(" п/с ак. обнаружена ошибка в момент записи на склад")},
      {116, QStringLiteral(" ******* обнаружена ошибка в момент записи на склад")},
      {117, QStringLiteral(" ******* ситемная ошибка момент записи на склад")},
      {118, QStringLiteral(" ******* ошибка контроля количества")},
      {119, QStringLiteral(" р.накл.(К) обнаружена ошибка в момент записи на склад")},
  };
  return texts.value(code);
}

}  // namespace

QString eventLogLine(int32_t code, int32_t number, std::optional<std::pair<int32_t, int32_t>> extra) {
  const QString text = eventText(code);
  if (text.isEmpty()) return QStringLiteral("*****");
  const QDateTime now = sys::clock().now();
  const Globals& g = globals();
  QString line = QString::asprintf("%5d ", code) + now.date().toString(g.ShortDateFormat) + QLatin1Char(' ') +
                 now.time().toString(g.LongTimeFormat) + QString::asprintf(" %2d", g.CurOperCode) +
                 QString::asprintf(" %7d", number) + text;
  if (extra && code >= 101)
    line += QLatin1Char(' ') + QString::asprintf(" %7d", extra->first) + QString::asprintf(" %7d", extra->second);
  return line.left(255);
}

void AppendEventLog(int32_t code, int32_t number, std::optional<std::pair<int32_t, int32_t>> extra) {
  if (globals().FlagCD) return;
  const QByteArray b = cp::toCp1251(eventLogLine(code, number, extra)) + "\r\n";
  QFile f(fs::joinPath(globals().DirCommon, QStringLiteral("FEvents.txt")));
  // Appends of one short line are whole under O_APPEND, so workstations
  // share the log without a lock.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
    throw std::runtime_error("Ошибка открытия журнала событий: " + f.fileName().toStdString());
  if (f.write(b) != b.size()) throw std::runtime_error("Ошибка записи журнала событий");
}

}  // namespace lmw
