/*
 * Invoices are read, numbered, written, marked as printed and paid through one interface with two
 * implementations, one over the record files of the data folder and one over the database, and
 * invoiceStorage() picks between them by FlagSQL. On the file side a header is found first and its
 * lines are read through it, so most methods open the header and line files as a pair, many under
 * a flat store lock taken for reading or writing. On the database side the data modules do the
 * reading and writing, and a save puts header and lines in together. A rewrite therefore runs
 * differently: the files give up the old copy in ReleaseForRewrite, while the database replaces it
 * inside WriteNkl. Where one mode has no such data, its method is a stub that returns a neutral
 * answer or shows a message.
 */
#include "docs/invoices/InvoiceStorage.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTime>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "common/DocProcs.h"
#include "common/StGCollect.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Money.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "db/DataModSQLite.h"
#include "db/QueryWalk.h"
#include "db/TableRecords.h"
#include "db/docs/KeptHeadLines.h"
#include "docs/DocHeaderFile.h"
#include "docs/kind/DocKindStorageFile.h"
#include "docs/kind/DocKindStorageSql.h"
#include "docs/DocSaveReport.h"
#include "db/showcase/DataModVitr.h"
#include "docs/invoices/InvoiceStorageParts.h"
#include "docs/invoices/Nakl.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "model/docs/TrustElem.h"
#include "platform/fb/Query.h"
#include "platform/fs/Path.h"
#include "platform/fs/RecordFile.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/CommonBlock.h"
#include "store/DocumentWalk.h"
#include "store/Documents.h"
#include "store/ExportBase.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/MoneyRecords.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

TDateTime invoiceStorageNow() { return fromQDateTime(sys::clock().now()); }

// The lines of an invoice's query; a failed read closes the query as well.
void readLines(fb::Query* q, std::vector<Prihod_2>& lines) {
  // Rows are appended and the vector is not cleared first, whereas the file side assigns the whole
  // vector. A caller has to pass an empty vector to get the same result in both modes.
  forEachRow(q, nullptr, [&lines](fb::Query& r) { lines.push_back(TDmDocs::FieldsToRecTl(r)); });
}

// Stays below the int32_t maximum of 2147483647, so a capped counter stops well before adding one
// could overflow.
constexpr int32_t kCounterCap = 2000000000;

// The invoice's files and tables; with "FreeNewNkl" a new invoice takes the
// smallest free number.
using InvoiceStorageFiles = DocFiles<Naklad_1, &FileTable::nz_a, &FileTable::nt_a>;
using InvoiceStorageTable = DocKindTable<&TDmDocs::SelectMaxNomNkl, &TDmDocs::SelectNkl, &TDmDocs::SelectNklItems, &TDmDocs::DeleteNkl>;
struct InvoiceStorageRules : DocNumberRules {
  static bool lastIsFree() { return globals().FreeNewNkl; }
};

// ---- The data folder's record files ----

class FileInvoiceStorage final : public FileDocKindStorage<InvoiceStorage, InvoiceStorageFiles, InvoiceStorageRules> {
 public:
  // A missing file or number gives false here rather than an error, and the client right that
  // FindNkl checks is not looked at.
  bool ReadNkl(int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) override {
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    if (!hz.tryOpen() || !tl.tryOpen()) return false;
    // ns is the header's position in the file, not the invoice number; a negative position means
    // that no header was found.
    const int32_t ns = FindDocHeader<Naklad_1>(fileTable().nz_a, fileTable().nt_a, nom);
    if (ns < 0) return false;
    z = hz.read(ns);
    lines = ReadDocumentLines(tl, z);
    return true;
  }

  // The unnamed uint8_t is the search direction, which the files ignore: only the exact number is
  // looked for. The database side can move on to a neighbouring invoice, so after a success a
  // caller should take the number from z, not from nom.
  bool FindNkl(TNakl& doc, uint8_t, int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) override {
    FlatStoreLocker lock(FlatLockRead);
    int32_t ns = -1;
    doc.OptiFind(nom, ns);
    if (ns < 0) return false;
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.open();
    tl.open();
    // The header goes into a local record first. When the client check below refuses it, z and
    // lines are still as the caller passed them.
    const Naklad_1 r = hz.read(ns);
    if (globals().FlagVideoS && globals().ProtectKl && !IsUserRightKl(r.kod())) return false;
    lines = ReadDocumentLines(tl, r);
    hz.close();
    tl.close();
    z = r;
    return true;
  }

  // Cards 0 to 100 inclusive are read, so ShName needs at least 101 entries. The additional name
  // wins, and the card's ordinary name stands in when that is blank after trimming.
  void LoadShName(TNakl& doc) override {
    for (int i = 0; i <= 100; ++i) {
      Pk card;
      AttrKS(i, card);
      const QString dop = card.DopName().trimmed();
      doc.ShName[static_cast<size_t>(i)] = dop.isEmpty() ? card.name().trimmed() : dop;
    }
  }

  void LoadHistory(int32_t kod, const HistoryLine& add) override {
    const Globals& g = globals();
    FlatStoreLocker lock(FlatLockRead);  // released on every way out
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.open();
    tl.open();
    const qint64 count = hz.count();
    for (qint64 i = 0; i < count; ++i) {
      const Naklad_1 z = hz.read(i);
      // An invoice enters the history only with a positive number, the right client and both flags
      // f1 and f2 set. WriteNkl in database mode clears f2 when a save fails, so the flag must not
      // be ignored here.
      if (z.n() <= 0 || z.kod() != kod || !z.f1() || !z.f2()) continue;
      const TDateTime d = EncodeDateSafe(z.d(), z.m(), z.g());
      for (const Prihod_2& t : ReadDocumentLines(tl, z)) {
        if (t.kol() <= 0) continue;
        // With FlagUseVal on and UseRub off the line price is multiplied by the rate of its own
        // invoice: a price of 10 at a rate of 30 is handed on as 300. Otherwise the stored price
        // goes out unchanged.
        const double czg = (g.FlagUseVal && !g.UseRub) ? t.czg() * z.kurs() : t.czg();
        add(t.nn(), d, czg, t.kol());
      }
    }
    hz.close();
    tl.close();
  }

  bool ReadSourceDoc(bool receipt, int32_t nom, std::vector<Prihod_2>& lines) override {
    bool found = false;
    FlatStoreLocker lock(FlatLockRead);
    // One generic lambda serves receipts and the other document kind. Its last argument carries
    // nothing but the header type, from which H is deduced, so the empty record passed in must
    // match the header file beside it. The first header with the number wins; if a file does not
    // open, found stays false and lines untouched.
    auto take = [&](const auto& headerFile, const StoreFile& lineFile, auto header) {
      using H = decltype(header);
      TypedFile<H> hz(headerFile);
      TypedFile<Prihod_2> tl(lineFile);
      if (!hz.tryOpen() || !tl.tryOpen()) return;
      for (const H& z : hz.readMany(0, hz.count()))
        if (z.n() == nom) {
          found = true;
          lines = ReadDocumentLines(tl, z);
          break;
        }
    };
    if (receipt)
      take(fileTable().pz_a, fileTable().pt_a, Prihod_1());
    else
      take(fileTable().vz_a, fileTable().vt_a, Vdok_1());
    return found;
  }

  void ReadPrimeDocs(TNakl& doc, int32_t src, const DocLines& take) override {
    // Under Kamvel a return names several source invoices through the local
    // table of invoice links; otherwise dop_na is the source number itself.
    const bool linked = globals().ConfigCode == QStringLiteral("Kamvel");
    QString list;
    if (linked) {
      list = (doc.LocalDb ? *doc.LocalDb : DataModSQLite()).SelectTabKSF(src).trimmed();
      list.remove(QLatin1Char(' '));
    }
    // Separators on both ends make the match one of whole numbers: the list "12;125" becomes
    // ";12;125;", where ";12;" is found but ";25;" is not.
    const QString wanted = QStringLiteral(";") + list + QStringLiteral(";");
    // Leaves before the lock is taken, as an empty list of links can match no invoice.
    if (linked && list.isEmpty()) return;
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    if (hz.tryOpen() && tl.tryOpen()) {
      const qint64 count = hz.count();
      for (qint64 i = 0; i < count; ++i) {
        const Naklad_1 z = hz.read(i);
        if (linked ? (z.n() <= 0 || !wanted.contains(QStringLiteral(";%1;").arg(z.n()))) : z.n() != src) continue;
        // The callback runs with both files open and under the read lock, so it should stay short
        // and not write to the store. Under Kamvel the invoices arrive in the order of the header
        // file, not in the order of the list.
        take(z, ReadDocumentLines(tl, z));
        // A plain source number names one invoice, so the first match ends the walk; a list may
        // name several, so the walk goes on to the last header.
        if (!linked) break;
      }
      hz.close();
      tl.close();
    }
  }

  // The invoices are chosen as in ReadPrimeDocs: under Kamvel dop is the key of a stored list and
  // every listed invoice is handed over, otherwise dop is the invoice number and the first match
  // ends the walk.
  void ReadLinkedDocs(TNakl& doc, int32_t dop, const DocLines& take) override {
    QString list;
    const bool kamvel = globals().ConfigCode == QStringLiteral("Kamvel");
    if (kamvel) list = (doc.LocalDb ? doc.LocalDb->SelectTabKSF(dop) : DataModSQLite().SelectTabKSF(dop)).trimmed();
    if (kamvel && list.isEmpty()) return;
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    if (!hz.tryOpen() || !tl.tryOpen()) return;
    const QString listed = ';' + list + ';';
    for (qint64 i = 0; i < hz.count(); ++i) {
      const Naklad_1 r = hz.read(i);
      const bool wanted = kamvel ? listed.contains(';' + QString::number(r.n()) + ';') : r.n() == dop;
      if (!wanted) continue;
      take(r, ReadDocumentLines(tl, r));
      if (!kamvel) break;
    }
  }

  // The serial register is kept in the database only.
  int32_t SelectSerial(int32_t, TDateTime, TDateTime) override { return 0; }

  // The write lock belongs to the caller and lasts as long as the returned pointer does. The
  // database side returns nullptr, so a caller may hold the result but must not dereference it
  // unchecked.
  std::unique_ptr<FlatStoreLocker> SaveLock() override { return std::make_unique<FlatStoreLocker>(FlatLockWrite); }

  // Besides the stored header this gives its position in ns, which ReleaseForRewrite needs to
  // delete that record. The database side leaves ns alone, so the position has no meaning in that
  // mode.
  bool FindStored(TNakl& doc, Naklad_1& stored, int32_t& ns) override {
    doc.OptiFind(doc.zn.n(), ns);
    if (ns < 0) return false;
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    stored = hz.read(ns);
    hz.close();
    return true;
  }

  // The old copy is deleted at once, before the new one is written, and 0 says that nothing is
  // left to replace. The database side returns the old number instead, and a number above zero
  // makes its WriteNkl replace that invoice.
  int32_t ReleaseForRewrite(TNakl& doc, int32_t ns, const Naklad_1&) override {
    doc.DelNom(ns, doc.zn.n());
    return 0;
  }

  int32_t NumberForCopy(TNakl& doc, int r) override {
    // With r equal to 22, or with FreeNewNkl on, the search starts at a free number; otherwise it
    // starts one below MaxNom(). If MaxNom() gives 101, number 100 is tried first and 101 next
    // when 100 is taken.
    int32_t nom = r == 22 ? doc.FreeNom() : (globals().FreeNewNkl ? doc.FreeNom() : doc.MaxNom() - 1);
    for (int guard = 0; guard < 1000000; ++guard) {
      int32_t at = -1;
      doc.OptiFind(nom, at);
      if (at < 0) break;
      // When r is 21 and the number has passed 499999, the walk goes back to FreeNom() instead of
      // climbing further; in the other cases it moves up by one. The guard bounds the walk at a
      // million steps.
      nom = (r == 21 && nom > 499999) ? doc.FreeNom() : nom + 1;
    }
    return nom;
  }

  int32_t NumberForUnattended(TNakl& doc) override {
    // The walk for the number chosen last: when no header carried it, the
    // posting of this save may take the header where the save puts it.
    bool seen = true;
    const auto free = [&](int32_t nom) { return FindDocHeader<Naklad_1>(fileTable().nz_a, fileTable().nt_a, nom, &seen) < 0; };
    // The document keeps the number it already has when no header carries it; the search below
    // starts only after a clash.
    int32_t nom = doc.zn.n();
    if (!free(nom)) {
      nom = globals().FreeNewZ ? doc.FreeNom() : doc.MaxNom() - 1;
      for (int guard = 0; guard < 1000000; ++guard) {
        if (free(nom)) break;
        nom = nom > 499999 ? doc.FreeNom() : nom + 1;
      }
    }
    doc.SavedHeader = {};
    // The note is kept only inside an open write bracket and only if the last walk met no header
    // with this number. It records the number, how many headers there were and the bracket, with
    // -1 for a position not yet known; WriteNkl checks these and fills in the position.
    if (const uint64_t bracket = flatStoreWriteBracket(); bracket != 0 && !seen) {
      TypedFile<Naklad_1> hz(fileTable().nz_a);
      if (hz.tryOpen()) doc.SavedHeader = {nom, hz.count(), -1, bracket};
    }
    return nom;
  }

  void WriteNkl(TNakl& doc, std::vector<Prihod_2>& rows, int32_t) override {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    // A file that cannot be opened is created, so the first invoice of an empty data folder can be
    // saved.
    if (!hz.tryOpen()) hz.rewrite();
    if (!tl.tryOpen()) tl.rewrite();
    // The posting counter LastWork stays as it is: the header goes last.
    const qint64 at = AppendDocumentAsIs(hz, tl, doc.zn, rows);
    // The position is trusted only if the same bracket is still open, the number has not changed
    // and the header landed exactly at the counted end. With 40 headers walked it must be at
    // position 40; at 41 another header came in between, and the note is dropped.
    TNakl::TSavedHeader& s = doc.SavedHeader;
    // Kept only right behind the headers the number's walk saw.
    if (s.Bracket != 0 && s.Bracket == flatStoreWriteBracket() && s.Nom == doc.zn.n() && at == s.Walked)
      s.At = at;
    else
      s = {};
    hz.close();
    tl.close();
    // The row numbers are copied back to the lines on screen by index, so rows must follow the
    // order of the body and have at least as many entries.
    for (int i = 0; i < doc.StGBody().Count(); ++i)
      doc.BodyItem(i)->tl.setRowNum(rows[static_cast<size_t>(i)].rowNum());
  }


  // Returns the stored value and leaves the next one in the file: a counter holding 57 gives 57
  // and then holds 58. With cap set, a counter that has reached kCounterCap is returned again and
  // again without moving.
  int32_t Counter(int index, bool cap) override {
    fs::RecordFile f(fileTable().lastn.path, 4);
    auto append1 = [&f] {
      const int32_t one = 1;
      f.append(&one);
    };
    // A new file starts with four counters of 1, and a shorter one is filled up with ones until
    // index exists, so a counter never used before gives 1.
    if (!f.tryOpen(fs::RecordFile::ReadWrite)) {
      f.rewrite();
      for (int i = 0; i < 4; ++i) append1();
    }
    while (f.count() <= index) append1();
    int32_t v = 0;
    f.read(index, &v);
    if (!(cap && v >= kCounterCap)) {
      const int32_t next = v + 1;
      f.write(index, &next);
    }
    f.close();
    return v;
  }

  void InsertBaza(const Baz&) override {}

  void Post(TNakl& doc, uint8_t kod) override { doc.SkladFile(kod); }
  void PostNotQ(TNakl& doc, uint8_t kod) override { doc.SkladNotQ(kod); }
  void MoveStock(TNakl& doc, uint8_t kod) override { doc.BzAcceptFile(kod); }
  void LogDiscountSale(TNakl& doc, bool accepted) override { doc.SaveNklLog(accepted); }
  bool TestBlockDoc(int32_t) override { return false; }

  void SetPrintFlag(TNakl& doc) override {
    const Globals& g = globals();
    Naklad_1& z = doc.zn;
    FlatStoreLocker lock(FlatLockWrite);
    int32_t ns = -1;
    doc.OptiFind(z.n(), ns);
    if (ns < 0) return;
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    Naklad_1 r = hz.read(ns);
    // The position found must still hold this invoice, otherwise the flag would be written into
    // another document's header.
    if (r.n() != z.n()) return;
    // The milliseconds carry the operator who printed first.
    QDateTime t = sys::clock().now();
    // The real milliseconds are taken off and the operator code modulo 1000 put in their place:
    // operator 1042 printing at 12:00:05.830 is stored as 12:00:05.042. Rounding this time or
    // cutting it to seconds would lose the operator.
    t = t.addMSecs(-t.time().msec() + g.CurOperCode % 1000);
    z.setFprint(true);
    z.setLastPrintTime(fromQDateTime(t));
    // Only the two fields change in the stored record, read afresh under the lock.
    r.setFprint(true);
    r.setLastPrintTime(z.LastPrintTime());
    hz.write(ns, r);
  }

  void StoreWarnProc(TNakl& doc, const std::vector<std::pair<int, double>>& below) override {
    if (globals().FlagCD) return;
    // The journal's own lock, waited for in the lock-wait window; released on
    // every way out.
    shell::CommonBlockLock lock;
    QFile f(fileTable().fwarn.path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) throw std::runtime_error("fwarn.dat");
    for (auto [i, p] : below) InsertWarnProc(doc.zn, doc.BodyItem(i)->tl, p, f);
    f.close();
  }

  bool KeepsReserveAndOrderMarks() override { return true; }

  void AppendBalans(TAccountRec& r) override { TNakl::AppendBalansFile(r); }

  bool CancelPayment(const Naklad_1& z, double sum) override {
    const Globals& g = globals();
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) return false;
    // The walk runs from the newest record back to record 1, so of several equal payments the
    // latest is cancelled. Record 0 is never examined, here or in the other payment walks.
    for (qint64 i = f.count() - 1; i >= 1; --i) {
      TAccountRec x = f.read(i);
      if (x.n() > 0 && x.DocKod() == 2 && x.DNom() == z.n() && x.d() == z.d() && x.m() == z.m() &&
          x.g() == z.g() && x.KodI() == z.kod() && x.KodP() == g.DefShMoney && std::abs(x.Sum() - sum) < 0.001) {
        // A cancelled payment stays in the file with its number turned negative: record 57 gets
        // -57. The n() > 0 tests in PayOnce and PaidSum then pass over it, and the positions of
        // the other records do not shift.
        x.setN(-static_cast<int32_t>(i));
        f.write(i, x);
        f.close();
        return true;
      }
    }
    f.close();
    return false;
  }

  // Any live record for this invoice and client blocks a second payment, whatever its sum. The
  // write lock covers both the search and the append, so no other holder of the lock can add a
  // payment between them. A zero sum returns true but writes nothing.
  bool PayOnce(const Naklad_1& z, TAccountRec& r) override {
    FlatStoreLocker lock(FlatLockWrite);  // released on every way out
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) f.rewrite();
    for (qint64 i = f.count() - 1; i >= 1; --i) {
      const TAccountRec x = f.read(i);
      if (x.n() > 0 && x.DNom() == z.n() && x.KodI() == z.kod()) {
        f.close();
        return false;
      }
    }
    if (r.Sum() != 0) AppendAccountRec(f, r, false);
    f.close();
    return true;
  }

  double PaidSum(const Naklad_1& z) override {
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<TAccountRec> f(fileTable().balans);
    // Without a payments file nothing has been paid, so the answer is 0 rather than an error.
    if (!f.tryOpen()) return 0;
    double s = 0;
    for (qint64 i = f.count() - 1; i >= 1; --i) {
      const TAccountRec r = f.read(i);
      if (r.n() > 0 && r.DNom() == z.n() && r.KodI() == z.kod()) s += r.Sum();
    }
    f.close();
    return s;
  }

  bool AppendPayments(TAccountRec& pay, TAccountRec& fine, TAccountRec& fee, TDateTime dat) override {
    bool saved = false;
    {
      // The inner block releases the store lock before the showcase is updated below, so other
      // users of the files do not wait for that call. The fine and the fee go in only along with a
      // non-zero payment; without one they are dropped and the answer is false.
      FlatStoreLocker lock(FlatLockWrite);
      if (pay.Sum() != 0) {
        TNakl::AppendBalansFile(pay);
        saved = true;
        if (fine.Sum() != 0) TNakl::AppendBalansFile(fine);
        if (fee.Sum() != 0) TNakl::AppendBalansFile(fee);
      }
    }
    if (saved && TDataModVitr::inUse()) DataModVitr().UpdateBonusInfoMoneyDat(pay.DNom(), pay.KodI(), dat);
    return saved;
  }

  void AppendPaymentNotQ(TAccountRec& r) override {
    FlatStoreLocker lock(FlatLockWrite);
    TNakl::AppendBalansFile(r);
  }

  bool PaysThroughRegister() override { return globals().KKM_FlagOn; }

  double SumKlPeriod(int32_t kod, TDateTime b, TDateTime e) override { return SelectNklSumKlPeriodFile(kod, b, e); }

  int32_t GetLastNomSF(int32_t N) override { return GetLastNomSFFile(N); }
  void SetLastNomSF(int32_t N, int32_t value) override { SetLastNomSFFile(N, value); }
  int32_t TakeNomSF(int32_t N) override { return TakeNomSFFile(N); }

  void NewNomSF(TNakl& doc) override {
    Naklad_1& zn = doc.zn;
    FlatStoreLocker lock(FlatLockWrite);
    int32_t ns = -1;
    doc.OptiFind(zn.n(), ns);
    if (ns <= 0) return;
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    Naklad_1 stored = hz.read(ns);
    if (stored.n() == zn.n()) {
      zn.setDop_sf_n(doc.LastDopNomOrg(zn.org_code()));
      // Only the number changes in the stored header.
      stored.setDop_sf_n(zn.dop_sf_n());
      hz.write(ns, stored);
    }
    hz.close();
  }

  TReturnSource ReadReturnSource(int32_t nom) override { return ReadReturnSourceFile(nom); }
  void ReportMissingSource() override { ShowMessCode(208); }

  void WalkReceipts(const std::function<bool(const Prihod_1&)>& wanted,
                    const std::function<void(const Prihod_1&, const Prihod_2&)>& take) override {
    FlatStoreLocker lock(FlatLockRead);
    forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
      // Here lines is a function, called only once the header has been accepted, so the lines of
      // unwanted receipts are not asked for.
      if (!wanted(h)) return;
      for (const Prihod_2& l : lines()) take(h, l);
    });
  }

  void MiniRep01(TNakl& doc, const std::function<void(int)>& progress) override { MiniRep01File(doc, progress); }

  TDesignSale LoadDesignSale() override { return {}; }
  bool SaveDesignSale(const TDesignSale&) override {
    // The values live in the database only: say so rather than seem saved.
    ShowMessCode(300);
    return false;
  }

  // The debts of the store's clients are reckoned by the client checks.
  bool OldDebtUnpaid(int32_t) override { return false; }
  bool MayPassBlock() override { return false; }
  bool ControlLimit(TNakl&, QString&) override { return false; }
  bool ControlMinSum(TNakl&, QString&) override { return false; }

  // Marks the stored lines whose goods have run out on account h, then rebuilds the document's
  // body from them. The mark goes into sn: 100 on the first line of goods no longer in stock, 0 on
  // the others.
  void SelectLastPos(TNakl& doc) override {
    const Naklad_1& zn = doc.zn;
    std::set<int64_t> inStock;
    {
      TypedFile<Baz> baza(fileTable().baza);
      KccFile kcc = KccFile::live();
      baza.open();
      kcc.open();
      for (const Baz& b : baza.readMany(0, baza.count()))
        if (kcc.ReadKccKol(zn.h(), b.uk()) > 0.001) inStock.insert(static_cast<int64_t>(std::trunc(b.model())));
      baza.close();
      kcc.close();
    }
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    tl.open();
    std::set<int64_t> seen;
    std::vector<Prihod_2> lines;
    // The header's range leaves out bp and includes ep: with bp 10 and ep 13 the lines are records
    // 11, 12 and 13.
    for (int32_t i = zn.bp() + 1; i <= zn.ep(); ++i) {
      Prihod_2 l = tl.read(i);
      const int64_t code = static_cast<int64_t>(std::trunc(l.nn()));
      l.setSn(inStock.count(code) || seen.count(code) ? 0 : 100);
      seen.insert(code);
      tl.write(i, l);
      lines.push_back(l);
    }
    tl.close();
    // The body is replaced by the lines just written, so edits in it that were not saved before
    // this call are lost.
    doc.StGBody().FreeAll();
    for (const Prihod_2& l : lines) doc.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(l)));
    doc.StGBody().GridRefresh();
  }

  bool ReadOptionBool(const QString& section, const QString& key, bool def) override {
    const auto& ini = fileTable().iniOptions.ini;
    // Without a loaded options file the caller's default is returned; WriteOptionBool then drops
    // the value without a message.
    return ini ? ini->readBool(section, key, def) : def;
  }
  void WriteOptionBool(const QString& section, const QString& key, bool value) override {
    if (const auto& ini = fileTable().iniOptions.ini) ini->writeBool(section, key, value);
  }
  void InitExportBase() override { lmw::InitExportBase(); }

  // The cars are kept in the database only.
  void SetDocCarID(TNakl&) override {}
  void GetRecCarDrive(TNakl&) override {}
};

// ---- The database ----

class SqlInvoiceStorage final : public SqlDocKindStorage<InvoiceStorage, InvoiceStorageFiles, InvoiceStorageTable> {
 public:
  bool ReadNkl(int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) override {
    DataModDocs().SelectNkl(nom, z);
    // A missing invoice shows only as a number that is not positive, which is why the SQL methods
    // test n() after SelectNkl.
    if (z.n() <= 0) return false;
    readLines(DataModDocs().SelectNklItems(nom), lines);
    return true;
  }

  bool FindNkl(TNakl&, uint8_t FindKod, int32_t nom, Naklad_1& z, std::vector<Prihod_2>& lines) override {
    TDmDocs& dm = DataModDocs();
    Naklad_1 r;
    dm.SelectNkl(nom, r);
    // When the number does not exist, FindKod 1 moves to the next invoice and 2 to the previous
    // one; other values just fail. For a missing 50 the next is asked for from 49 and the previous
    // from 51.
    if (r.n() <= 0 && (FindKod == 1 || FindKod == 2)) {
      const int32_t other = FindKod == 1 ? DataModJournals().SelectNklNextNom(nom - 1) : DataModJournals().SelectNklPrevNom(nom + 1);
      if (other <= 0) return false;
      r = Naklad_1();
      dm.SelectNkl(other, r);
    }
    if (r.n() <= 0) return false;
    z = r;
    // The lines are read by the number of the header found, as it can differ from nom after a step
    // to a neighbour.
    readLines(dm.SelectNklItems(z.n()), lines);
    return true;
  }

  void LoadShName(TNakl& doc) override {
    const TDmClients::TShName names = DataModClients().LoadShName(false);
    std::copy(names.begin(), names.end(), doc.ShName.begin());
  }

  void LoadHistory(int32_t kod, const HistoryLine& add) override {
    fb::Query* q = DataModJournals().SelectRepNklHist(kod);
    if (!q) return;
    try {
      for (q->open(); !q->eof(); q->next())
        add(q->asDouble(QStringLiteral("NN")), q->asDateTime(QStringLiteral("NZ_DAT")), q->asDouble(QStringLiteral("CZG")),
            q->asDouble(QStringLiteral("KOL")));
      q->close(true);
    } catch (const std::exception&) {
      q->close(true);  // a failed read gives no history, as every data-module read
    }
  }

  bool ReadSourceDoc(bool receipt, int32_t nom, std::vector<Prihod_2>& lines) override {
    TDmDocs& dm = DataModDocs();
    fb::Query* q = nullptr;
    bool found = false;
    if (receipt) {
      Prihod_1 z;
      dm.SelectPrh(nom, z);
      found = z.n() > 0;
      if (found) q = dm.SelectPrhItems(nom);
    } else {
      Vdok_1 z;
      dm.SelectVnk(nom, z);
      found = z.n() > 0;
      if (found) q = dm.SelectVnkItems(nom);
    }
    readLines(q, lines);
    return found;
  }

  // Hands over at most one invoice: src is taken as the invoice number itself, under Kamvel too.
  void ReadPrimeDocs(TNakl&, int32_t src, const DocLines& take) override {
    Naklad_1 z;
    std::vector<Prihod_2> lines;
    if (ReadNkl(src, z, lines)) take(z, lines);
  }

  void ReadLinkedDocs(TNakl& doc, int32_t src, const DocLines& take) override { ReadPrimeDocs(doc, src, take); }

  int32_t SelectSerial(int32_t nn, TDateTime made, TDateTime till) override {
    return DataModTrade().SelectSerial(nn, made, till);
  }

  std::unique_ptr<FlatStoreLocker> SaveLock() override { return nullptr; }

  bool FindStored(TNakl& doc, Naklad_1& stored, int32_t&) override {
    DataModDocs().SelectNkl(doc.zn.n(), stored);
    return stored.n() > 0;
  }

  // The stored copy goes only together with the new one's writing.
  int32_t ReleaseForRewrite(TNakl&, int32_t, const Naklad_1& stored) override { return stored.n(); }

  // MaxNom() is used as it is, without the files' walk past taken numbers; a clash is settled when
  // WriteNkl stores the invoice.
  int32_t NumberForCopy(TNakl& doc, int) override { return doc.MaxNom(); }

  int32_t NumberForUnattended(TNakl& doc) override {
    Naklad_1 stored;
    DataModDocs().SelectNkl(doc.zn.n(), stored);
    return stored.n() > 0 ? doc.MaxNom() : doc.zn.n();
  }

  void WriteNkl(TNakl& doc, std::vector<Prihod_2>& rows, int32_t replaceNom) override {
    // Header and lines go in together: a failure leaves nothing half-written.
    // A number another workstation takes meanwhile gives way to the next.
    if (replaceNom > 0) {
      // A result below 1 means that nothing was stored. WriteNkl returns no value, so the caller
      // learns of a failure from f2 being cleared, and must test it before treating the invoice as
      // saved.
      if (DataModDocs().ReplaceNkl(replaceNom, doc.zn, rows) < 1) {
        doc.zn.setF2(false);
        ShowMessCode(24);
      }
      return;
    }
    if (DataModDocs().SaveNewNkl(doc.zn, rows) < 1) {
      doc.zn.setF2(false);
      ShowDocNotStored(24);
    }
  }


  int32_t Counter(int index, bool) override { return DataModDocs().GetLastN(index, 1); }

  void InsertBaza(const Baz& b) override { DataModGoods().InsertBaza(b, true); }

  void Post(TNakl& doc, uint8_t kod) override { doc.SkladSQL(kod); }
  void PostNotQ(TNakl& doc, uint8_t kod) override {
    doc.SkladNotQSQL(kod);
    // The car is chosen after posting, so f1 is tested as the posting left it.
    if (globals().ConfigCode == QStringLiteral("Varnet") && doc.zn.f1()) doc.SetDocCarID();
  }
  void MoveStock(TNakl& doc, uint8_t kod) override { doc.BzAcceptInTransaction(kod); }
  // The database keeps the sales of its own.
  void LogDiscountSale(TNakl&, bool) override {}
  bool TestBlockDoc(int32_t nom) override { return DataModOptions().TestBlockDoc(nom); }

  void SetPrintFlag(TNakl& doc) override {
    // The window keeps its values, so a later print updates the time again.
    const int32_t n = doc.zn.n();
    DataModDocs().UpdateNklLong(QStringLiteral("fprint"), n, 1);
    DataModDocs().UpdateNklDate(QStringLiteral("LastPrintTime"), n, invoiceStorageNow());
  }

  void StoreWarnProc(TNakl& doc, const std::vector<std::pair<int, double>>& below) override {
    // A file without a name fills the journal parameter of InsertWarnProc; it is never opened
    // here.
    QFile none;
    for (auto [i, p] : below) InsertWarnProc(doc.zn, doc.BodyItem(i)->tl, p, none);
  }

  // The database's invoices have no reserve or order mark.
  bool KeepsReserveAndOrderMarks() override { return false; }

  void AppendBalans(TAccountRec& r) override { DataModMoney().InsertBalans(r, true); }

  bool CancelPayment(const Naklad_1& z, double sum) override {
    DataModMoney().DeleteBalansDocPayNkl(z.n(), EncodeDateSafe(z.d(), z.m(), z.g()), z.kod(), sum);
    // True says that the delete was issued, not that a payment matched; the file side returns
    // false when it finds none.
    return true;
  }

  bool PayOnce(const Naklad_1& z, TAccountRec& r) override {
    // The journal of SQL mode is the database's: the data folder's file is
    // not kept current there.
    if (DataModReports().SelectBalansPSumNkl(z.n(), z.kod()) != 0) return false;
    if (r.Sum() != 0) DataModMoney().InsertBalans(r, true);
    return true;
  }

  double PaidSum(const Naklad_1& z) override { return DataModReports().SelectBalansPSumNkl(z.n(), z.kod()); }

  bool AppendPayments(TAccountRec& pay, TAccountRec& fine, TAccountRec& fee, TDateTime) override {
    if (pay.Sum() == 0) return false;
    DataModMoney().InsertBalans(pay, true);
    if (fine.Sum() != 0) DataModMoney().InsertBalans(fine, true);
    if (fee.Sum() != 0) DataModMoney().InsertBalans(fee, true);
    return true;
  }

  void AppendPaymentNotQ(TAccountRec& r) override {
    r.setN(0);
    DataModMoney().InsertBalans(r, true);
  }

  bool PaysThroughRegister() override { return false; }

  double SumKlPeriod(int32_t kod, TDateTime b, TDateTime e) override {
    return DataModReports().SelectNklSumKlPeriod(kod, b, e);
  }

  // The second argument separates looking from taking: 0 in GetLastNomSF, 1 in TakeNomSF, as in
  // Counter.
  int32_t GetLastNomSF(int32_t N) override { return DataModDocs().GetLastNOrg(N, 0); }
  void SetLastNomSF(int32_t N, int32_t value) override { DataModDocs().SetLastNOrg(N, value); }
  int32_t TakeNomSF(int32_t N) override { return DataModDocs().GetLastNOrg(N, 1); }

  void NewNomSF(TNakl& doc) override {
    Naklad_1& zn = doc.zn;
    zn.setDop_sf_n(doc.LastDopNomOrg(zn.org_code()));
    DataModDocs().UpdateNklLong(QStringLiteral("dop_sf_n"), zn.n(), zn.dop_sf_n());
  }

  TReturnSource ReadReturnSource(int32_t nom) override {
    TReturnSource out;
    Naklad_1 z;
    std::vector<Prihod_2> lines;
    DataModDocs().SelectNkl(nom, z);
    // A return may refer only to an invoice with exactly this number and with both f1 and f2 set.
    // Anything else gives a source with no documents, so the caller checks Docs before using it.
    if (z.n() <= 0 || z.n() != nom || !z.f1() || !z.f2()) return out;
    forEachRow(DataModDocs().SelectNklItems(z.n()), nullptr,
               [&](fb::Query& q) { lines.push_back(TDmDocs::FieldsToRecTl(q)); });
    out.Docs.emplace_back(z, std::move(lines));
    return out;
  }
  // The database's lookup gives no message of its own.
  void ReportMissingSource() override {}

  void WalkReceipts(const std::function<bool(const Prihod_1&)>& wanted,
                    const std::function<void(const Prihod_1&, const Prihod_2&)>& take) override {
    // The wanted headers, then every receipt's lines in one statement of
    // the same transaction rather than one a receipt; the lines come in the
    // order the receipts' own statements gave them.
    static const TlColumnSet kPurchase = {"NN", "KOL", "CZ"};
    // The lines handed to take are read with the three columns of kPurchase only, while the file
    // side gives whole records. A caller that needs another field must have its column added to
    // that set. An empty optional drops the receipt together with its lines.
    forEachKeptHeadLine<Prihod_1>(
        DataModJournals().SelectRepPrhAllNoBuf(), QStringLiteral("PZ_ID"),
        [&](const fb::Query& q) -> std::optional<Prihod_1> {
          Prihod_1 h = TDmDocs::FieldsToZagPrh(q);
          if (!wanted(h)) return std::nullopt;
          return h;
        },
        kPurchase,
        [](fb::Transaction& T, const TlColumnSet& c) { return DataModReports().SelectRepPrhTlAllTrans(T, c); },
        [&](int32_t, const Prihod_1& h, const Prihod_2& l) { take(h, l); });
  }

  void MiniRep01(TNakl& doc, const std::function<void(int)>& progress) override { MiniRep01SQL(doc, progress); }

  TDesignSale LoadDesignSale() override {
    TDesignSale d;
    TDmOptions& dm = DataModOptions();
    // Key 2023 and the three names are shared with SaveDesignSale; changing them on one side only
    // would make saved values unreadable.
    d.ProcSale = dm.SelectInfoValFloat(2023, QStringLiteral("ProcSale"));
    d.ProcBonus = dm.SelectInfoValFloat(2023, QStringLiteral("ProcBonus"));
    d.Code = dm.SelectInfoValInt(2023, QStringLiteral("Code"));
    return d;
  }
  bool SaveDesignSale(const TDesignSale& d) override {
    TDmOptions& dm = DataModOptions();
    dm.UpdateInfoValFloat(2023, QStringLiteral("ProcSale"), d.ProcSale);
    dm.UpdateInfoValFloat(2023, QStringLiteral("ProcBonus"), d.ProcBonus);
    dm.UpdateInfoVal(2023, QStringLiteral("Code"), d.Code);
    return true;
  }

  // The stored overdue sum, read through the data module's own debt row.
  bool OldDebtUnpaid(int32_t kod) override { return DataModClients().SelectDolgKl(kod).SumRD > 1; }
  bool MayPassBlock() override { return operList().IsDopRight(110, false); }

  bool ControlLimit(TNakl& doc, QString& text) override {
    if (globals().IsVirtual) return false;
    const Naklad_1& zn = doc.zn;
    Pk group;
    AttrKS(GrupOfKl(zn.kod()), group);
    // Only clients whose group card has bit 0x20 in FlagDoc are checked; for others the method
    // returns false, which means no objection.
    if (!(group.FlagDoc() & 0x20)) return false;
    const QDate today = sys::clock().today();
    const double turnover =
        DataModJournals().SelectRepNklOborot(fromQDateTime(QDateTime(today.addMonths(-1), QTime())), invoiceStorageNow(), zn.kod());
    const int32_t credit = KlientDir().DayOnCredKl(zn.kod());
    const double debt = DolgKl(zn.kod(), false, invoiceStorageNow());
    // The limit is the average daily turnover of the last month, raised by 30 percent, times the
    // credit days, less the present debt. Turnover 30000, 14 days and debt 10000 give 1000 * 1.3 *
    // 14 - 10000 = 8200, so an invoice of 9000 is reported and one of 8000 passes.
    const double limit = std::trunc(turnover / 30 * 1.3 * credit - debt);
    // A limit of exactly 0 switches the check off, which lets through a client with neither
    // turnover nor debt. A negative limit, where debt exceeds the allowance, is still compared and
    // reported for a positive invoice.
    if (limit == 0 || limit >= doc.Summa_czg()) return false;
    text += QStringLiteral(" Лимит отгрузки ") + QString::number(limit, 'f', 0);
    return true;
  }

  bool ControlMinSum(TNakl& doc, QString& text) override {
    const Globals& g = globals();
    const Naklad_1& zn = doc.zn;
    if (g.ConfigCode != QStringLiteral("Delgor") || operList().IsRight(0x20000, false) || doc.Summa_czg() <= 0)
      return false;
    const ini::IniFile ini(fs::joinPath(g.DirCommon, QStringLiteral("Global.ini")));
    const int intDay = ini.readInteger(QStringLiteral("System"), QStringLiteral("IntDay"), 5);
    // Only recent invoices are checked: with IntDay 5 and today the 20th, one dated the 15th or
    // earlier passes, and the 16th is the first day tested.
    if (EncodeDateSafe(zn.d(), zn.m(), zn.g()) <= datePart(invoiceStorageNow()) - intDay) return false;
    Pk group, account;
    AttrKS(GrupOfKl(zn.kod()), group);
    AttrKS(zn.h(), account);
    // A group minimum of 0 or less means no minimum, and a negative one on the account exempts
    // that account. With a group minimum of 3000 an invoice of 2500 is reported and one of 3000
    // passes.
    if (group.MinSum() <= 0 || account.MinSum() < 0 || doc.Summa_czg() >= group.MinSum()) return false;
    text += QStringLiteral(" Минимальная сумма отгрузки ") + QString::number(group.MinSum());
    return true;
  }

  bool ReadOptionBool(const QString& section, const QString& key, bool def) override {
    TDmOptions& dm = DataModOptions();
    dm.StartR11();
    const bool v = dm.OptIniReadBool(section, key, def);
    dm.CommitR11();
    return v;
  }
  void WriteOptionBool(const QString& section, const QString& key, bool value) override {
    DataModOptions().OptIniWriteBool(section, key, value);
  }
  // The export folder belongs to the data folder's documents.
  void InitExportBase() override { ShowMessCode(300); }

  // The database's stock marks no lines.
  void SelectLastPos(TNakl&) override {}

  void SetDocCarID(TNakl& doc) override {
    const Naklad_1& zn = doc.zn;
    try {
      TDmSalesForce& dm = DataModSalesForce();
      // An invoice that already has a car keeps it, so posting it again does not draw another one.
      if (dm.SelectCarDocID(zn.n()) > 0) return;
      std::vector<int32_t> fit;
      // OrgInfo is matched against the organisation code plus one, so code 0 looks for ";1;". The
      // separators keep 1 from matching inside 11.
      const QString org = QStringLiteral(";%1;").arg(zn.org_code() + 1);
      if (fb::Query* q = dm.SelectCarDrive()) {
        for (q->open(); !q->eof(); q->next()) {
          const TRecCarDrive car = TDmSalesForce::FieldsToCarDrive(*q);
          if (car.FlagDel == 0 && (QStringLiteral(";") + car.OrgInfo + QStringLiteral(";")).contains(org))
            fit.push_back(car.ID);
        }
        q->close(true);  // ends the read: a later read must see the car stored below
      }
      // With no fitting car the invoice stays without one; this also keeps the random index below
      // from being drawn over an empty list.
      if (fit.empty()) return;
      dm.UpdateCarDocID(zn.n(),
                        fit[static_cast<size_t>(QRandomGenerator::global()->bounded(static_cast<int>(fit.size())))]);
    } catch (const std::exception&) {
      // No car is stored; the invoice is unaffected.
    }
  }

  void GetRecCarDrive(TNakl& doc) override {
    try {
      const int32_t id = DataModSalesForce().SelectCarDocID(doc.zn.n());
      // RecCarDrive keeps its earlier value when the invoice has no car or the read fails, so a
      // caller must not take it as proof of a car.
      if (id > 0) doc.RecCarDrive = DataModSalesForce().SelectCarDrive(id);
    } catch (const std::exception&) {
    }
  }
};

}  // namespace

// The mode is read on every call, so a change of FlagSQL takes effect with the next one; a
// reference kept across such a change would still lead to the old storage. The cast gives both
// branches a common type, as the two classes are not related to each other directly.
InvoiceStorage& invoiceStorage() {
  static FileInvoiceStorage fileOne;
  static SqlInvoiceStorage sqlOne;
  return globals().FlagSQL ? static_cast<InvoiceStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
