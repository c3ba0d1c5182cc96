/*
 * Produces two text reports about the file store and returns their paths. The first gathers record
 * counts under a read lock, releases it and then lays the figures out in columns. The second walks
 * the primary documents under a write lock, zeroes absurd numbers in their lines and lists each
 * repair, collecting the changes of the document kinds in one RepairRun that is finished at the
 * end. The counterparties' number comes through serviceStorage(), so it depends on the storage
 * mode.
 */
#include "service/StoreInfo.h"

#include <QHash>
#include <cmath>

#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Clients.h"
#include "service/ServiceStorageSides.h"
#include "service/StoreRepair.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Padding never truncates: a number longer than 12 characters widens its column instead of losing
// digits.
QString num(qint64 v) { return QString::number(v).rightJustified(12); }
QString real(double v, int dec) { return QString::number(v, 'f', dec).rightJustified(12); }
QString label(const char* s, int w = 22) { return QString::fromUtf8(s).leftJustified(w); }
QString YesNoStr(bool b) { return b ? QStringLiteral("Да") : QStringLiteral("Нет"); }
// Keeps the later divisions away from zero. The raised value is also what gets printed, so an
// empty file reports 1 record, 1 live and 100.00 percent.
qint64 atLeast1(qint64 v) { return v == 0 ? 1 : v; }

struct DocCount {
  qint64 total = 0, live = 0, lines = 0;
};

// Tallies headers, live ones (number at least 1) and the lines of the live ones. The total
// includes record 0 and deleted headers, which is what makes the fill percentage meaningful.
template <class Head>
DocCount countDocs(const StoreFile& heads) {
  DocCount c;
  TypedFile<Head> f(heads);
  f.open();
  const qint64 n = f.count();
  // Reading in blocks bounds the memory used: 10000 headers come as 4096, 4096 and 1808.
  for (qint64 from = 0; from < n; from += 4096)
    for (const Head& h : f.readMany(from, std::min<qint64>(4096, n - from))) {
      ++c.total;
      if (h.n() >= 1) {
        ++c.live;
        // The line at bp is a placeholder, so the difference is the line count: bp 10 and ep 13
        // give 3. Widening before subtracting avoids a 32-bit overflow.
        c.lines += qint64(h.ep()) - h.bp();
      }
    }
  f.close();
  c.total = atLeast1(c.total);
  c.live = atLeast1(c.live);
  return c;
}

// The same tally for a money journal; lines stays 0, and the money rows of the report do not use
// it.
DocCount countMoney(const StoreFile& file) {
  DocCount c;
  TypedFile<TAccountRec> f(file);
  f.open();
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) {
    ++c.total;
    if (f.read(i).n() >= 1) ++c.live;
  }
  f.close();
  c.total = atLeast1(c.total);
  c.live = atLeast1(c.live);
  return c;
}

}  // namespace

QString WriteInfoBD(const QString& component, TDateTime start) {
  const Globals& g = globals();
  const FileTable& ft = fileTable();
  DocCount docs[5], money[2];
  qint64 cards = 0, filled = 0, usedSlots = 0, distinct = 0, clients = 0;
  {
    // One read lock covers all the counting, so the figures describe a single state of the store.
    // It ends with this block, before the report is written, so writers do not wait for the text
    // output.
    FlatStoreLocker lock(FlatLockRead);
    docs[0] = countDocs<Prihod_1>(ft.pz_a);
    docs[1] = countDocs<Naklad_1>(ft.nz_a);
    docs[2] = countDocs<Vdok_1>(ft.vz_a);
    docs[3] = countDocs<Prihod_1>(ft.az_a);
    docs[4] = countDocs<Work_1>(ft.wz_a);
    money[0] = countMoney(ft.balans);
    money[1] = countMoney(ft.balansft);
    // Distinct goods codes: the table holds at most 25001 of them.
    QHash<double, bool> codes;
    TypedFile<Baz> baza(ft.baza);
    TypedFile<Kcc> kcc(ft.b_kcc);
    baza.open();
    kcc.open();
    const qint64 n = baza.count();
    for (qint64 i = 0; i < n; ++i) {
      const Baz b = baza.read(i);
      ++cards;
      // Once the table is full, new codes are ignored while cards goes on growing, so distinct
      // then is a lower bound.
      if (!codes.contains(b.model()) && codes.size() < 25001) codes.insert(b.model(), true);
      int used = 0;
      // A cell is in use when its quantity or one of the three raw integers tested is not zero. A
      // card with 3 of its 10 cells in use adds 1 to filled and 3 to usedSlots.
      for (const Kcc& k : kcc.readMany(b.uk(), g.KSMax + 1))
        if (k.kol() != 0 || k.raw.i32(12) != 0 || k.raw.i32(16) != 0 || k.raw.i32(20) != 0) ++used;
      if (used > 0) ++filled;
      usedSlots += used;
    }
    baza.close();
    kcc.close();
    distinct = codes.size();
    clients = serviceStorage().CounterpartyCount();
  }
  // Raised only after the counting, since these three serve as divisors or are shown beside them;
  // usedSlots stays exact because it is only a numerator.
  cards = atLeast1(cards);
  filled = atLeast1(filled);
  distinct = atLeast1(distinct);
  const int accounts = g.KSMax + 1;

  // The name depends on component alone, so a second report for the same component goes to the
  // same path.
  const QString path = g.DirTemp + QStringLiteral("/InfoBD-") + component + QStringLiteral(".txt");
  TextReportFile f;
  f.assign(path);
  f.rewrite();
  f.writeLine(LogStampOperator(start));
  f.writeLine();
  f.writeLine(QStringLiteral(" Информация о базе данных"));
  f.writeLine();
  QString head = QString(22, QLatin1Char(' '));
  for (const char* t : {"Приход.нк.", "Расход.нк.", "Внутр.нк.", "Акт.переоц.", "Пр.сд.акты"})
    head += QString::fromUtf8(t).rightJustified(12);
  f.writeLine(head);
  // Prints one table line from a cell formatter; count must match the array passed, 5 for docs and
  // 2 for money.
  auto row = [&](const char* l, const std::function<QString(const DocCount&)>& cell, DocCount* set, int count) {
    QString line = label(l);
    for (int i = 0; i < count; ++i) line += cell(set[i]);
    f.writeLine(line);
  };
  const auto total = [](const DocCount& c) { return num(c.total); };
  const auto live = [](const DocCount& c) { return num(c.live); };
  const auto fill = [](const DocCount& c) { return real(double(c.live) / double(c.total) * 100.0, 2); };
  row(" Общее количество", total, docs, 5);
  row(" Полезное количество", live, docs, 5);
  // The average is rounded to the nearest whole: 7 lines in 2 documents give 4.
  row(" Среднее кол-во строк", [](const DocCount& c) { return num(std::llround(double(c.lines) / double(c.live))); },
      docs, 5);
  row(" Процент заполнения", fill, docs, 5);
  f.writeLine();
  f.writeLine(QString(22, QLatin1Char(' ')) + QStringLiteral("Опер.деньги").rightJustified(12) +
              QStringLiteral("План.оп.д.").rightJustified(12));
  row(" Общее количество", total, money, 2);
  row(" Полезное количество", live, money, 2);
  row(" Процент заполнения", fill, money, 2);
  f.writeLine();
  f.writeLine(QString(22, QLatin1Char(' ')) + QStringLiteral("Тек.остатки").rightJustified(12));
  f.writeLine(label(" Общее количество") + num(cards));
  f.writeLine(label(" Полезное количество") + num(filled));
  f.writeLine(label(" Процент заполнения") + real(double(filled) / double(cards) * 100.0, 2));
  // Measures cells, not cards: 500 used cells over 200 cards of 10 cells give 25.00, however many
  // cards are filled.
  f.writeLine(label(" Процент использования") + real(double(usedSlots) / (double(accounts) * double(cards)) * 100.0, 2));
  f.writeLine(label(" Уникальное количество") + num(distinct));
  // The average number of cards per goods code: 300 cards with 120 codes give 2.50.
  f.writeLine(label(" Коэф. повторяемости") + real(double(cards) / double(distinct), 2));
  f.writeLine();
  f.writeLine(label(" Количество клиентов") + num(clients));
  f.writeLine(QStringLiteral(" Количество товарных учетных счетов ") + QString::number(accounts));
  f.writeLine();
  f.writeLine(QStringLiteral(" *** Система"));
  // These labels are longer than the table's, hence the wider column of 43.
  auto sw = [&](const char* l, bool v) { f.writeLine(label(l, 43) + YesNoStr(v)); };
  sw(" Работа в сети", g.FlagNetWork);
  sw(" Разделение операторов", g.FlagVideoS);
  sw(" Вход по паролю", g.FlagProtect);
  f.writeLine();
  f.writeLine(QStringLiteral(" *** Учетная политика"));
  sw(" Разделение по товаров поставщикам", g.DivPost);
  sw(" Разделение по товаров дате прихода", g.DivDate);
  sw(" Разделение по товаров дате реализации", g.DivDateReal);
  // Batches of one goods always differ by their size code.
  sw(" Разделение по товаров размерам", true);
  f.writeLine();
  sw(" Контроль количества", g.ControlKol);
  sw(" Контроль цен", g.FlagControl);
  sw(" Контроль наценки при продаже", g.ControlNac);
  f.writeLine();
  sw(" Использование резервирования", g.VideoRez);
  sw(" Блокирование резерва", g.ControlRez);
  f.writeLine();
  f.writeLine();
  f.close();
  return path;
}

// Zeroes the five numeric fields listed below when they lie outside a plausible range, and tells
// whether it changed any. It works on the caller's copy, so the caller must write the line back.
bool TestTl(Prihod_2& tl) {
  bool repaired = false;
  struct Field {
    double (Prihod_2::*get)() const;
    void (Prihod_2::*set)(double);
  };
  // Pairs of getter and setter let one loop apply the same test; a further field needs only its
  // pair here.
  static const Field fields[] = {{&Prihod_2::kol, &Prihod_2::setKol},
                                 {&Prihod_2::cen, &Prihod_2::setCen},
                                 {&Prihod_2::sum, &Prihod_2::setSum},
                                 {&Prihod_2::cz, &Prihod_2::setCz},
                                 {&Prihod_2::czg, &Prihod_2::setCzg}};
  for (const Field& f : fields) {
    const double v = (tl.*f.get)();
    const double a = std::fabs(v);
    // Too large is above 1e10, infinity included; too small is a non-zero value below 1e-10 in
    // size. So 2e10 and 3e-15 become 0, while -500 and an exact 0 pass. Each field is judged
    // alone: zeroing kol does not recompute sum.
    if (a > 1e10 || (a < 1e-10 && v != 0)) {
      (tl.*f.set)(0);
      repaired = true;
    }
  }
  return repaired;
}

namespace {

template <class Head>
void testKind(RepairRun& run, const StoreFile& heads, const StoreFile& lines, const char* label, TextReportFile& out) {
  Repairable<Head> z(run.set, heads.path);
  Repairable<Prihod_2> t(run.set, lines.path);
  const qint64 n = z.count();
  for (qint64 i = 0; i < n; ++i) {
    Head h = z.read(i);
    // A Work_1 header carries a goods line of its own, tested here before the filter below, so
    // deleted and unposted acts are covered too. The compile-time branch spares the other head
    // types from needing tl and setTl.
    if constexpr (std::is_same_v<Head, Work_1>) {
      Prihod_2 tl = h.tl();
      if (TestTl(tl)) {
        h.setTl(tl);
        if (z.write(i, h))
          out.writeLine(QStringLiteral("ПС ") + QString::number(h.n()) + QString::number(qint64(std::trunc(tl.nn()))) +
                        QStringLiteral(" ") + tl.name());
      }
    }
    // Lines are tested only for live headers with f2 set; f1 is not asked for.
    if (h.n() <= 0 || !h.f2()) continue;
    // Starts past the placeholder at bp. A repair is listed only if write reports success, so the
    // report names no line that was not written.
    for (qint64 p = qint64(h.bp()) + 1; p <= h.ep(); ++p) {
      Prihod_2 tl = t.read(p);
      // Names are written as the lines store them.
      if (TestTl(tl) && t.write(p, tl))
        out.writeLine(QString::fromUtf8(label) + QString::number(h.n()).rightJustified(5) +
                      QString::number(qint64(std::trunc(tl.nn()))).rightJustified(6) + QStringLiteral(" ") +
                      tl.name());
    }
  }
  z.close();
  t.close();
  // The flag accumulates over the calls that share this run, so a kind without repairs does not
  // cancel an earlier one's.
  run.any = run.any || z.changed() || t.changed();
}

}  // namespace

QString WriteTestDoc(TDateTime start) {
  const FileTable& ft = fileTable();
  const QString path = globals().DirTemp + QStringLiteral("/DocTest.txt");
  // Held to the end, because lines are read, corrected and put back: another writer in between
  // could have its changes overwritten.
  FlatStoreLocker lock(FlatLockWrite);
  TextReportFile f;
  f.assign(path);
  f.rewrite();
  f.writeLine(LogStampOperator(start));
  f.writeLine();
  f.writeLine(QStringLiteral(" Результаты проверки первичных документов"));
  f.writeLine();
  RepairRun run;
  testKind<Prihod_1>(run, ft.pz_a, ft.pt_a, " ПН ", f);
  testKind<Naklad_1>(run, ft.nz_a, ft.nt_a, " РН ", f);
  testKind<Vdok_1>(run, ft.vz_a, ft.vt_a, " ВН ", f);
  testKind<Prihod_1>(run, ft.az_a, ft.at_a, " АП ", f);
  testKind<Work_1>(run, ft.wz_a, ft.wt_a, " ПС ", f);
  // Called once after the last kind, when the files of every kind are closed and run.any is final.
  run.finish();
  f.writeLine();
  f.writeLine();
  f.close();
  return path;
}

// Derived from a code, not from counting rows: a highest code of 1250 gives 250, gaps included.
int64_t SqlServiceStorage::CounterpartyCount() { return DataModClients().MaxKlientCode(2) - 1000; }

// Works from the file's length alone, so no card is read and emptied ones are not told apart.
int64_t FileServiceStorage::CounterpartyCount() {
  TypedFile<Pk> kl(fileTable().klient);
  kl.open();
  const int64_t n = kl.count() - 1000;
  kl.close();
  return n;
}

}  // namespace lmw
