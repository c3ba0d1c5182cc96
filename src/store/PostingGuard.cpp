/*
 * Keeps a mark of the posting under way in a small file, the kind in record 0 and the document
 * number in record 1. SetTriger writes it and ClearTriger zeroes it, so a nonzero mark met by the
 * next SetTriger belongs to a posting that did not reach its clearing, and is logged. Events go to
 * the installed handler or, without one, to a text file.
 */
#include "store/PostingGuard.h"

#include <QFile>
#include <QTime>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "store/RecordFields.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

StoreEventLog& eventLog() {
  static StoreEventLog log;
  return log;
}

// The cases follow the codes of trigerEventCode(); a code added there needs its text here, or it
// gets the default one.
QString eventText(int code) {
  switch (code) {
    case 111: return QStringLiteral(" пр.нак. обнаружена ошибка в момент записи на склад ");
    case 112: return QStringLiteral(" р.накл. обнаружена ошибка в момент записи на склад ");
    case 113: return QStringLiteral(" вн.нак. обнаружена ошибка в момент записи на склад ");
    case 114: return QStringLiteral(" акт.пр. обнаружена ошибка в момент записи на склад ");
    case 115: return QStringLiteral(" п/с ак. обнаружена ошибка в момент записи на склад ");
    default: return QStringLiteral(" ******* обнаружена ошибка в момент записи на склад ");
  }
}

void defaultEventLog(int code, int docNom, int extra1, int extra2) {
  const Globals& g = globals();
  if (g.FlagCD) return;
  QFile f(fileTable().FEvents.path);
  // A log that cannot be opened is passed over, so the posting goes on without the notice.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const QDateTime now = sys::clock().now();
  const QString line = QString::asprintf("%5d ", code) + now.date().toString(QStringLiteral("dd.MM.yyyy")) +
                       QLatin1Char(' ') + now.time().toString(QStringLiteral("H:mm:ss")) +
                       QString::asprintf(" %2d", g.WorkPlaceNum) + QString::asprintf(" %7d", docNom) + eventText(code) +
                       QString::asprintf(" %7d", extra1) + QString::asprintf(" %7d", extra2);
  f.write(cp::toCp1251(line) + "\r\n");
}

// Opens the guard, creating it when the open fails.
TypedFile<StoreInt32> openGuard(bool& existed) {
  TypedFile<StoreInt32> f(fileTable().triger);
  existed = f.tryOpen();
  if (!existed) f.rewrite();
  return f;
}

}  // namespace

int trigerEventCode(int kind) {
  switch (kind) {
    case TrigerReceipt: return 111;
    case TrigerSale: return 112;
    case TrigerTransfer: return 113;
    case TrigerRevaluation: return 114;
    case TrigerWork: return 115;
    default: return 116;
  }
}

// An empty function brings back defaultEventLog(), since LogStoreEvent() tests for one at each
// call.
void setStoreEventLog(StoreEventLog log) { eventLog() = std::move(log); }

void LogStoreEvent(int code, int docNom, int extra1, int extra2) {
  if (eventLog())
    eventLog()(code, docNom, extra1, extra2);
  else
    defaultEventLog(code, docNom, extra1, extra2);
}

void SetTriger(int Kind, int Number) {
  bool existed = false;
  TypedFile<StoreInt32> f = openGuard(existed);
  // A guard just created, or one shorter than two records, has no old mark to read.
  if (existed && f.count() >= 2) {
    const int oldKind = f.read(0).value(), oldNumber = f.read(1).value();
    // The unfinished posting gives the code and number, the new one the extras: a sale 57 left
    // behind when transfer 60 starts logs 112, 57, TrigerTransfer, 60.
    if (oldKind != 0 || oldNumber != 0) LogStoreEvent(trigerEventCode(oldKind), oldNumber, Kind, Number);
  }
  f.write(0, StoreInt32::of(Kind));
  f.write(1, StoreInt32::of(Number));
}

void ClearTriger() {
  bool existed = false;
  TypedFile<StoreInt32> f = openGuard(existed);
  f.write(0, StoreInt32::of(0));
  f.write(1, StoreInt32::of(0));
}

}  // namespace lmw
