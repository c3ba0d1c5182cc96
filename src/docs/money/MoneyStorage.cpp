/*
 * Carries out the money storage interface twice, once over flat record files and once over
 * database queries, and picks one of the two by the SQL flag at each request. On the file side a
 * method takes the store lock, opens the file it needs and walks its records; an operation's
 * number is its position in the file. On the database side the number is the row's identifier, and
 * rows arrive one by one from a query that may be null or may fail midway. Import checks are
 * objects instead of single calls, because they must remember what the running import has added. A
 * journal passed in decides between the money and the planned store.
 */
#include "docs/money/MoneyStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/DataMod.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneySettle.h"
#include "docs/money/MoneyViews.h"
#include "model/docs/AccElem.h"
#include "platform/fb/Query.h"
#include "platform/fs/Fd.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/MoneyRecords.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::money {

// ---- The store's files ----

namespace {

// Methods given a journal go through this choice. Those without one, such as FindOperation or
// Paid, open balans directly and so never see planned operations.
const StoreFile& journalFile(const TMoneyJournal& j) { return j.Planned() ? fileTable().balansft : fileTable().balans; }

// The comments of the stored operations, the deleted ones left out.
std::vector<QString> storedComments() {
  // A file that cannot be opened counts as one without comments. The read lock is taken here even
  // though FileCommentCheck already holds the write lock when it calls this, so the two locks
  // nest.
  std::vector<QString> out;
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<TAccountRec> f(fileTable().balans);
  if (!f.tryOpen()) return out;
  const qint64 n = f.count();
  // Records are read in runs to bound the memory used; the last run is cut to what remains. With
  // 5000 records the runs are 2048, 2048 and 904.
  constexpr qint64 kChunk = 2048;
  for (qint64 p = 0; p < n; p += kChunk)
    for (const TAccountRec& r : f.readMany(p, std::min(kChunk, n - p)))
      if (r.n() >= 0 && !r.Coment().isEmpty()) out.push_back(r.Coment());
  f.close();
  return out;
}

// Answers from two sets: a snapshot of the file taken at construction and the comments added
// since. The snapshot is not refreshed, so the import must call Add after each operation it
// stores, or a repeated line later in the same import would not be noticed.
class FileCommentCheck final : public CommentCheck {
 public:
  // The match is by substring, not equality: a stored "order 15, paid" answers a search for "order
  // 15". The set's ordering is therefore of no use to the search, and both collections are
  // scanned.
  bool Stored(const QString& com) override {
    for (const QString& s : stored_)
      if (s.contains(com)) return true;
    for (const QString& s : mine_)
      if (s.contains(com)) return true;
    return false;
  }
  void Add(const QString& com) override { mine_.insert(com); }

 private:
  // Taken before the comments are read, held until the import ends.
  FlatStoreLocker turn_{FlatLockWrite};
  // Members are initialised in the order they are declared, so this must stay below turn_. Placed
  // above it, the comments would be read before the write lock is held, and another import could
  // store lines in between.
  std::vector<QString> stored_ = storedComments();
  std::set<QString> mine_;
};

// The operations of a period read once, and those the import stored.
class PeriodCheck : public OperationCheck {
 public:
  // Tests the period's operations and the added ones alike, since both live in ops_. An added
  // operation is not checked against the period.
  bool Stored(const std::function<bool(const TAccountRec&)>& match) override {
    return std::any_of(ops_.begin(), ops_.end(), match);
  }
  void Add(const TAccountRec& r) override { ops_.push_back(r); }

 protected:
  std::vector<TAccountRec> ops_;
};

// The files': taken before the operations are read, held until the import ends.
class FilePeriodCheck final : public PeriodCheck {
 public:
  // The lock member is declared further down, yet it is initialised before this body runs, so the
  // whole read happens under it. If the file cannot be opened the list starts empty, but the lock
  // is still held and Add still collects.
  FilePeriodCheck(const TMoneyJournal& j, TDateTime datB, TDateTime datE) {
    TypedFile<TAccountRec> f(journalFile(j));
    if (!f.tryOpen()) return;
    const qint64 n = f.count();
    constexpr qint64 kChunk = 2048;
    for (qint64 p = 0; p < n; p += kChunk)
      for (const TAccountRec& r : f.readMany(p, std::min(kChunk, n - p))) {
        if (!r.isLive()) continue;
        // The period is half-open: with datB 100 and datE 103, days 100, 101 and 102 are taken and
        // 103 is not.
        const TDateTime d = RecDate(r);
        if (d >= datB && d < datE) ops_.push_back(r);
      }
    f.close();
  }

 private:
  FlatStoreLocker turn_{FlatLockWrite};
};

// Keeps no list of its own. Each question is a fresh query whose count of matches is compared with
// zero, which is why Add has nothing to do.
class SqlCommentCheck final : public CommentCheck {
 public:
  explicit SqlCommentCheck(TDataMod& dm) : dm_(dm) {}
  bool Stored(const QString& com) override { return dm_.TestBalansComent(com) > 0; }
  void Add(const QString&) override {}

 private:
  TDataMod& dm_;
};

}  // namespace

// Holds no state between calls, so each method locks and opens for itself. Deleted records stay in
// the file with a negative number, which keeps the positions of the others unchanged; readers must
// filter them where they matter.
class FileMoneyStorage final : public MoneyStorage {
 public:
  bool OperationDay(const TMoneyJournal&, int32_t, TDateTime&) override { return false; }
  void ReadJournal(const TMoneyJournal& j, OperationSink& sink) override {
    FlatStoreLocker lock(FlatLockRead);
    // The journal takes the records in one pass over their bytes. Where it
    // can, it looks at them where the page cache holds them, through the
    // store's kept mapping (under this lock, as every mapping is): its page
    // tables stay between loads, so a reload faults no page and copies
    // none. Else the file is read in blocks into memory the journal keeps,
    // and each block's whole records handed over: a reload then touches no
    // page the process has not had already. A block starts on a page of the
    // file and lands on a page of memory, where the kernel copies fastest,
    // and is small enough to stay in the processor's cache until the
    // journal has read it; the record a block cuts short is moved before
    // the next one.
    const QString& path = journalFile(j).path;
    // The kept mapping is the quick path: the sink reads the records in place, and they are valid
    // only while the lock above is held. The division drops an incomplete record at the end. A
    // null result falls through to the block reading below.
    if (const auto map = fs::mapKept(path, TAccountRec::kSize)) {
      const size_t n = map->size() / TAccountRec::kSize;
      sink.Expect(n);
      sink.Block(reinterpret_cast<const TAccountRec*>(map->data()), n);
      return;
    }
    fs::Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    // A missing or unreadable file ends the load quietly, with neither Expect nor Block called, so
    // the sink must cope with hearing nothing.
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return;
    constexpr size_t kPage = 4096, kBlock = size_t(256) << 10;
    static_assert(TAccountRec::kSize < kPage);
    const size_t total = size_t(st.st_size) / TAccountRec::kSize;
    const size_t end = total * TAccountRec::kSize;
    sink.Expect(total);
    if (total == 0) return;  // an empty journal takes no memory to read into
    // One spare page lies in front of the block for the cut record. Its bytes number fewer than
    // kSize, and the assertion above keeps kSize below a page, so they always fit before into.
    unsigned char* const into = j.FileBytes().room(kPage + kBlock) + kPage;
    size_t tail = 0;  // the cut record's bytes, just before into
    for (size_t at = 0; at < end;) {
      const size_t want = std::min(kBlock, end - at);
      size_t got = 0;
      // pread may return fewer bytes than asked, so it is repeated until the block is full. An
      // interrupted call is simply tried again, while any other error throws, after earlier blocks
      // may already have reached the sink.
      while (got < want) {
        const ssize_t r = ::pread(fd.get(), into + got, want - got, off_t(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw fs::IoError(QStringLiteral("Ошибка чтения файла"), path, errno);
        if (r == 0) break;  // the file is shorter than it was: what is there
        got += size_t(r);
      }
      // The tail sits directly before into, so tail and new bytes form one unbroken run of
      // records. If a record took 300 bytes, the first block of 262144 would give 873 records and
      // leave 244 bytes; the second would start 244 bytes earlier and give 874.
      const unsigned char* from = into - tail;
      const size_t n = (tail + got) / TAccountRec::kSize;
      if (n) sink.Block(reinterpret_cast<const TAccountRec*>(from), n);
      // The whole records that were there have been handed over; the sink may therefore receive
      // fewer than Expect announced.
      if (got < want) break;
      const size_t left = tail + got - n * TAccountRec::kSize;
      // The cut record is moved so that it ends exactly at into, where the next read continues it.
      // As end is a multiple of the record size, nothing is left over after the last full block.
      std::memmove(into - left, from + n * TAccountRec::kSize, left);
      tail = left;
      at += got;
    }
  }
  bool ListReadsPeriod() override { return false; }
  int32_t StoreOperation(const TMoneyJournal& j, TAccountRec& rec, int32_t pos) override {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TAccountRec> f(journalFile(j));
    if (!f.tryOpen()) f.rewrite();
    qint64 at;
    // Any position outside the file means a new record. With 10 records, 3 overwrites the fourth,
    // while -1 or 10 appends. When overwriting, the number is first set to the position, because
    // the two must agree for FindOperation to recognise the record.
    if (pos < 0 || pos >= f.count()) {
      at = AppendAccountRec(f, rec, !j.Planned());
    } else {
      rec.setN(pos);
      at = WriteAccountRec(f, rec, !j.Planned());
    }
    f.close();
    return static_cast<int32_t>(at);
  }
  void DeleteOperation(const TMoneyJournal& j, int32_t pos) override {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TAccountRec> f(journalFile(j));
    if (!f.tryOpen()) return;
    // A position outside the file is ignored without notice to the caller.
    if (pos >= 0 && pos < f.count()) DeleteAccountRec(f, pos);
    f.close();
  }
  bool RestoreOperation(const TMoneyJournal& j, TAccountRec& rec) override {
    // The record's own number serves as the position, so a number inside the file writes over the
    // deleted record in its old place.
    StoreOperation(j, rec, rec.n());
    return true;
  }
  bool NewJoinsList() override { return false; }
  bool PlannedDeletesForGood() override { return false; }
  bool CopyTakesLastSaveDate() override { return false; }
  // The dates are not used here. The result depends on the journal's list having been loaded, and
  // keeps only entries whose access value is above RLimit.
  std::vector<TAccElem> ViewOperations(const TMoneyJournal& j, TDateTime, TDateTime) override {
    std::vector<TAccElem> out;
    const TAccList& l = j.StGList;
    for (size_t i = 0; i < l.size(); ++i)
      if (l.RAccess(i) > j.RLimit) out.push_back(l[i]);
    return out;
  }
  // Moves are gathered in a fixed buffer and handed over whenever it is full, then once more for
  // the rest: 1030 moves arrive as 512, 512 and 6. The buffer is reused, so take must not keep the
  // pointer. No empty run is sent.
  void MoneyMoves(const TMoneyJournal& j, const std::function<void(const MoneyMove*, size_t)>& take) override {
    std::array<MoneyMove, 512> run;
    size_t k = 0;
    auto flush = [&] { take(run.data(), k), k = 0; };
    // The opening sums first: no payer, the account receives.
    for (int32_t c = 0; c < int32_t(j.Init100.size()); ++c) {
      // The index in Init100 is itself the account's code, and a zero sum would move nothing.
      if (j.Init100[size_t(c)] == 0) continue;
      if (k == run.size()) flush();
      run[k++] = {-1, c, j.Init100[size_t(c)]};
    }
    const TAccList& l = j.StGList;
    for (size_t i = 0; i < l.size(); ++i) {
      if (k == run.size()) flush();
      run[k++] = {l.KodI(i), l.KodP(i), l.Sum(i)};
    }
    if (k) flush();
  }
  bool PassesDocType(const TMoneyJournal&, const TAccountRec&, int) override { return true; }
  std::optional<double> StoredDocSum(const TMoneyJournal&, int32_t) override { return std::nullopt; }
  std::unique_ptr<CommentCheck> ImportCommentCheck(const TMoneyJournal&) override {
    return std::make_unique<FileCommentCheck>();
  }
  std::unique_ptr<OperationCheck> ImportOperationCheck(const TMoneyJournal& j, TDateTime datB,
                                                       TDateTime datE) override {
    return std::make_unique<FilePeriodCheck>(j, datB, datE);
  }
  bool SumsExpectedPayments() override { return true; }
  bool SpreadsNetPayments() override { return false; }

  bool FindOperation(int32_t n, TAccountRec& out) override {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen() || n >= f.count()) return false;
    out = f.read(n);
    // The number must equal the position, which rejects a deleted record since its number is
    // negative. By then out has been overwritten, so its content means something only when the
    // result is true.
    return out.n() == n;
  }
  int32_t MaxDocNom(int kind, int32_t sh) override {
    int32_t mx = 0;
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TAccountRec> f(fileTable().balans);
    if (f.tryOpen()) {
      const qint64 n = f.count();
      for (qint64 i = 0; i < n; ++i) {
        // Counting deleted ones keeps their document numbers from lowering the maximum: with 5, 7
        // and a deleted 9 the answer is 9.
        const TAccountRec r = f.read(i);  // deleted records count too
        if ((kind == 1 ? r.KodI() : r.KodP()) == sh) mx = std::max(mx, r.DocNom());
      }
      f.close();
    }
    return mx;
  }
  bool KeepsSplit() override { return true; }

  void ReadSettlement(TMagKl& j, const std::function<void(const TAccountRec&)>& moneyRow) override {
    j.ReadFile(moneyRow);
  }
  // The client is the payer on an invoice and the receiver on a receipt, so inv chooses which side
  // is compared. Only numbers from 1 up count, which leaves out deleted operations. Two payments
  // of 100 and 50 on the same invoice give 150.
  double Paid(bool inv, int32_t dnom, int32_t kl) override {
    double s = 0;
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) return 0;
    for (const TAccountRec& b : f.readMany(0, f.count()))
      if (b.n() >= 1 && b.DNom() == dnom && (inv ? b.KodI() : b.KodP()) == kl) s += b.Sum();
    return s;
  }
  // Goes through a temporary journal's Accept instead of writing records directly; -1 marks each
  // as new. The parameters are const, so copies are passed. A fine within 1e-12 of zero is treated
  // as none.
  bool StorePayment(const TAccountRec& pay, const TAccountRec& fine) override {
    TMoneyJournal j;
    TAccountRec p = pay, f = fine;
    j.Accept(p, -1);
    if (std::abs(fine.Sum()) > 1e-12) j.Accept(f, -1);
    return true;
  }
  // Reads the header, changes the one field and writes the whole record back to the same index.
  // The write lock covers both steps, so a change made by another process in between cannot be
  // lost. The scan stops at the first match.
  bool SetInvoiceCheck(int32_t dnom, int32_t val) override {
    bool written = false;
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> f(fileTable().nz_a);
    if (f.tryOpen()) {
      const qint64 n = f.count();
      for (qint64 i = 0; i < n; ++i) {
        Naklad_1 h = f.read(i);
        if (h.n() != dnom) continue;
        h.setCellCode(val);
        f.write(i, h);
        written = true;
        break;
      }
      f.close();
    }
    return written;
  }
  // When the invoice is not found or a file does not open, the list is empty and kod and dat keep
  // the caller's values.
  std::vector<Prihod_2> InvoiceLines(int32_t nom, int32_t& kod, TDateTime& dat) override {
    std::vector<Prihod_2> out;
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> heads(fileTable().nz_a);
    TypedFile<Prihod_2> lines(fileTable().nt_a);
    if (!heads.tryOpen() || !lines.tryOpen()) return out;
    for (const Naklad_1& h : heads.readMany(0, heads.count()))
      if (h.n() == nom) {
        kod = h.kod();
        dat = EncodeDateSafe(h.d(), h.m(), h.g());
        return ReadDocumentLines(lines, h);
      }
    return out;
  }
  // Adds quantity times price over the lines: 3 at 10 and 2 at 5 give 40. An unknown invoice gives
  // 0, the same as one without lines.
  double InvoiceSum(int32_t nom) override {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<Naklad_1> heads(fileTable().nz_a);
    TypedFile<Prihod_2> lines(fileTable().nt_a);
    if (!heads.tryOpen() || !lines.tryOpen()) return 0;
    for (const Naklad_1& h : heads.readMany(0, heads.count()))
      if (h.n() == nom) {
        double s = 0;
        for (const Prihod_2& l : ReadDocumentLines(lines, h)) s += l.kol() * l.czg();
        return s;
      }
    return 0;
  }
  std::map<int32_t, double> InitialBalances() override {
    std::map<int32_t, double> m;
    FlatStoreLockerIfFree lock(FlatLockRead);
    TypedFile<TInitOst> f(fileTable().initost);
    if (!f.tryOpen()) return m;
    // A client may have several rows, and they add up: 100 and -30 give 70.
    for (const TInitOst& r : f.readMany(0, f.count())) m[r.Kod()] += r.SumOstR();
    return m;
  }

  int ReadOption(const QString& sec, const QString& key, int def) override {
    return ini::IniFile(optionsPath()).readInteger(sec, key, def);
  }
  void WriteOption(const QString& sec, const QString& key, int val) override {
    // With FlagCD set the value is dropped silently and later reads go on returning what the file
    // holds.
    if (!globals().FlagCD) ini::IniFile(optionsPath()).writeInteger(sec, key, val);
  }
  bool HasReceiptLog() override { return false; }
  bool ReceiptPrinted(int32_t) override { return false; }
  TDateTime DebtReadDay(TDateTime day) override { return day; }

 private:
  static QString optionsPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("\\options.ini")); }
};

// ---- The database ----

namespace {

// Every stored row of the period (0, 0: unbounded) in date order.
std::vector<TAccountRec> sqlRows(const TMoneyJournal& j, TDateTime datB, TDateTime datE) {
  std::vector<TAccountRec> out;
  TDataMod& d = j.dm();
  // Only when both bounds are zero is the period open; a single zero is passed on as an ordinary
  // bound.
  fb::Query* q = (datB == 0 && datE == 0) ? d.SelectRepBalansAllNoBuf() : d.SelectRepBalansAllNoBuf(datB, datE);
  if (!q) return out;
  // A failure midway is swallowed and the rows read so far are returned, so callers cannot tell a
  // partial result from a complete one.
  try {
    q->open();
    for (; !q->eof(); q->next()) {
      TAccountRec r;
      TDataMod::FieldsToBalans(*q, r);
      out.push_back(r);
    }
    q->close(true);
  } catch (const std::exception&) {
  }
  return out;
}

}  // namespace

// Methods that receive a money journal use that journal's data module; the others use the shared
// DataMod(). Whoever adds a method should keep to this, or a journal with its own module would
// read and write through different ones.
class SqlMoneyStorage final : public MoneyStorage {
 public:
  // The time of day is cut off, and day is written only when a row was found.
  bool OperationDay(const TMoneyJournal& j, int32_t n, TDateTime& day) override {
    fb::Query* q = j.dm().SelectBalansRec(n);
    if (!q) return false;
    bool found = false;
    try {
      q->open();
      if (!q->eof()) {
        day = datePart(q->asDateTime(QStringLiteral("BALANS_DAT")));
        found = true;
      }
      q->close(true);
    } catch (const std::exception&) {
    }
    return found;
  }
  void ReadJournal(const TMoneyJournal& j, OperationSink& sink) override {
    TDataMod& d = j.dm();
    const bool planned = j.Planned();
    // The planned journal is read whole, without dates; only the money journal is limited to
    // DTPBegin and DTPEnd. Expect is not called on this side, as the number of rows is not known
    // beforehand.
    fb::Query* q = planned ? d.SelectBalansFtAllNoBuf() : d.SelectRepBalansAllNoBuf(j.DTPBegin, j.DTPEnd);
    if (!q) return;
    try {
      q->open();
      for (; !q->eof(); q->next()) {
        TAccountRec r;
        if (planned)
          TDataMod::FieldsToBalansFt(*q, r);
        else
          TDataMod::FieldsToBalans(*q, r);
        sink.One(r);
      }
      q->close(true);
    } catch (const std::exception&) {
      // a failed read leaves what was read
    }
  }
  bool ListReadsPeriod() override { return true; }
  int32_t StoreOperation(const TMoneyJournal& j, TAccountRec& rec, int32_t pos) override {
    TDataMod& d = j.dm();
    // A negative pos inserts, and rec then carries the identifier the insert returned. Otherwise
    // pos merely selects the update: the row is determined by rec, so its number must already be
    // set.
    if (pos < 0) {
      rec.setN(0);
      const int32_t id = j.Planned() ? d.InsertBalansFt(rec, true) : d.InsertBalans(rec, true);
      rec.setN(id);
      return id;
    }
    if (j.Planned())
      d.UpdateBalansFtFromID(rec, true);
    else
      d.UpdateBalansFromID(rec, true);
    return rec.n();
  }
  void DeleteOperation(const TMoneyJournal& j, int32_t pos) override {
    // The sign is dropped, so -7 and 7 name the same row.
    if (j.Planned())
      j.dm().DeleteBalansFtFromID(std::abs(pos));
    else
      j.dm().DeleteBalansFromID(std::abs(pos));
  }
  bool RestoreOperation(const TMoneyJournal& j, TAccountRec& rec) override {
    return j.dm().InsertBalansWithID(rec, j.Planned());
  }
  bool NewJoinsList() override { return true; }
  bool PlannedDeletesForGood() override { return true; }
  bool CopyTakesLastSaveDate() override { return true; }
  std::vector<TAccElem> ViewOperations(const TMoneyJournal& j, TDateTime datB, TDateTime datE) override {
    std::vector<TAccElem> out;
    // Reads the database afresh for the given period, independent of the loaded list, and so has
    // to apply the visibility rule to each row itself.
    for (const TAccountRec& r : sqlRows(j, datB, datE))
      if (SqlRowVisible(j, r)) out.push_back(TAccElem::CreateNew(r, 0));
    return out;
  }
  void MoneyMoves(const TMoneyJournal& j, const std::function<void(const MoneyMove*, size_t)>& take) override {
    // One grouped query: a total per payer and payee.
    fb::Query* q = j.dm().SelectBalansAllOborot();
    if (!q) return;
    try {
      q->open();
      for (; !q->eof(); q->next()) {
        const MoneyMove m{q->asInt(QStringLiteral("BALANS_KODI")), q->asInt(QStringLiteral("BALANS_KODP")),
                          q->asDouble(QStringLiteral("SUM_MONEY"))};
        // Each total is passed as a run of one, and m is gone after this pass of the loop.
        take(&m, 1);
      }
      q->close(true);
    } catch (const std::exception&) {
    }
  }
  // An operation without an invoice has kind 0 and so fails any positive docType. Otherwise the
  // kind costs one query per operation.
  bool PassesDocType(const TMoneyJournal& j, const TAccountRec& r, int docType) override {
    if (docType <= 0) return true;
    int kind = 0;
    if (r.DNom() >= 1) kind = j.dm().SelectNklTypeTrans(r.DNom(), j.dm().TransR);
    return kind == docType;
  }
  std::optional<double> StoredDocSum(const TMoneyJournal& j, int32_t dnom) override {
    return j.dm().SelectRepNklDocSum(dnom);
  }
  std::unique_ptr<CommentCheck> ImportCommentCheck(const TMoneyJournal& j) override {
    return std::make_unique<SqlCommentCheck>(j.dm());
  }
  std::unique_ptr<OperationCheck> ImportOperationCheck(const TMoneyJournal& j, TDateTime datB,
                                                       TDateTime datE) override {
    // ops_ is protected, so a small derived type is needed to fill it. The rows are read once, and
    // no lock is held, unlike on the file side.
    struct Rows final : PeriodCheck {
      explicit Rows(std::vector<TAccountRec> rows) { ops_ = std::move(rows); }
    };
    return std::make_unique<Rows>(sqlRows(j, datB, datE));
  }
  bool SumsExpectedPayments() override { return false; }
  bool SpreadsNetPayments() override { return true; }

  bool FindOperation(int32_t n, TAccountRec& out) override {
    bool found = false;
    // The flag makes the first row count and ignores further ones. A null query yields no rows and
    // so false.
    ForEachRow(DataMod().SelectBalansRec(n), [&](fb::Query& q) {
      if (!found) TDataMod::FieldsToBalans(q, out);
      found = true;
    });
    return found;
  }
  int32_t MaxDocNom(int kind, int32_t sh) override {
    return kind == 1 ? DataMod().SelectBalansMaxDocNomI(sh) : DataMod().SelectBalansMaxDocNomP(sh);
  }
  bool KeepsSplit() override { return false; }

  void ReadSettlement(TMagKl& j, const std::function<void(const TAccountRec&)>& moneyRow) override {
    j.ReadSQL(moneyRow);
  }
  double Paid(bool inv, int32_t dnom, int32_t kl) override {
    return inv ? DataMod().SelectBalansPSumNkl(dnom, kl) : DataMod().SelectBalansPSumPrh(dnom, kl);
  }
  bool StorePayment(const TAccountRec& pay, const TAccountRec& fine) override {
    TAccountRec p = pay, f = fine;
    // The payment goes first, and an identifier of zero or less stops here, so no fine is stored
    // without its payment.
    if (DataMod().InsertBalans(p, true) <= 0) return false;
    if (std::abs(fine.Sum()) > 1e-12) DataMod().InsertBalans(f, true);
    return true;
  }
  bool SetInvoiceCheck(int32_t dnom, int32_t val) override {
    DataMod().UpdateNklLong(QStringLiteral("CellCode"), dnom, val);
    return true;
  }
  std::vector<Prihod_2> InvoiceLines(int32_t nom, int32_t& kod, TDateTime& dat) override {
    std::vector<Prihod_2> out;
    Naklad_1 h;
    DataMod().SelectNkl(nom, h);
    // A header without a positive number counts as not found; kod and dat are then left alone.
    if (h.n() <= 0) return out;
    kod = h.kod();
    dat = EncodeDateSafe(h.d(), h.m(), h.g());
    ForEachRow(DataMod().SelectNklItems(nom), [&](fb::Query& q) { out.push_back(TDataMod::FieldsToRecTl(q)); });
    return out;
  }
  double InvoiceSum(int32_t nom) override {
    double s = 0;
    // The query lists invoices in general, so the wanted one is picked out by number while all
    // rows are walked; ForEachRow offers no early stop. Without a match the sum stays 0.
    ForEachRow(DataMod().SelectRepNklSumForListNoBuf(0, 0, 0, -1, -1, -1, false, false, false), [&](fb::Query& q) {
      if (q.asInt(QStringLiteral("NZ_N")) == nom) s = TDataMod::FieldsToCzg(q);
    });
    return s;
  }
  std::map<int32_t, double> InitialBalances() override {
    std::map<int32_t, double> m;
    std::vector<TInitOstElem> rows;
    // 1000 stands for all organisations, as in SettleParams, so one client's balances from several
    // of them are added together.
    DataMod().SelectInitDolg(1000, rows);
    for (const TInitOstElem& e : rows) m[e.Rec.Kod()] += e.Rec.SumOstR();
    return m;
  }

  int ReadOption(const QString& sec, const QString& key, int def) override {
    return DataMod().OptIniReadInteger(sec, key, def);
  }
  void WriteOption(const QString& sec, const QString& key, int val) override {
    DataMod().OptIniWriteInteger(sec, key, val);
  }
  bool HasReceiptLog() override { return true; }
  bool ReceiptPrinted(int32_t n) override { return DataMod().TestLogPrintCheck(n); }
  // The database's debt is read before the day given.
  TDateTime DebtReadDay(TDateTime day) override { return day + 1; }
};

// Both objects are created on the first call and live until the program ends, so the reference
// stays valid. The flag is read anew each time; a reference kept across a change of FlagSQL would
// still lead to the former side.
MoneyStorage& moneyStorage() {
  static FileMoneyStorage fileOne;
  static SqlMoneyStorage sqlOne;
  if (globals().FlagSQL) return sqlOne;
  return fileOne;
}

}  // namespace lmw::money
