/*
 * Deletes documents and money operations while carrying their amounts into the opening debts.
 * OpeningDebts is the working list: it is loaded first, changed through add, and written out only
 * after the whole pass has been booked. In file mode the new files gather in a FileSetSwap, so the
 * passes go on reading the store's own files until the set is put in place. Money operations take
 * one of two routes through serviceStorage(): the file journal gets its records marked, while the
 * database gets row ids and new debts in one call.
 */
#include "service/StoreDelete.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "db/QueryWalk.h"
#include "db/upkeep/StoreSurgery.h"
#include "model/docs/AccElem.h"
#include "service/DocLines.h"
#include "service/ServiceStorageSides.h"
#include "service/StoreRepair.h"
#include "store/FileTable.h"
#include "store/lock/FileSetSwap.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The codes the opening debts keep: counterparties and the accounts.
bool storedCode(int32_t kod) { return kod > 1000 || (kod >= 0 && kod <= 100); }

template <class Head>
TDateTime delHeadDate(const Head& h) {
  return EncodeDateSafe(h.d(), h.m(), h.g());
}

// The sum of a document's lines past its placeholder by amount(line); a
// line past the end of the file is skipped, and a line whose amount is no
// number starts the sum afresh.
template <class Amount>
double linesSum(TypedFile<Prihod_2>& t, int32_t bp, int32_t ep, double kurs, const Amount& amount) {
  // The rate applies only when both settings agree; otherwise kurs is ignored and the line amounts
  // are summed as stored.
  const bool inCurrency = globals().FlagUseVal && !globals().UseRub;
  const qint64 n = t.count();
  double sum = 0;
  for (int64_t i = int64_t(bp) + 1; i <= ep; ++i) {
    if (i < 0 || i >= n) continue;
    double v = amount(t.read(i));
    if (inCurrency) v *= kurs;
    if (!std::isfinite(v)) {
      sum = 0;
      continue;
    }
    sum += v;
  }
  return sum;
}

// Books each posted document as one signed sum on the code its header gives. A header counts when
// its number is at least 1 and both f1 and f2 are set; the limit date itself is excluded. If
// either file cannot be opened, the debts stay as they were.
template <class Head, class Code, class Amount>
void bookDocs(OpeningDebts& debts, const StoreFile& zf, const StoreFile& tf, TDateTime limit, double sign,
              const Code& code, const Amount& amount) {
  TypedFile<Head> z(zf);
  TypedFile<Prihod_2> t(tf);
  if (!z.tryOpen() || !t.tryOpen()) return;
  const qint64 n = z.count();
  for (qint64 q = 0; q < n; ++q) {
    const Head h = z.read(q);
    if (h.n() < 1 || !h.f1() || !h.f2()) continue;
    if (limit >= 0 && delHeadDate(h) >= limit) continue;
    debts.add(code(h), sign * linesSum(t, h.bp(), h.ep(), h.kurs(), amount));
  }
}

QString tempCopy(const char* name) { return globals().DirTemp + QLatin1Char('/') + QLatin1String(name); }

// A store file of the set cut to its record 0.
template <class R>
void cutToFirst(FileSetSwap& set, const StoreFile& f) {
  // The first record is read and the old file closed before the replacement is written. A missing
  // or empty file gives an empty replacement, with no record made up for it.
  TypedFile<R> old(f);
  R first;
  bool has = false;
  if (old.tryOpen()) {
    has = old.count() > 0;
    if (has) first = old.read(0);
    old.close();
  }
  TypedFile<R> side(set.add(f.path));
  side.rewrite();
  if (has) side.append(first);
  side.close();
}

}  // namespace

void OpeningDebts::load() {
  // Clearing first means that a store without the file starts from no debts, not from those of an
  // earlier load.
  items_.clear();
  TypedFile<TInitOst> f(fileTable().initost);
  if (!f.tryOpen()) return;
  items_ = f.readMany(0, f.count());
}

// The pointer goes into the list itself, so an add that appends an item can leave it dangling.
// With duplicate codes the first item answers, the same one add changes.
const TInitOst* OpeningDebts::find(int32_t code) const {
  for (const TInitOst& r : items_)
    if (r.Kod() == code) return &r;
  return nullptr;
}

void OpeningDebts::add(int32_t code, double delta) {
  for (TInitOst& r : items_)
    if (r.Kod() == code) {
      r.setSumOstR(r.SumOstR() + delta);
      return;
    }
  // Only SumOstR takes the delta; a new item's other fields stay as TInitOst constructs them.
  TInitOst r;
  r.setKod(code);
  r.setSumOstR(delta);
  items_.push_back(r);
}

// Codes from 101 to 1000 and negative ones are dropped here, as are items with both sums zero. A
// debt of 50 that received -50 is left out unless its SumOstV is not zero.
void OpeningDebts::save(FileSetSwap& set) const {
  TypedFile<TInitOst> f(set.add(fileTable().initost.path));
  f.rewrite();
  for (const TInitOst& r : items_)
    if (storedCode(r.Kod()) && (r.SumOstR() != 0 || r.SumOstV() != 0)) f.append(r);
  f.close();
}

// The signs set the direction of the debt. A receipt of 10 at cz 5 adds -50 to its k_p, and a sale
// of 4 at czg 7 adds 28 to its kod. A revaluation of 10 from cz 5 to czg 7 adds -20, the
// difference alone.
void TDelBDCore::RecalcInitOstDoc(OpeningDebts& debts, TDateTime limit) {
  const FileTable& ft = fileTable();
  bookDocs<Prihod_1>(debts, ft.pz_a, ft.pt_a, limit, -1, [](const Prihod_1& h) { return h.k_p(); },
                     [](const Prihod_2& l) { return l.kol() * l.cz(); });
  bookDocs<Naklad_1>(debts, ft.nz_a, ft.nt_a, limit, 1, [](const Naklad_1& h) { return h.kod(); },
                     [](const Prihod_2& l) { return l.kol() * l.czg(); });
  bookDocs<Prihod_1>(debts, ft.az_a, ft.at_a, limit, -1, [](const Prihod_1& h) { return h.k_p(); },
                     [](const Prihod_2& l) { return l.kol() * (l.czg() - l.cz()); });
}

void ArchiveReceipts(FileSetSwap& set, TDateTime limit) {
  const FileTable& ft = fileTable();
  TypedFile<Prihod_1> z(ft.pz_a);
  TypedFile<Prihod_2> t(ft.pt_a);
  z.open();
  t.open();
  TypedFile<Prihod_1> az(set.add(ft.pz_arh.path));
  TypedFile<Prihod_2> at(set.add(ft.pt_arh.path));
  az.rewrite();
  at.rewrite();
  // The line count is taken once, since the source file does not change while its lines are copied
  // out. Each header is appended only after MoveDocLines has handled its lines.
  const qint64 lines = t.count();
  for (qint64 q = 0; q < z.count(); ++q) {
    Prihod_1 h = z.read(q);
    if (h.n() <= 0 || !h.f1() || !h.f2()) continue;
    if (limit >= 0 && delHeadDate(h) >= limit) continue;
    MoveDocLines(h, t, lines, at);
    az.append(h);
  }
  az.close();
  at.close();
}

void TDelBDCore::DelDocAll() {
  memo_ << QString() << QStringLiteral("*** Полное удаление первичных документов ") << QString()
        << QStringLiteral(" Пересчет начальных остатков. ");
  const FileTable& ft = fileTable();
  // One set spans the debts, the opening stock, the archive and the cut document files. Nothing is
  // replaced before the commit, so an exception on the way leaves the documents and their debts as
  // they were.
  FileSetSwap set;
  OpeningDebts debts;
  debts.load();
  RecalcInitOstDoc(debts);
  debts.save(set);
  memo_ << QStringLiteral(" Пересчет начальных остатков завершен. ") << QStringLiteral(" Удаление документов. ");

  // The opening stock from the current: record 0 and every card with stock.
  {
    // Each card owns a block of KSMax + 1 cells starting at uk.
    const int cellCount = globals().KSMax + 1;
    TypedFile<Baz> b(ft.baza);
    TypedFile<Kcc> k(ft.b_kcc);
    b.open();
    k.open();
    TypedFile<Baz> ib(set.add(ft.initbaza.path, tempCopy("initbaza.old")));
    TypedFile<Kcc> ik(set.add(ft.initb_kc.path, tempCopy("initb_kc.old")));
    ib.rewrite();
    ik.rewrite();
    const qint64 n = b.count();
    for (qint64 i = 0; i < n; ++i) {
      Baz card = b.read(i);
      const std::vector<Kcc> cells = k.readMany(card.uk(), cellCount);
      int stocked = 0;
      // Any non-zero quantity or box count keeps the card, negative ones included; the reserve
      // fields are not consulted.
      for (const Kcc& c : cells) stocked += (c.kol() != 0 || c.box1() != 0 || c.box2() != 0 || c.box3() != 0);
      if (stocked == 0 && i != 0) continue;
      // The block's new start is the number of cells written so far, so it must be set before the
      // cells are appended. With 10 cells per card, the third kept card gets uk 20.
      card.setUk(int32_t(ik.count()));
      ib.append(card);
      for (const Kcc& c : cells) ik.append(c);
    }
    ib.close();
    ik.close();
  }
  // The receipts archive keeps the posted receipts where the firm keeps it.
  if (globals().UseOptCen) ArchiveReceipts(set);
  // Headers and lines are cut in the same set, so no header survives that refers to removed lines.
  cutToFirst<Prihod_1>(set, ft.pz_a);
  cutToFirst<Prihod_2>(set, ft.pt_a);
  cutToFirst<Naklad_1>(set, ft.nz_a);
  cutToFirst<Prihod_2>(set, ft.nt_a);
  cutToFirst<Vdok_1>(set, ft.vz_a);
  cutToFirst<Prihod_2>(set, ft.vt_a);
  cutToFirst<Prihod_1>(set, ft.az_a);
  cutToFirst<Prihod_2>(set, ft.at_a);
  cutToFirst<Work_1>(set, ft.wz_a);
  cutToFirst<Prihod_2>(set, ft.wt_a);
  // The documents and their debts go into place together.
  set.commit();
  memo_.append(QStringLiteral(" Полное удаление первичных документов завершено. "));
}

void TDelBDCore::DelAc(TDateTime D) {
  // The date is checked before anything is loaded, so a bad one changes neither the store nor the
  // memo.
  if (D <= 0) throw std::invalid_argument("Неверная дата удаления операций с деньгами");
  OpeningDebts debts;
  debts.load();
  memo_ << QString() << QStringLiteral("*** Удаление операций с деньгами ") << QString();
  RepairRun run;
  {
    Repairable<TAccountRec> j(run.set, fileTable().balans.path);
    const qint64 n = j.count();
    for (qint64 i = 1; i < n; ++i) {
      TAccountRec r = j.read(i);
      if (r.n() < 1 || EncodeDateSafe(r.d(), r.m(), r.g()) >= D) continue;
      // Negating the number marks the operation deleted: 57 becomes -57. A later run skips it
      // because its number is below 1, so its amount is never moved twice.
      r.setN(-r.n());
      j.write(i, r);
      const double sum = r.Sum();
      if (r.KodI() == r.KodP() && !debts.find(r.KodI())) continue;  // one side: nothing moves
      // The sum leaves KodI and arrives at KodP: 100 from 1005 to 1010 gives -100 and +100. With
      // equal codes the two cancel, so the check above only avoids creating an empty item.
      debts.add(r.KodI(), -sum);
      debts.add(r.KodP(), sum);
    }
    j.close();
    run.any = j.changed();
  }
  // The debts join the set only when the journal changed, and they share the journal's set so that
  // both are replaced together.
  if (run.any) debts.save(run.set);
  run.finish();
  memo_.append(QStringLiteral(" Удаление операций с деньгами успешно завершено. "));
}

// The storage object picks the branch; in file mode orgs is dropped, since the file store keeps
// only the firm's debts.
void TDelBDCore::DelMoney(TDateTime D, const std::vector<int32_t>& orgs) { serviceStorage().DeleteMoney(*this, D, orgs); }
void FileServiceStorage::DeleteMoney(TDelBDCore& c, TDateTime D, const std::vector<int32_t>&) { c.DelAc(D); }
void SqlServiceStorage::DeleteMoney(TDelBDCore& c, TDateTime D, const std::vector<int32_t>& orgs) { c.DelAcSQL(D, orgs); }

void TDelBDCore::DelAcSQL(TDateTime D, const std::vector<int32_t>& orgs) {
  if (D <= 0) throw std::invalid_argument("Неверная дата удаления операций с деньгами");
  TDataMod& dm = DataMod();
  memo_ << QString() << QStringLiteral("*** Удаление операций с деньгами ") << QString();
  std::vector<int32_t> passes = orgs;
  // The firm's pass runs last and alone collects the ids, so an operation seen in several passes
  // is listed for deletion once.
  passes.push_back(1000);
  std::map<int32_t, std::vector<TInitOst>> stored;
  std::vector<int32_t> ids;
  for (const int32_t org : passes) {
    std::vector<TInitOstElem> loaded;
    dm.SelectInitDolg(org, loaded);
    // Every pass starts from its own organisation's stored debts, so amounts never mix between
    // organisations.
    OpeningDebts debts;
    for (const TInitOstElem& e : loaded) debts.items().push_back(e.Rec);
    forEachRow(dm.SelectRepBalansNoBuf(0, D, org, -1, -1), nullptr, [&](const fb::Query& q) {
      TAccountRec r;
      TDmMoney::FieldsToBalans(q, r);
      // The same number and date test as in the file journal; a row dated D itself stays.
      if (r.n() < 1 || EncodeDateSafe(r.d(), r.m(), r.g()) >= D) return;
      // The rows go in the firm's pass, which sees every organisation's.
      if (org == 1000) ids.push_back(r.n());
      if (r.KodI() == r.KodP() && !debts.find(r.KodI())) return;
      debts.add(r.KodI(), -r.Sum());
      debts.add(r.KodP(), r.Sum());
    });
    // The entry is created even when no debt qualifies, so the organisation reaches the database
    // call with an empty list. The filter matches that of OpeningDebts::save.
    std::vector<TInitOst>& keep = stored[org];
    for (const TInitOst& r : debts.items())
      if (storedCode(r.Kod()) && (r.SumOstR() != 0 || r.SumOstV() != 0)) keep.push_back(r);
    if (org != 1000)
      memo_.append(QStringLiteral(" Пересчет остатков по организаци %1 завершен.").arg(org));
  }
  QString error;
  // Up to here the work is in memory only; a failed call becomes an exception, and the closing
  // memo line is not reached.
  if (!dbsurgery::DropMoneyAndSetDebts(dm, D, ids, stored, error))
    throw std::runtime_error(
        (QStringLiteral("Удаление операций с деньгами не выполнено, база данных не изменена: ") + error).toStdString());
  memo_.append(QStringLiteral(" Удаление операций с деньгами успешно завершено. "));
}

}  // namespace lmw
