/*
 * Scans goods, document and client records for duplicates, out-of-range amounts and damaged text,
 * repairs them and reports to a memo list. Run takes the write lock and calls the ticked checks
 * one after another. A check creates a RepairRun, attaches Repairable files to its set, closes
 * them, records in run.any whether they changed and then calls finish. Both duplicate searches
 * over the goods file share compareCards, whose count tells Run whether another pass is needed.
 * The two document checks go through forKinds, which applies one template to five pairs of header
 * and line files.
 */
#include "service/StoreChecks.h"
#include "service/ServiceStorageSides.h"
#include "service/StoreRepair.h"

#include <QHash>
#include <QMap>
#include <cmath>
#include <memory>

#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageCatalog.h"
#include "model/goods/BzElem.h"
#include "platform/fs/FileOps.h"
#include "store/lock/FileSetSwap.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// Maps position i of 0..n-1 onto 0..100, so the last item gives 100: i = 1 of n = 3 is 1 * 100 / 2
// = 50. With n of 0 or 1 the divisor would not be positive, and the result is 0.
int percentOf(qint64 i, qint64 n) { return n - 1 > 0 ? int(std::lround(double(i) * 100.0 / double(n - 1))) : 0; }

GoodsIdentity identityOf(const Baz& b) {
  TBzElem e;
  e.b = b;
  return e.Identity();
}

// The goods file in memory, with each later card compared with every
// earlier one from position 1 on; change(i, k, card k) repairs card k.
int compareCards(RepairRun& run, const std::function<bool(const Baz&, const Baz&)>& same,
                 const std::function<void(Baz&)>& change, const ServiceProgress& progress, QStringList& memo,
                 bool asCheck) {
  Repairable<Baz> f(run.set, fileTable().baza.path);
  const qint64 n = f.count();
  memo.append(asCheck ? QStringLiteral(" Загрузка данных.") : QStringLiteral(" Идет загрузка данных."));
  std::vector<Baz> cards;
  cards.reserve(size_t(n));
  for (qint64 i = 0; i < n; ++i) {
    cards.push_back(f.read(i));
    if (progress) progress(1, percentOf(i, n));
  }
  if (!asCheck) memo.append(QStringLiteral(" Загрузка данных завершена."));
  memo.append(QStringLiteral(" Контрольная проверка данных."));
  int count = 0;
  // Position 0 is loaded but neither compared nor changed. The bounds are signed, so an empty file
  // gives n - 2 = -2 and the loop does not start.
  for (qint64 i = 1; i <= n - 2; ++i) {
    if (progress) progress(2, percentOf(i, n));
    for (qint64 k = i + 1; k <= n - 1; ++k) {
      if (!same(cards[size_t(i)], cards[size_t(k)])) continue;
      Baz c = cards[size_t(k)];
      change(c);
      // Only a change of the stored bytes counts: a pass that finds the same
      // pairs again without changing them ends the repetition.
      if (f.write(k, c)) {
        // The copy in memory must follow the file, because card k is compared again when i moves
        // on. With equal cards at 1, 2 and 3 and a change that adds 0.0001 to a compared price, i
        // = 1 raises cards 2 and 3, then i = 2 finds those two equal and raises card 3 again. The
        // count is then 3 for two cards, as it counts writes.
        cards[size_t(k)] = c;
        ++count;
      }
    }
  }
  f.close();
  run.any = run.any || f.changed();
  if (!asCheck) memo.append(QStringLiteral(" Контрольная проверка данных завершена."));
  memo.append(QStringLiteral(" Обнаружено и исправлено %1 позиций.").arg(count));
  if (count != 0) {
    if (asCheck) {
      memo.append(QStringLiteral(" Необходимо повторить операцию."));
    } else {
      memo.append(QString());
      memo.append(QStringLiteral(" Внимание ! Необходимо повторить операцию."));
      memo.append(QString());
    }
  }
  return count;
}

// The run is local to the call, so each repeated pass finishes its own set of changes before the
// next one reads the goods file again.
int fixDouble(QStringList& memo, const ServiceProgress& progress, bool asCheck) {
  RepairRun run;
  const int count = compareCards(
      run, [](const Baz& a, const Baz& b) { return SameBz(identityOf(a), identityOf(b)); },
      [](Baz& c) { c.setZ_c(c.z_c() + 0.0001); }, progress, memo, asCheck);
  run.finish();
  return count;
}

// One document kind of the checks.
struct StoreChecksKind {
  // References into the file table, so a kind is usable only while that table lives.
  const StoreFile& heads;
  const StoreFile& lines;
  const char* label;
  const char* title;
};

template <class Head>
bool live(const Head& h) {
  // Documents that fail this test are neither counted nor renumbered, and their line ranges are
  // not followed.
  return h.n() > 0 && h.f2();
}

}  // namespace

int FixDoubleBatches(QStringList& memo, const ServiceProgress& progress, bool asCheck) {
  return fixDouble(memo, progress, asCheck);
}

void ClearOpeningReserve(QStringList& memo, const ServiceProgress& progress) {
  RepairRun run;
  TypedFile<Baz> cards(fileTable().initbaza);
  cards.open();
  Repairable<Kcc> cells(run.set, fileTable().initb_kc.path);
  const qint64 n = cards.count();
  memo.append(QStringLiteral("Количество позиций в начальных остатках - %1").arg(n));
  const int ks = globals().KSMax;
  for (qint64 i = 0; i < n; ++i) {
    const Baz b = cards.read(i);
    if (progress) progress(1, percentOf(i, n));
    // A card owns KSMax + 1 consecutive cells starting at uk: with uk = 10 and KSMax = 3 these are
    // cells 10 to 13.
    for (int a = 0; a <= ks; ++a) {
      Kcc c = cells.read(b.uk() + a);
      // The four fields lie back to back in bytes 24 to 41, a six-byte real and three 32-bit
      // integers; the rest of the cell is written back as read.
      c.raw.setR48(24, 0);
      c.raw.setI32(30, 0);
      c.raw.setI32(34, 0);
      c.raw.setI32(38, 0);
      cells.write(b.uk() + a, c);
    }
  }
  cards.close();
  cells.close();
  run.any = cells.changed();
  run.finish();
}

const std::array<const char*, 6>& TControlBDCore::Items() {
  // The position of a text here is the index Run tests in Checked, so the two must be reordered
  // together.
  static const std::array<const char*, 6> items = {
      "Повторяющиеся коды товаров в текущих остатках", "Диапазон количества и цен в первичных документах",
      "Повторяющиеся номера первичных документов",     "Коды клиентов",
      "Проверка дубликатов в текущих остатках",        "Мусор в карточках клиентов"};
  return items;
}

void TControlBDCore::Run() {
  // Held until Run returns, across all passes; the Test methods do not take the lock themselves.
  FlatStoreLocker lock(FlatLockWrite);
  if (Checked[0])
    while (TestDoubleCode() > 0) {
    }
  if (Checked[1]) TestRangeDoc();
  if (Checked[2]) TestDoubleNom();
  if (Checked[3]) TestKlCode();
  if (Checked[4])
    while (TestDoubleBlock() > 0) {
    }
  if (Checked[5]) TestKlCard();
}

int TControlBDCore::TestDoubleCode() {
  memo_ << QString() << QStringLiteral("*** Проверка повторяющихся кодов ") << QString();
  return fixDouble(memo_, Progress, true);
}

int TControlBDCore::TestDoubleBlock() {
  memo_ << QString() << QStringLiteral("*** Проверка дубликатов ") << QString();
  RepairRun run;
  const int count = compareCards(
      run, [](const Baz& a, const Baz& b) { return a.uk() == b.uk(); },
      [](Baz& c) {
        // Cards already at uk 0 also match each other, but once their model is 0 too, the write
        // changes no bytes and is not counted. That lets the repetition in Run end: of two cards
        // with uk 50 the second drops to 0 in one pass, and the next pass counts nothing.
        c.setUk(0);
        c.setModel(0);
      },
      Progress, memo_, true);
  run.finish();
  return count;
}

bool TControlBDCore::TestRangeTl(Prihod_2& tl) {
  bool repaired = false;
  struct Field {
    double (Prihod_2::*get)() const;
    void (Prihod_2::*set)(double);
  };
  // Getter and setter pairs let one loop test the nine amounts. Each is judged alone, so zeroing
  // one does not recalculate the others.
  static const Field fields[] = {{&Prihod_2::kol, &Prihod_2::setKol},       {&Prihod_2::cen, &Prihod_2::setCen},
                                 {&Prihod_2::sum, &Prihod_2::setSum},       {&Prihod_2::cz, &Prihod_2::setCz},
                                 {&Prihod_2::czg, &Prihod_2::setCzg},       {&Prihod_2::opt, &Prihod_2::setOpt},
                                 {&Prihod_2::opt2, &Prihod_2::setOpt2},     {&Prihod_2::opt_n, &Prihod_2::setOpt_n},
                                 {&Prihod_2::opt2_n, &Prihod_2::setOpt2_n}};
  for (const Field& f : fields) {
    const double v = (tl.*f.get)();
    const double a = std::fabs(v);
    // NaN fails every comparison, hence the separate finiteness test. Exactly 1e10 and 2e-10 stay,
    // while -2e10 and 5e-11 become 0; a plain 0 is not reported as a repair.
    if (!std::isfinite(v) || a > 1e10 || (a <= 1e-10 && v != 0)) {
      (tl.*f.set)(0);
      repaired = true;
    }
  }
  return repaired;
}

namespace {

QString lineText(const char* label, int32_t doc, const Prihod_2& tl) {
  // The code is cut to its whole part, so 1234.5 prints as 1234.
  return QString::fromUtf8(label) + QString::number(doc) + QStringLiteral(" код ") +
         QString::number(qint64(std::trunc(tl.nn()))) + QStringLiteral(" ") + tl.name();
}

template <class Head>
void rangeKind(RepairRun& run, const StoreChecksKind& k, QStringList& memo) {
  Repairable<Head> heads(run.set, k.heads.path);
  Repairable<Prihod_2> lines(run.set, k.lines.path);
  const qint64 n = heads.count();
  for (qint64 i = 0; i < n; ++i) {
    Head h = heads.read(i);
    // Decided at compile time, so the other header types need no tl().
    if constexpr (std::is_same_v<Head, Work_1>) {
      // The act's own product line is tested whatever its header says.
      Prihod_2 tl = h.tl();
      if (TControlBDCore::TestRangeTl(tl)) {
        h.setTl(tl);
        if (heads.write(i, h)) memo.append(lineText(k.label, h.n(), tl));
      }
    }
    if (!live(h)) continue;
    for (qint64 p = qint64(h.bp()) + 1; p <= h.ep(); ++p) {
      Prihod_2 tl = lines.read(p);
      if (TControlBDCore::TestRangeTl(tl) && lines.write(p, tl)) memo.append(lineText(k.label, h.n(), tl));
    }
  }
  heads.close();
  lines.close();
  run.any = run.any || heads.changed() || lines.changed();
}

template <class Head>
void doubleNomKind(RepairRun& run, const StoreChecksKind& k, QStringList& memo) {
  memo.append(QString::fromUtf8(k.title));
  Repairable<Head> heads(run.set, k.heads.path);
  const qint64 n = heads.count();
  // Counters by number: a very large number costs one entry, not a table.
  QHash<int32_t, int> carried;
  int32_t top = 0;
  for (qint64 i = 0; i < n; ++i) {
    const Head h = heads.read(i);
    if (!live(h)) continue;
    top = std::max(top, h.n());
    ++carried[h.n()];
  }
  // New numbers start above the highest live one, so they cannot meet a number counted in the
  // first pass.
  qint64 next = qint64(top) + 10;
  for (qint64 i = 0; i < n; ++i) {
    Head h = heads.read(i);
    // The counters are not lowered during renumbering, so the first bearer of a repeated number
    // changes as well. Numbers 5, 7, 5 become 17, 7, 18.
    if (!live(h) || carried.value(h.n()) <= 1) continue;
    const int32_t old = h.n();
    h.setN(int32_t(next++));
    heads.write(i, h);
    memo.append(QString::fromUtf8(k.label) + QString::number(old) + QStringLiteral(" -> ") + QString::number(h.n()));
  }
  heads.close();
  run.any = run.any || heads.changed();
}

template <class F>
void forKinds(F&& f) {
  // The empty records only carry the header type to the callback. Since the callback runs once per
  // kind, numbers are compared within a kind: an invoice and an act may share one.
  const FileTable& ft = fileTable();
  f(Prihod_1{}, StoreChecksKind{ft.pz_a, ft.pt_a, " Пр.накл. ", " Приходные накладные "});
  f(Naklad_1{}, StoreChecksKind{ft.nz_a, ft.nt_a, " Расх.накл. ", " Расходные накладные "});
  f(Vdok_1{}, StoreChecksKind{ft.vz_a, ft.vt_a, " Вн.накл. ", " Внутренние накладные "});
  f(Prihod_1{}, StoreChecksKind{ft.az_a, ft.at_a, " Акт переоц. ", " Акты переоценки "});
  f(Work_1{}, StoreChecksKind{ft.wz_a, ft.wt_a, " ПСА ", " Приемо-сдаточные акты "});
}

}  // namespace

void TControlBDCore::TestRangeDoc() {
  memo_ << QString() << QStringLiteral("*** Проверка диапазона цен и количества в первичных документах ") << QString();
  // One run spans the five kinds, so their repairs are finished together after the last kind.
  RepairRun run;
  int stage = 0;
  forKinds([&](auto head, const StoreChecksKind& k) {
    if (Progress) Progress(++stage, 0);
    // head is taken by value, so decltype yields the plain record type the template needs.
    rangeKind<decltype(head)>(run, k, memo_);
  });
  run.finish();
  memo_.append(QStringLiteral("Проверка диапазона цен и количества завершена "));
}

void TControlBDCore::TestDoubleNom() {
  memo_ << QString() << QStringLiteral("*** Проверка повторяющихся номеров первичных документов ") << QString();
  RepairRun run;
  int stage = 0;
  forKinds([&](auto head, const StoreChecksKind& k) {
    if (Progress) Progress(stage += 3, 0);
    doubleNomKind<decltype(head)>(run, k, memo_);
  });
  run.finish();
  memo_.append(QStringLiteral("Проверка повторяющихся номеров первичных документов завершена "));
}

void TControlBDCore::TestKlCode() {
  memo_ << QString() << QStringLiteral("*** Проверка кодов клиентов ") << QString();
  // Checked before klient is opened; a storage that does not repair files gets message 300 in the
  // memo and nothing else happens.
  if (!serviceStorage().RepairsStoreFiles()) {
    memo_.append(QString::fromUtf16(FindMessage(300)->text));
    return;
  }
  RepairRun run;
  {
    // The inner block ends the life of kl before the run is finished.
    Repairable<Pk> kl(run.set, fileTable().klient.path);
    const qint64 n = kl.count();
    // A free card stays free: giving it the code of its position would make
    // a counterparty without a name.
    for (qint64 i = 1001; i < n; ++i) {
      // From 1001 on, a card's position is its code, and both kod and hh must equal it. A card at
      // 1005 with kod 1007 gets 1005 in both; the memo line is built first so that it shows the
      // old code.
      Pk r = kl.read(i);
      if (r.isFree() || (r.kod() == i && r.hh() == i)) continue;
      memo_.append(QStringLiteral(" Код %1(%1) -> %2  %3").arg(r.kod()).arg(i).arg(r.name()));
      r.setKod(int32_t(i));
      r.setHh(int32_t(i));
      kl.write(i, r);
    }
    for (qint64 i = 1001; i < n; ++i) {
      // The card is read again and written whole, so this pass relies on the read returning the
      // codes set by the first pass.
      Pk r = kl.read(i);
      // Group codes below 101 are raised to 101: 57 becomes 101, while 101 and above stay.
      if (r.isFree() || r.GrKod() >= 101) continue;
      memo_.append(QStringLiteral(" Код группы изменен %1(%2) %3").arg(r.kod()).arg(r.GrKod()).arg(r.name()));
      r.setGrKod(101);
      kl.write(i, r);
    }
    kl.close();
    run.any = kl.changed();
  }
  run.finish();
  memo_.append(QStringLiteral("Проверка кодов клиентов завершена "));
}

void TControlBDCore::TestKlCard() {
  memo_ << QString() << QStringLiteral("*** Проверка карточек клиентов ") << QString();
  if (!serviceStorage().RepairsStoreFiles()) {
    memo_.append(QString::fromUtf16(FindMessage(300)->text));
    return;
  }
  RepairRun run;
  {
    Repairable<Pk> kl(run.set, fileTable().klient.path);
    const qint64 n = kl.count();
    // okkod01, okkod02 and DopBank: short strings of 100.
    static const int offsets[] = {433, 578, 1242};
    for (qint64 i = 1001; i < n; ++i) {
      Pk r = kl.read(i);
      bool bad = false;
      for (int off : offsets) {
        const int len = r.raw.u8(off);
        // The first byte is the length. Testing it first keeps the scan inside the field's 100
        // characters; a length of 0 passes without a scan.
        bool junk = len > 100;
        // A character code of 0 to 3 within the stated length marks the string as junk; bytes
        // beyond the length are not looked at.
        for (int c = 1; !junk && c <= len; ++c) junk = r.raw.u8(off + c) <= 3;
        if (!junk) continue;
        bad = true;
        // Setting the length to 0 empties the string, while its old characters stay in the record.
        r.raw.setU8(off, 0);
      }
      if (!bad) continue;
      // One memo line per card, even when several of its strings were emptied. Free cards are
      // checked too.
      memo_.append(QStringLiteral(" Код %1").arg(r.kod()));
      kl.write(i, r);
    }
    kl.close();
    run.any = kl.changed();
  }
  run.finish();
  memo_.append(QStringLiteral("Проверка карточек клиентов завершена "));
}

// The repairs work on the store's files, which SQL mode does not keep.
bool SqlServiceStorage::RepairsStoreFiles() const { return false; }
// Lets TestKlCode and TestKlCard go past their opening test.
bool FileServiceStorage::RepairsStoreFiles() const { return true; }

}  // namespace lmw
