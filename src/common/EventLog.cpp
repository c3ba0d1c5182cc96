/*
 * Turns event codes into Russian text lines and appends them to FEvents.txt in DirCommon, one line
 * per event. Both public calls build the line with eventLine and hand it to appendEvent, which
 * cuts, converts and writes it. When FlagCD is set nothing is written; otherwise a failed open or
 * write raises std::runtime_error, so a caller that must go on has to catch it.
 */
#include "common/EventLog.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <stdexcept>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// An unlisted code gives an empty string, which eventLine takes as the sign of an unknown event.
// Each text starts with a blank because it is joined straight onto the number.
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

QString eventLine(int32_t code, int32_t number, const int32_t* ab) {
  const QString text = eventText(code);
  // An unknown code is still logged, but only as five asterisks: code, time, operator and numbers
  // are all dropped.
  if (text.isEmpty()) return QStringLiteral("*****");
  // The clock is read once, so date and time belong to the same moment even around midnight.
  const QDateTime now = sys::clock().now();
  const Globals& g = globals();
  QString line = QString::asprintf("%5d ", code) + now.date().toString(g.ShortDateFormat) + QLatin1Char(' ') +
                 now.time().toString(g.LongTimeFormat) + QString::asprintf(" %2d", g.CurOperCode) +
                 QString::asprintf(" %7d", number) + text;
  // The extra pair is added only for codes from 101 up; with code 1 or 2 it is ignored even when
  // given.
  if (ab && code >= 101) line += QLatin1Char(' ') + QString::asprintf(" %7d", ab[0]) + QString::asprintf(" %7d", ab[1]);
  return line;
}

void appendEvent(const QString& line) {
  if (globals().FlagCD) return;
  QString l = line.left(255);
  QFile f(fs::joinPath(globals().DirCommon, QStringLiteral("FEvents.txt")));
  // Appends of one short line are whole under O_APPEND, so workstations
  // share the log without a lock.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
    throw std::runtime_error("Ошибка открытия журнала событий: " + f.fileName().toStdString());
  // Text and line end go out in one write. Split in two, another workstation's line could land
  // between them.
  const QByteArray b = cp::toCp1251(l) + "\r\n";
  if (f.write(b) != b.size()) throw std::runtime_error("Ошибка записи журнала событий");
}

}  // namespace

void LogFEvent(int32_t code, int32_t number) {
  if (globals().FlagCD) return;
  appendEvent(eventLine(code, number, nullptr));
}

void LogFEventEx(int32_t code, int32_t number, int32_t a, int32_t b) {
  if (globals().FlagCD) return;
  const int32_t ab[2] = {a, b};
  appendEvent(eventLine(code, number, ab));
}

}  // namespace lmw
