/*
 * Computes what the clients owe at the start of a day, sums it by client group and turns the sums
 * into rows for a grid. Init sizes the two tables, Dolg by client code and DolgIt by group code,
 * and has to run first, because RecalcDebts refills the elements it finds and adds none.
 * RecalcDebts has the current client storage, files or SQL, collect the documents and payments;
 * SumGroupDebts then carries the clients' sums over to their groups. LoadTeams gives the team
 * names that ShowTeamRows builds its summary from, and ShowClientDebts opens one of those rows by
 * its number. Edits of limits, blocks and payment promises go to the store as well as to the
 * copies in memory.
 */
#include "clients/MagGrupDolg.h"

#include <QDir>
#include <algorithm>
#include <functional>
#include <map>
#include <cmath>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "clients/ClientStorageImpl.h"
#include "clients/InitOst.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "common/DocProcs.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Money.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "store/Documents.h"
#include "store/index/CodeLists.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {
// Compares the bytes of the 1251 code page, not the Unicode values. The two differ for "ё": its
// byte B8 stands before "А" (C0), while in Unicode it comes after "я".
bool cp1251Less(const QString& a, const QString& b) { return cp::toCp1251(a) < cp::toCp1251(b); }
TDateTime dateOf(int d, int m, int g) { return EncodeDateSafe(d, m, g); }

// An invoice paid up to less than one money unit, or dated before the
// cut-off (limit, 0 for none), is not an unpaid one.
bool settled(const TRecDocMoney& d, TDateTime limit) { return d.Plata + 1 >= d.Sum || (limit != 0 && d.Dat < limit); }

// A document's lines passed one by one where the lines file's window holds
// them (not copied out), the block checked against the file's size taken
// once per scan.
template <class H, class F>
void eachDocumentLine(TypedFile<Prihod_2>& lines, qint64 lineCount, const H& h, F&& fn) {
  // The block is the records bp+1 to ep, numbered from 0: bp 4 and ep 7 give the three records 5,
  // 6 and 7. With ep equal to bp the document has no lines.
  const int32_t bp = h.bp(), ep = h.ep();
  if (ep <= bp) return;
  if (bp < 0 || ep >= lineCount) checkLineBlock(lines, h.n(), bp, ep);
  const qint64 n = int64_t(ep) - bp;
  // The pointer leads into the file's own window, so fn has to take what it needs from a line
  // during the call and keep no reference to it.
  const auto* run = reinterpret_cast<const Prihod_2*>(lines.file().view(int64_t(bp) + 1, n));
  for (qint64 k = 0; k < n; ++k) fn(run[k]);
}
}  // namespace

// The group's code is the record's number. A negative code, a file that does not open and a code
// past the end all read as a default record, so a caller can't tell "no limit kept" from "no
// file".
TGrLimitRec ReadGrLimit(int32_t kod) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<TGrLimitRec> f(fileTable().GrLimit);
  if (kod < 0 || !f.tryOpen() || kod >= f.count()) return {};
  return f.read(kod);
}

// The write lock is held from the read to the write, so the change is applied to the current
// record and the fields it leaves alone keep what another program stored. The file grows up to the
// code first: with 103 records and code 105, the records 103, 104 and 105 are appended as
// defaults.
void WriteGrLimit(int32_t kod, const std::function<void(TGrLimitRec&)>& change) {
  if (kod < 0) return;
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<TGrLimitRec> f(fileTable().GrLimit);
  if (!f.tryOpen()) f.rewrite();
  while (f.count() <= kod) f.append(TGrLimitRec{});
  TGrLimitRec r = f.read(kod);  // the record as it is now, not a copy read earlier
  change(r);
  f.write(kod, r);
}

// The two notes are searched as one text, so a mark split between the end of the first and the
// start of the second is found too. Only the first 60 characters of the joined text count: a first
// note of 60 characters hides the second. Upper case makes "д.з" match as well.
bool HasDZMark(const QString& prim, const QString& prim2) {
  static const QStringList marks = {QStringLiteral("Д.З"), QStringLiteral("ДЗ"),   QStringLiteral("Д,З"),
                                    QStringLiteral("Д З"), QStringLiteral("Д  З"), QStringLiteral("Д, З"),
                                    QStringLiteral("Д. З"), QStringLiteral("Д ,З"), QStringLiteral("Д .З")};
  const QString t = (prim + prim2).left(60).toUpper();
  for (const QString& m : marks)
    if (t.contains(m)) return true;
  return false;
}

void TMagGrupDolg::prot(const char* step) {
  ListProt << QLatin1String(step) + QLatin1Char(' ') + sys::clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

void TMagGrupDolg::Init() { clientStorage().sizeDebtTables(Dolg, DolgIt); }

void FileClientStorage::sizeDebtTables(std::vector<TDolgInfo>& clients, std::vector<TDolgInfo>& groups) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Pk> f(fileTable().klient);
  // A client's code is the record's number here, so the count of records is the size needed. When
  // the file does not open the table is empty, and the loops over clients do nothing.
  clients.assign(f.tryOpen() ? size_t(f.count()) : 0, {});
  // Group codes 0 to 300.
  groups.assign(301, {});
}
void SqlClientStorage::sizeDebtTables(std::vector<TDolgInfo>& clients, std::vector<TDolgInfo>& groups) {
  // One more than the highest code, so that this code is itself a valid index: 1250 gives 1251
  // elements. A negative answer counts as 0 and leaves one element.
  clients.assign(size_t(std::max(0, DataModClients().MaxKlientCode(2)) + 1), {});
  groups.assign(size_t(std::max(0, DataModClients().MaxKlientCode(3)) + 1), {});
}

// Refills both tables and the lists of unpaid invoices, marks and promises for day D. The group
// sums Sum, SumRD and FullDolg are not made here but in SumGroupDebts, which has to follow.
void TMagGrupDolg::RecalcDebts(TDateTime D) {
  ListProt.clear();
  prot("01");
  // The time of day is dropped, since the documents are compared with this value as whole days and
  // those dated on the day itself stay out of the debt.
  date = std::floor(D);
  // The start of the month of turnover behind SumTov. Where the month before has no such day its
  // last day is taken, so 31 March gives the end of February.
  datb = fromQDate(toQDateTime(date).date().addMonths(-1));
  TKlientDir& dir = KlientDir();
  ClientStorage& st = clientStorage();
  const bool tags = st.keepsTags();
  for (size_t g = 0; g < DolgIt.size(); ++g) {
    TDolgInfo& e = DolgIt[g] = {};
    // The index serves as the code all through this class, and the reset element has to get it
    // back.
    e.Kod = int32_t(g);
    e.Name = dir.NameKS(e.Kod).left(10);
    if (tags && g >= 101)
      e.DopInfo = st.klTag(1, e.Kod) + QLatin1Char('.') + st.klTag(2, e.Kod);
    // The latest value the field can need: the pass over the unpaid invoices below only moves a
    // client's date back, so "no unpaid invoice" stays equal to the computation's day.
    e.OldDat = date;
    e.RootGrKod = e.Kod;
  }
  prot("02");
  LoadInitOstList(true, 1000);
  // Opening balances by code, copied out so that the shared list can be freed before the long part
  // of the work.
  std::map<int32_t, double> init;
  for (const TInitOstElem& e : InitOstList()) init.emplace(e.Rec.Kod(), e.Rec.SumOstR());  // the first of a code
  FreeInitOstList();
  prot("02");
  // The tags are read once for a group and reused for its other clients, which saves two reads
  // from the storage for each further client.
  std::map<int32_t, std::pair<QString, QString>> groupTags;
  for (size_t c = 0; c < Dolg.size(); ++c) {
    TDolgInfo& e = Dolg[c] = {};
    e.Kod = int32_t(c);
    e.Name = dir.NameKS(e.Kod).left(10);
    e.DayOnCred = dir.DayOnCredKl(e.Kod);
    // The debt starts from the opening balance, or from zero without one; the collecting step adds
    // to it and subtracts from it.
    if (auto it = init.find(e.Kod); it != init.end()) e.Sum = it->second;
    e.OldDat = date;
    // Must be set before the documents are collected: the SQL path takes the group from this field
    // when it sums the turnover.
    e.RootGrKod = GrupOfKl(e.Kod);
    if (tags && e.RootGrKod > 100) {
      auto it = groupTags.find(e.RootGrKod);
      if (it == groupTags.end())
        it = groupTags.emplace(e.RootGrKod, std::make_pair(st.klTag(1, e.RootGrKod).left(30),
                                                           st.klTag(2, e.RootGrKod).left(30))).first;
      e.Tag1 = it->second.first;
      e.Tag2 = it->second.second;
    }
  }
  prot("03");
  ListDoc.clear();
  ListDZ.clear();
  {
    KlProgress progress;
    progress_ = &progress;
    // Takes the pointer back on every way out, an exception from the storage included. Being
    // declared after the progress object it is destroyed before it, so progress_ never points at a
    // dead one.
    struct Done {
      KlProgress*& p;
      ~Done() { p = nullptr; }
    } done{progress_};
    st.collectDebts(*this);
    // Invoices paid up to less than one money unit, or before the cut-off, are not unpaid.
    progress.set(0, 1, 6, 7);
    for (auto it = ListDoc.begin(); it != ListDoc.end();) {
      if (settled(it->second, LimitDat))
        it = ListDoc.erase(it);
      else
        ++it;
    }
    progress.set(0, 1, 7, 7);
    // Runs after the settled invoices are gone, so OldDat becomes the date of the oldest invoice
    // still unpaid. OverdueDays counts from it.
    for (const auto& [key, d] : ListDoc)
      if (validKl(d.CodeKl) && d.Dat < Dolg[size_t(d.CodeKl)].OldDat) Dolg[size_t(d.CodeKl)].OldDat = d.Dat;
  }
  // Cleared here because the file storage loads nothing: in file mode both lists are simply empty
  // afterwards.
  ListPay.clear();
  ListPrimPay.clear();
  st.loadPayDates(ListPay, ListPrimPay);
  prot("10");
  try {
    TextReportFile f;
    f.assign(QDir(globals().DirTemp).filePath(QStringLiteral("dolg_prot.txt")));
    f.rewrite();
    for (const QString& l : ListProt) f.writeLine(l);
    f.close();
  } catch (...) {
    // the timing protocol never stops the computation
  }
  ListProt.clear();
}

// Fills the limits, note and block flag of the groups from the file of limits, which is read in
// SQL mode too. Groups past the file's end keep the defaults RecalcDebts gave them.
void TMagGrupDolg::readLimits() {
  const bool grows = clientStorage().growsGroupLimits();
  // The lock has to be a write lock where the file may be extended below. In file mode nothing is
  // appended, and the caller already holds a read lock.
  FlatStoreLockerIfFree lock(grows ? FlatLockWrite : FlatLockRead);
  TypedFile<TGrLimitRec> f(fileTable().GrLimit);
  if (!f.tryOpen()) return;
  if (grows && !flatRecordFilesReadOnly())
    while (f.count() < qint64(DolgIt.size())) f.append(TGrLimitRec{});
  // Counted after the growth, so that the records just appended are read with the rest.
  const qint64 n = f.count();
  const std::vector<TGrLimitRec> recs = f.readMany(0, n);
  for (size_t g = 101; g < DolgIt.size(); ++g) {
    TDolgInfo& e = DolgIt[g];
    if (qint64(g) < n) {
      e.LimitProc = recs[g].LimitProc();
      e.StInfo = recs[g].StInfo();
      e.FlagB = recs[g].FlagB();
      e.LimitFull = recs[g].LimitFull();
    }
  }
}

bool FileClientStorage::growsGroupLimits() const { return false; }
bool SqlClientStorage::growsGroupLimits() const { return true; }

void FileClientStorage::collectDebts(TMagGrupDolg& m) { m.CollectDebtsFile(); }
void SqlClientStorage::collectDebts(TMagGrupDolg& m) { m.CollectDebtsSQL(); }

// The read lock covers the whole walk, so heads, lines and payments come from one state of the
// files. The order matters: invoices must be gathered before the money file is walked, and the
// unpaid list is made last.
void TMagGrupDolg::CollectDebtsFile() {
  FlatStoreLockerIfFree lock(FlatLockRead);
  readLimits();
  FileTable& t = fileTable();
  const TDateTime D = date;
  auto stage = [this](int n) {
    if (progress_) progress_->set(0, 1, n, 7);
  };
  // Goods received from a client lower his debt by their value at cz. A revaluation lowers it by
  // the difference of the two prices: 10 pieces at cz 5 and czg 7 take off 50 as a receipt and 20
  // as a revaluation.
  auto receipts = [&](const StoreFile& hf, const StoreFile& lf, bool revaluation) {
    TypedFile<Prihod_1> heads(hf);
    TypedFile<Prihod_2> lines(lf);
    if (!heads.tryOpen() || !lines.tryOpen()) return;
    const qint64 lineCount = lines.count();
    heads.forEachInPlace(0, heads.count(), [&](const Prihod_1& h, qint64) {
      if (h.n() <= 0 || !h.f1() || !h.f2() || dateOf(h.d(), h.m(), h.g()) >= D || !validKl(h.k_p())) return;
      double cz = 0, czg = 0;
      eachDocumentLine(lines, lineCount, h, [&](const Prihod_2& l) {
        const double kol = l.kol();
        cz += kol * l.cz();
        czg += kol * l.czg();
      });
      Dolg[size_t(h.k_p())].Sum -= revaluation ? czg - cz : cz;
    });
  };
  stage(2);
  receipts(t.pz_a, t.pt_a, false);
  stage(3);
  // The invoices with a value, their payments added before the list of the
  // unpaid ones is made at once in the order of the key (client, number),
  // those of one key in file order, as the list keeps them: a node an
  // invoice and a lookup in the nodes cost more than the file's walk.
  using Doc = std::pair<std::pair<int32_t, int32_t>, TRecDocMoney>;
  std::vector<Doc> docs;
  {
    TypedFile<Naklad_1> heads(t.nz_a);
    TypedFile<Prihod_2> lines(t.nt_a);
    if (heads.tryOpen() && lines.tryOpen()) {
      const qint64 lineCount = lines.count();
      docs.reserve(size_t(heads.count()));
      heads.forEachInPlace(0, heads.count(), [&](const Naklad_1& h, qint64) {
        if (h.n() <= 0 || !h.f1() || !h.f2()) return;
        const TDateTime dt = dateOf(h.d(), h.m(), h.g());
        // Stands before the date test on purpose, so marked invoices of the day itself and later
        // ones count too. The first one met for a client is kept.
        if (dt >= D - 7 && HasDZMark(h.prim(), h.prim2()) && !ListDZ.count(h.kod())) ListDZ[h.kod()] = h.n();
        if (dt >= D) return;
        double value = 0;
        eachDocumentLine(lines, lineCount, h, [&](const Prihod_2& l) { value += l.kol() * l.czg(); });
        if (validKl(h.kod())) {
          TDolgInfo& c = Dolg[size_t(h.kod())];
          c.Sum += value;
          if (dt >= datb) {
            const int32_t g = GrupOfKl(h.kod());
            if (validGr(g)) DolgIt[size_t(g)].SumTov += value;
          }
          // SumRD is the part whose credit days have not run out: with 14 days, an invoice dated
          // exactly 14 days before the day still belongs to it.
          if (dt >= D - c.DayOnCred) c.SumRD += value;
          if (dt > c.LastDat) c.LastDat = dt;
        }
        if (value > 0) docs.emplace_back(std::make_pair(h.kod(), h.n()), TRecDocMoney::Create01(h.n(), dt, h.kod(), value, 0));
      });
    }
  }
  // Each key's first invoice by its key, in one flat table.
  const auto keyOf = [](int32_t kod, int32_t n) { return int64_t((uint64_t(uint32_t(kod)) << 32) | uint32_t(n)); };
  // Holds positions in docs, so docs must not be sorted or changed in length until the payments
  // have been added.
  CodeLists<uint32_t> firstOf;
  firstOf.reserve(docs.size());
  for (size_t i = 0; i < docs.size(); ++i)
    if (const int64_t k = keyOf(docs[i].first.first, docs[i].first.second); firstOf.of(k).empty()) firstOf.add(k, uint32_t(i));
  // Sorting ends the use of firstOf. It also lets each insertion go to the end of the list without
  // a search. The settled test belongs here, after the payments, since it compares them with the
  // invoice's sum.
  const auto makeList = [&] {
    std::stable_sort(docs.begin(), docs.end(), [](const Doc& a, const Doc& b) { return a.first < b.first; });
    for (const Doc& d : docs)
      if (!settled(d.second, LimitDat)) ListDoc.emplace_hint(ListDoc.end(), d.first, d.second);
  };
  stage(4);
  receipts(t.az_a, t.at_a, true);
  stage(5);
  TypedFile<TAccountRec> money(t.balans);
  // Without the money file the unpaid list is still made, with nothing paid on its invoices.
  if (!money.tryOpen()) return makeList();
  money.forEachInPlace(0, money.count(), [&](const TAccountRec& r, qint64) {
    if (r.n() < 0) return;
    const TDateTime dt = dateOf(r.d(), r.m(), r.g());
    if (dt < D) {
      // A payment moves the debt from one side to the other: the client in KodI owes less, the one
      // in KodP more. One record can change two clients.
      if (validKl(r.KodI())) Dolg[size_t(r.KodI())].Sum -= r.Sum();
      if (validKl(r.KodP())) Dolg[size_t(r.KodP())].Sum += r.Sum();
    }
    // Outside the date test above, so a payment dated on the day or later also sets the last
    // payment date.
    if (validKl(r.KodI()) && dt > Dolg[size_t(r.KodI())].LastDatMoney) Dolg[size_t(r.KodI())].LastDatMoney = dt;
    // A payment naming an invoice that is not in docs changes the client's debt alone.
    if (r.n() > 0) {
      // The first invoice of the key takes the payment, as a find in the list would give it.
      if (const auto first = firstOf.of(keyOf(r.KodI(), r.DNom())); !first.empty()) docs[first[0]].second.Plata += r.Sum();
    }
  });
  makeList();
}

// The same figures as from the files, but the database sums the lines of a document and brings
// each invoice's paid amount along, so payments need no matching here.
void TMagGrupDolg::CollectDebtsSQL() {
  prot("04");
  readLimits();
  TDmJournals& dm = DataModJournals();
  const TDateTime D = date;
  // A query that could not be made ends the computation with an exception, as going on would leave
  // a debt that lacks a whole kind of document.
  auto each = [&](fb::Query* q, const std::function<void(fb::Query&)>& row) {
    if (!q) throw std::runtime_error(dm.lastError().toStdString());
    q->open();
    for (; !q->eof(); q->next()) row(*q);
    q->close();
  };
  auto percent = [this](int p) {
    if (progress_) progress_->set(p);
  };
  prot("05");
  each(dm.SelectRepPrhSumOnly(D), [&](fb::Query& q) {
    const int32_t k = q.asInt(QStringLiteral("PZ_K_P"));
    if (validKl(k)) Dolg[size_t(k)].Sum -= q.asDouble(QStringLiteral("DOCS_CZ"));
  });
  percent(5);
  // The invoice numbers stand in for the count of rows to come.
  const double N = double(std::max(0, DataModDocs().SelectMaxNomNkl())) + 1;
  prot("06");
  percent(10);
  int64_t rows = 0;
  each(dm.SelectRepNklSumSortWithPlata(D), [&](fb::Query& q) {
    // This query has the stretch from 10 to 20 percent: 20000 rows with N at 50000 show 14. The
    // window is updated once in 10000 rows.
    if (++rows % 10000 == 0) percent(10 + static_cast<int>(10 * double(rows) / N));
    const int32_t k = q.asInt(QStringLiteral("NZ_KOD")), n = q.asInt(QStringLiteral("NZ_N"));
    const TDateTime dt = std::floor(q.asDateTime(QStringLiteral("NZ_DAT")));
    const double value = q.asDouble(QStringLiteral("DOCS_CZG")), plata = q.asDouble(QStringLiteral("PLATA"));
    if (validKl(k)) {
      TDolgInfo& c = Dolg[size_t(k)];
      c.Sum += value;
      if (dt >= datb && validGr(c.RootGrKod)) DolgIt[size_t(c.RootGrKod)].SumTov += value;
      if (dt >= D - c.DayOnCred && value > 0) c.SumRD += value;
      if (dt > c.LastDat) c.LastDat = dt;
    }
    // The opposite of settled(), written out so that paid invoices never enter the list: a value
    // of 100 with 98 paid stays in, with 99 paid it does not.
    if (value > 0 && value - 1 > plata && (LimitDat == 0 || dt >= LimitDat))
      ListDoc.emplace(std::make_pair(k, n), TRecDocMoney::Create01(n, dt, k, value, plata));
    if (dt >= D - 7 && HasDZMark(q.asText(QStringLiteral("NZ_PRIM")), q.asText(QStringLiteral("NZ_PRIM2"))) &&
        !ListDZ.count(k))
      ListDZ[k] = n;
  });
  prot("07");
  each(DataModReports().SelectRepRePrSum(0, D, -1, 1000, -1, -1), [&](fb::Query& q) {
    const int32_t k = q.asInt(QStringLiteral("PZ_K_P"));
    if (validKl(k)) Dolg[size_t(k)].Sum -= q.asDouble(QStringLiteral("DOCS_CZG")) - q.asDouble(QStringLiteral("DOCS_CZ"));
  });
  percent(20);
  prot("08");
  each(DataModReports().SelectRepBalansAllNoBuf(), [&](fb::Query& q) {
    // The time of day is cut off, as the limit D is a whole day.
    const TDateTime dt = std::floor(q.asDateTime(QStringLiteral("BALANS_DAT")));
    const int32_t ki = q.asInt(QStringLiteral("BALANS_KODI")), kp = q.asInt(QStringLiteral("BALANS_KODP"));
    const double s = q.asDouble(QStringLiteral("BALANS_SUM"));
    if (dt < D) {
      if (validKl(ki)) Dolg[size_t(ki)].Sum -= s;
      if (validKl(kp)) Dolg[size_t(kp)].Sum += s;
    }
    if (validKl(ki) && dt > Dolg[size_t(ki)].LastDatMoney) Dolg[size_t(ki)].LastDatMoney = dt;
  });
  percent(30);
}

// Needs the sums of RecalcDebts. It may be run again on the same data, since the group sums are
// zeroed before they are added up.
void TMagGrupDolg::SumGroupDebts() {
  // Leftovers below 0.01 are rounding and would show as debts. Codes up to 100 are accounts, not
  // clients.
  for (TDolgInfo& c : Dolg)
    if (std::abs(c.Sum) < 0.01 || c.Kod <= 100) c.Sum = 0;
  for (size_t g = 101; g < DolgIt.size(); ++g) DolgIt[g].Sum = DolgIt[g].SumRD = DolgIt[g].FullDolg = 0;
  // One pass over the clients instead of one per group: the same sums.
  for (size_t c = 1001; c < Dolg.size(); ++c) {
    const TDolgInfo& k = Dolg[c];
    // A client with an overpayment is left out, so it does not lower the debt of the others in the
    // group.
    if (k.Sum <= 0 || k.RootGrKod < 101 || !validGr(k.RootGrKod)) continue;
    TDolgInfo& g = DolgIt[size_t(k.RootGrKod)];
    // FullDolg takes the whole debt, Sum and SumRD just clients with something overdue. If one
    // owes 500, all within credit, and another 300 with 100 within credit, FullDolg is 800, Sum
    // 300 and SumRD 100, which makes 200 overdue.
    g.FullDolg += k.Sum;
    if (k.Sum - k.SumRD > 0.1 && k.DayOnCred < 1000) {
      g.Sum += k.Sum;
      g.SumRD += k.SumRD;
    }
  }
  clientStorage().keepOldDebts(date, DolgIt);
}

void FileClientStorage::keepOldDebts(TDateTime, std::vector<TDolgInfo>&) {}
void SqlClientStorage::keepOldDebts(TDateTime day, std::vector<TDolgInfo>& groups) {
  TDmJournals& dm = DataModJournals();
  // The day's overdue sums are stored before the averages are read back, so the reading finds them
  // in place. A repeated run for the same day goes through the same update-or-insert.
  for (size_t g = 101; g < groups.size(); ++g) dm.UpdateOrInsertOldDolg(day, int32_t(g), groups[g].Sum - groups[g].SumRD);
  dm.SelectOldDolg(groups, day);  // clears and sets the 30-day averages by code
}

// 0 stands for "no date promised".
TDateTime TMagGrupDolg::PayDateOf(int32_t kod) const {
  auto it = ListPay.find(kod);
  return it == ListPay.end() ? 0 : it->second.DatPay;
}
// The database's refusal leaves the window's copy as it was, so what the
// grid shows is what is kept.
QString TMagGrupDolg::SetPayDate(int32_t kod, TDateTime d) {
  const QString refused = clientStorage().savePayDate(kod, d);
  if (refused.isEmpty()) ListPay[kod] = TRecDatPay::Create01(d);
  return refused;
}
QString TMagGrupDolg::DeletePayDate(int32_t kod) {
  const QString refused = clientStorage().deletePayDate(kod);
  if (refused.isEmpty()) ListPay.erase(kod);
  return refused;
}
QString TMagGrupDolg::PayNoteOf(int32_t kod) const {
  auto it = ListPrimPay.find(kod);
  return it == ListPrimPay.end() ? QString() : it->second.PrimPay;
}
QString TMagGrupDolg::SetPayNote(int32_t kod, const QString& note) {
  // Cut to 100 characters for the store and for the copy alike, so the grid shows the same text as
  // the database was given.
  const QString refused = clientStorage().savePayNote(kod, note.left(100));
  if (refused.isEmpty()) ListPrimPay[kod] = TRecPrimPay::Create01(note.left(100));
  return refused;
}
QString TMagGrupDolg::DeletePayNote(int32_t kod) {
  const QString refused = clientStorage().deletePayNote(kod);
  if (refused.isEmpty()) ListPrimPay.erase(kod);
  return refused;
}

void FileClientStorage::loadPayDates(std::map<int32_t, TRecDatPay>&, std::map<int32_t, TRecPrimPay>&) {}
void SqlClientStorage::loadPayDates(std::map<int32_t, TRecDatPay>& dates, std::map<int32_t, TRecPrimPay>& notes) {
  std::map<QString, TRecDatPay> pay;
  std::map<QString, TRecPrimPay> prim;
  DataModMoney().SelectPayDat(pay);
  DataModMoney().SelectPayPrim(prim);
  // The database gives the codes as text. One that is not a number turns into 0, and of two texts
  // with the same number the later one stays.
  for (const auto& [k, v] : pay) dates[k.toInt()] = v;
  for (const auto& [k, v] : prim) notes[k.toInt()] = v;
}
namespace {
// The database's words for a refused promise, or the given ones when it kept none.
QString promiseRefusal(bool stored, const char* what) {
  if (stored) return QString();
  const QString e = DataModCore().lastError();
  return e.isEmpty() ? QString::fromUtf8(what) : e;
}
// The store's files have no place for promises: one taken here would be
// gone at the next computation, so it is refused with the reason.
QString filePromiseRefusal() {
  return QStringLiteral("в режиме файлов даты оплаты и примечания не хранятся (они хранятся только в базе данных SQL)");
}
}  // namespace

QString FileClientStorage::savePayDate(int32_t, TDateTime) { return filePromiseRefusal(); }
QString SqlClientStorage::savePayDate(int32_t kod, TDateTime d) {
  return promiseRefusal(DataModMoney().UpdatePayDat(kod, d), "дата оплаты не записана");
}
QString FileClientStorage::deletePayDate(int32_t) { return filePromiseRefusal(); }
QString SqlClientStorage::deletePayDate(int32_t kod) {
  return promiseRefusal(DataModMoney().DeletePayDat(kod), "дата оплаты не удалена");
}
QString FileClientStorage::savePayNote(int32_t, const QString&) { return filePromiseRefusal(); }
QString SqlClientStorage::savePayNote(int32_t kod, const QString& note) {
  return promiseRefusal(DataModMoney().UpdatePayPrim(kod, note), "примечание не записано");
}
QString FileClientStorage::deletePayNote(int32_t) { return filePromiseRefusal(); }
QString SqlClientStorage::deletePayNote(int32_t kod) {
  return promiseRefusal(DataModMoney().DeletePayPrim(kod), "примечание не удалено");
}
// 0 means no marked invoice, which is why ShowClientDebts asks for at least 1.
int32_t TMagGrupDolg::DZDocOf(int32_t kod) const {
  auto it = ListDZ.find(kod);
  return it == ListDZ.end() ? 0 : it->second;
}

std::vector<TDolgInfo> TMagGrupDolg::SummaryRows() const { return Dolg; }

void TMagGrupDolg::SaveToDB() { clientStorage().storeClientDebts(Dolg); }

void TMagGrupDolg::SaveToDB(TDateTime SelDat) { clientStorage().storeClientDebtsOfDay(Dolg, SelDat); }

void FileClientStorage::storeClientDebts(const std::vector<TDolgInfo>&) {}
// A failure is thrown, not returned, so the caller has to be ready to catch it. In file mode
// saving does nothing and reports no error.
void SqlClientStorage::storeClientDebts(const std::vector<TDolgInfo>& debts) {
  if (!DataModClients().ReplaceDolgKl(debts))
    throw std::runtime_error(("Долги клиентов не сохранены: " + DataModCore().lastError()).toStdString());
}
void FileClientStorage::storeClientDebtsOfDay(const std::vector<TDolgInfo>&, TDateTime) {}
void SqlClientStorage::storeClientDebtsOfDay(const std::vector<TDolgInfo>& debts, TDateTime day) {
  if (!DataModClients().ReplaceDolgKlDat(debts, day))
    throw std::runtime_error(("Долги клиентов не сохранены: " + DataModCore().lastError()).toStdString());
}

void FileClientStorage::loadDebtTeams(QString&, QStringList&) {}
void SqlClientStorage::loadDebtTeams(QString& comName, QStringList& teams) {
  TDmClients& dm = DataModClients();
  const QString c = DataModOptions().SelectInfoValString(501, QStringLiteral("ComName")).trimmed();
  comName = c.isEmpty() ? QStringLiteral("Общие") : c;
  // The groups' two tags at once, not three statements a code.
  for (const auto& [t1, t2] : dm.SelectGroupTagPairs(1, 2, 101, 450)) {
    if (!t1.isEmpty() && !t2.isEmpty() && t2 != comName && !teams.contains(t1 + QLatin1Char('.') + t2))
      teams << t1 + QLatin1Char('.') + t2;
    if (!t1.isEmpty() && !teams.contains(t1)) teams << t1;
  }
}

void TMagGrupDolg::LoadTeams() {
  Teams.clear();
  clientStorage().loadDebtTeams(ComName, Teams);
  Teams.sort();
  // Added after the sorting so that it stays the first entry.
  Teams.prepend(QStringLiteral("(все)"));
}

// A name with a dot, such as "А.1", lists the groups of that team. A name without one, or "(все)",
// gives a row for each matching team. Kod tells the rows apart later: a real group code, -99 for a
// team, -100 for the total.
void TMagGrupDolg::ShowTeamRows(const QString& T) {
  RepRows.clear();
  TDolgInfo total;
  total.Name = QStringLiteral("Итого");
  total.Kod = -100;
  total.DopInfo = T;
  const QString t = T.trimmed();
  // Works on the total as it stands at the call, so it must come after the summing. An empty list
  // gets no total row.
  auto addTotal = [&] {
    if (RepRows.empty()) return;
    TRecGrupDolg r = TRecGrupDolg::Create01(total);
    r.Rec.OldDat = date;
    RepRows.push_back(r);
  };
  if (t.contains(QLatin1Char('.')) && t != QStringLiteral("(все)")) {
    for (size_t g = 101; g < DolgIt.size(); ++g) {
      const TDolgInfo& e = DolgIt[g];
      if (e.DopInfo != T || e.DopInfo.trimmed().isEmpty()) continue;
      RepRows.push_back(TRecGrupDolg::Create01(e));
      total.Sum += e.Sum;
      total.SumRD += e.SumRD;
      total.SumTov += e.SumTov;
    }
    addTotal();
    return;
  }
  const bool all = t == QStringLiteral("(все)");
  for (const QString& item : Teams) {
    // Entries without a dot are headings over several teams; a row for them would have no group to
    // match.
    if (item == QStringLiteral("(все)") || !item.contains(QLatin1Char('.'))) continue;
    if (!all && !item.contains(t + QLatin1Char('.'))) continue;
    TDolgInfo row;
    row.Name = item.left(10);
    row.DopInfo = item;
    row.Kod = -99;
    row.OldDat = date;
    RepRows.push_back(TRecGrupDolg::Create01(row));
  }
  // A group whose pair of tags has no row here is left out of the total too, so the total equals
  // the sum of the rows shown.
  for (size_t g = 101; g < DolgIt.size(); ++g) {
    const TDolgInfo& e = DolgIt[g];
    if (e.DopInfo.trimmed().isEmpty()) continue;
    for (TRecGrupDolg& r : RepRows)
      if (r.Rec.DopInfo.trimmed() == e.DopInfo.trimmed()) {
        r.Rec.Sum += e.Sum;
        r.Rec.SumRD += e.SumRD;
        r.Rec.SumTov += e.SumTov;
        r.Rec.OldDolgAvg += e.OldDolgAvg;
        total.Sum += e.Sum;
        total.SumRD += e.SumRD;
        total.SumTov += e.SumTov;
        total.OldDolgAvg += e.OldDolgAvg;
        // One group goes into one row, or the total would count it twice.
        break;
      }
  }
  addTotal();
}

void TMagGrupDolg::ShowClientDebts(int R, bool FlagAll, const QString& filter, const QString& stCommon) {
  ItemRows.clear();
  DZRows.clear();
  TRecGrupDolg total = TRecGrupDolg::CreateItog();
  total.Rec.OldDat = date;
  if (R >= 0 && R < static_cast<int>(RepRows.size())) {
    const int32_t K = RepRows[size_t(R)].Rec.Kod;
    for (size_t c = 1001; c < Dolg.size(); ++c) {
      const TDolgInfo& e = Dolg[c];
      if (e.Sum <= 0 || (!(e.Sum - e.SumRD > 0.1) && !FlagAll) || e.DayOnCred > 999) continue;
      // Tag1 is kept to 30 characters, so 31 leaves room for it and the dot.
      const QString team = (e.Tag1 + QLatin1Char('.')).left(31) + e.Tag2;
      // A team row carries just -99 and not its name, so the filter text decides which team's
      // clients are taken. Clients whose second tag is the common name are left out.
      const bool inTeam = K == -99 && e.Tag2 != stCommon &&
                          (filter.trimmed() == QStringLiteral("(все)") || team.left(61).contains(filter.trimmed()));
      if (e.RootGrKod != K && !inTeam) continue;
      ItemRows.push_back(TRecGrupDolg::Create01(e));
      total.Rec.Sum += e.Sum;
      total.Rec.SumRD += e.SumRD;
      if (DZDocOf(e.Kod) >= 1) DZRows.push_back(TRecGrupDolg::Create01(e));
    }
  }
  auto byName = [](const TRecGrupDolg& a, const TRecGrupDolg& b) {
    return cp1251Less(a.Rec.Name, b.Rec.Name);
  };
  std::stable_sort(ItemRows.begin(), ItemRows.end(), byName);
  std::stable_sort(DZRows.begin(), DZRows.end(), byName);
  // Added after the sorting, so the total stays last whatever its name.
  ItemRows.push_back(total);
}

// Days since the oldest unpaid invoice, less the credit days. On the 20th, with an invoice of the
// 1st and 14 days of credit, 19 - 14 = 5. Zero or less means nothing is late yet; without an
// unpaid invoice the result is minus the credit days.
int TMagGrupDolg::OverdueDays(const TDolgInfo& e) const {
  return static_cast<int>(std::floor(date) - std::floor(e.OldDat)) - e.DayOnCred;
}

bool TMagGrupDolg::SetGroupLimit(int row, int col, const QString& text) {
  if (row < 0 || row >= static_cast<int>(RepRows.size())) return false;
  TDolgInfo& r = RepRows[size_t(row)].Rec;
  // Turns away the team and total rows, whose codes are negative and have no record in the file of
  // limits.
  if (r.Kod <= 0 || !validGr(r.Kod)) return false;
  TDolgInfo& g = DolgIt[size_t(r.Kod)];
  std::function<void(TGrLimitRec&)> change;
  if (col == 4 || col == 6) {
    const QString t = text.trimmed();
    // Parsed twice with different defaults: a real number comes out the same both times, while a
    // bad or empty text gives 0 and 1 and is refused. This way a typed 0 is still accepted as a
    // limit.
    const double a = StrToFloatDefDot(t, 0), b = StrToFloatDefDot(t, 1);
    if (a != b) return false;  // no number: the limit stays
    (col == 4 ? r.LimitProc : r.LimitFull) = a;
    (col == 4 ? g.LimitProc : g.LimitFull) = a;
    // Sets the one field edited. WriteGrLimit applies it to the record just read, so the other
    // limit, the note and the flag are not overwritten with values from this window.
    change = [col, a](TGrLimitRec& x) { col == 4 ? x.setLimitProc(a) : x.setLimitFull(a); };
  } else if (col == 8) {
    r.StInfo = g.StInfo = text.left(255);
    change = [s = r.StInfo](TGrLimitRec& x) { x.setStInfo(s); };
  } else {
    return false;
  }
  // With FlagCD on, the change lives in the grid row and in DolgIt, and the result is still true.
  if (!globals().FlagCD) WriteGrLimit(r.Kod, change);
  return true;
}

bool TMagGrupDolg::ToggleBlock(int row) {
  if (row < 0 || row >= static_cast<int>(RepRows.size())) return false;
  TDolgInfo& r = RepRows[size_t(row)].Rec;
  if (r.Kod <= 0 || !validGr(r.Kod)) return false;
  r.FlagB = !r.FlagB;
  DolgIt[size_t(r.Kod)].FlagB = r.FlagB;
  // The new value is passed on, not a request to flip: the stored flag ends up equal to the one
  // shown even if another program changed it meanwhile.
  if (!globals().FlagCD) WriteGrLimit(r.Kod, [b = r.FlagB](TGrLimitRec& x) { x.setFlagB(b); });
  return true;
}

}  // namespace lmw
