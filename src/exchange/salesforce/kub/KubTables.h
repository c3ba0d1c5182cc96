#pragma once
// The tables of a КУБ package: "^"-separated text files in the outbox, one
// per table, written by the writers below over the window's working state
// in the order of WriteAll; the goods lists and code lookups they consult,
// the territory of a client, the outside order numbers already taken, the
// package number, the month-start stock snapshots and the row hash. The
// store is read through the sales-force storage seam; the caller holds the
// store lock in file mode.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/salesforce/kub/KubCodeSet.h"
#include "exchange/salesforce/kub/KubState.h"
#include "exchange/salesforce/shared/WriteBuffer.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::sfa {

class WritePipe;
template <class Buffer>
class WriteBuffers;

// One ".tbl" file: created anew (or opened for appending), Windows-1251,
// lines ended by CR LF; an I/O error raises and the file is closed by the
// destructor.
class TblWriter {
 public:
  TblWriter(const QString& path, bool append = false);
  ~TblWriter();
  TblWriter(const TblWriter&) = delete;
  TblWriter& operator=(const TblWriter&) = delete;
  void line(const QString& text);
  // A line already in the file's bytes, without its CR LF.
  void line(std::string_view bytes);
  // Lines already in the file's bytes, with their CR LF.
  void bytes(const char* b, qsizetype n);
  void close();

 private:
  void flush();
  qsizetype put(const QString& text);  // where its bytes begin in the buffer
  static constexpr qsizetype kFlushAt = 1 << 16;
  QFile f_;
  QByteArray buf_;
};

// A value of a row: "^", CR and LF become blanks (they would shift every
// later column for the peer), then the "^" that follows every value.
QString TblValue(const QString& v);
// Values joined, each followed by "^".
QString TblRow(const QStringList& values);
// The value cleaned as TblValue cleans it, added at the end of out; with
// end, the "^" after it.
void TblAppend(QString& out, QStringView v, bool end = true);
// Numbers with a point and D decimals, no grouping.
QString TblNum(double x, int d);
// "yyyymmdd".
QString TblDate(TDateTime d);

// The MD5 of the text with every character outside ASCII turned "?", as
// 32 upper-case hexadecimal digits.
QString HashMD5(const QString& text);
// "ddmmyy", as a document's code has it.
QString TblShortDate(TDateTime d);
// "yy", the day of the year "%3.3d", the second of the day "%5.5d" of the
// moment Now.
QString MakePakNum(const QDateTime& now);

// A document line as the document and motion tables read it; the name only
// of a goods item without a reference row when the line was read.
struct KubLine {
  int32_t code = 0;
  int s = 0;
  double kol = 0, czg = 0, cz = 0, cap = 0, pnds = 0;
  QString name;
};

// A sales invoice's head as the document and motion tables read it: the
// outside order number only when the note holds one ("RU…"), trimmed.
struct KubHead {
  int32_t n = 0, kod = 0;
  bool f1 = false;
  TDateTime day = 0;
  QString outside;
};

class KubTables {
 public:
  explicit KubTables(KubState& s);
  ~KubTables();
  KubTables(const KubTables&) = delete;
  KubTables& operator=(const KubTables&) = delete;

  // ---- The shared routines ----
  void LoadGoodsLists();
  void FreeGoodsLists();
  QString GetGoodsCodeR(int32_t code) const;
  double GetGoodsWeight(int32_t code) const;
  QString GetGoodsName(int32_t code) const;
  QString GetTOName(int32_t code) const;
  QString GetClientCodeF(int32_t kod) const;
  void LoadOrderList();
  // OstDatB, OstDatE and the snapshot pairs of their months.
  void BuildMonthRests();

  // ---- The tables ----
  void WriteSystemInfo();
  void WriteConfirmationInfo();
  void WriteConfirmationData();
  void WriteNotAcceptedInfo();
  void WriteCustomersShops();
  void WriteTerritoryCustomersShops();
  void WriteAgreementsCustomersShops();
  void WriteContractors();
  void WriteAgreementsOfContractors();
  void WritePriceTypes();
  void WriteStorages();
  void WriteObjectsReferences();

  enum class DocKind { Order, Selling, Return };
  // An empty line creates the heads file with its header line; any other
  // line is appended to it.
  void WriteOrderHead(const QString& line) { WriteHead(DocKind::Order, line); }
  void WriteSellingHead(const QString& line) { WriteHead(DocKind::Selling, line); }
  void WriteReturnHead(const QString& line) { WriteHead(DocKind::Return, line); }
  void WriteOrders() { WriteDocs(DocKind::Order); }
  void WriteSellings() { WriteDocs(DocKind::Selling); }
  void WriteReturns() { WriteDocs(DocKind::Return); }
  void WriteHead(DocKind k, const QString& line);
  void WriteDocs(DocKind k);

  void WriteGoodsMotion();
  void WriteRestsHeads();
  void WriteRestsRows();
  void WriteDebetHeads();
  void WriteDebetRows();

  // The goods lists, the month rests and every table in the package's
  // order; the progress goes from 0 to 100 over the stages.
  void WriteAll();
  static int StageCount();

  // The tables' file names.
  static QStringList TableNames();

 private:
  QString path(const QString& table) const;
  void addRef(const QString& code, const QString& kind);
  // The goods row of a code not met yet; the name as the card holds it, or
  // its bytes with blanks and underscores trimmed off its end, and the
  // manufacturer's code's bytes.
  void addGoodsRef(int32_t code, const QString& name);
  void addGoodsRef(int32_t code, std::string_view trimmedName, std::string_view makerCode);
  // The card's manufacturer's code (its name8 up to "==") as its bytes.
  std::string_view codeRBytes(int32_t code) const;
  bool clientExported(int32_t kod, const QString& name) const;
  void eachClient(const std::function<void(int32_t, const QString&, const QString&, const QString&)>& fn);
  // A document table's two files and the pipe whose jobs open, write and
  // close them.
  struct DocFiles;
  struct InvoiceBlock;
  void docOf(DocKind k, InvoiceBlock& b, size_t head, DocFiles& files);
  // The period's sales invoices with their lines, read from the store once
  // a package (three document tables and the motion walk them): fn(block,
  // head) for each in the stores' order.
  void eachInvoice(const std::function<void(InvoiceBlock&, size_t)>& fn);
  // The lines as the tables read them; the name kept of those whose goods
  // are not among the seen ones.
  static void linesOf(std::span<const Prihod_2> lines, std::vector<KubLine>& out, const KubCodeSet& seen);
  struct InvoiceCache;
  std::unique_ptr<InvoiceCache> invoices_;
  void loadInvoices();
  void dropInvoices();
  // Whether the client is in the list of those left out (StNotKl).
  bool excluded(int32_t kod);
  QString excludedText_;
  bool excludedRead_ = false;
  std::vector<int32_t> excludedCodes_;  // sorted
  void restRow(TblWriter& f, const QString& doc, int32_t code, const QString& name, double kol);
  void monthRests(TblWriter& f, TDateTime d);
  // Goods codes whose reference row was made.
  KubCodeSet goodsSeen_;
  KubState& S;
  // The goods weights by code: below kWeightSpan in a vector, the others
  // (and codes outside the goods lists, once asked) in a hash.
  static constexpr int32_t kWeightSpan = 1 << 20;
  std::vector<double> weightAt_;
  mutable QHash<int32_t, double> weight_;
  // The cards of the goods list by code below kWeightSpan, from
  // LoadGoodsLists to FreeGoodsLists (the list does not change between
  // them); other codes, or before, a search of the list.
  std::vector<const Baz*> cardAt_;
  bool cardsKnown_ = false;
  const Baz* cardOf(int32_t code) const;
  mutable std::unordered_map<int32_t, QString> territory_;
  // The documents' rows as the file's bytes, written in place: the first
  // rowsUsed_ bytes hold them, the rest is room (made once, left unset
  // after). The row prefix of a document (its room kept from document to
  // document).
  WriteBuffer docRows_;
  std::string docPrefix_;
  size_t rowsUsed_ = 0, headsUsed_ = 0;
  // The buffers the tables' pipes pass round.
  std::unique_ptr<WriteBuffers<WriteBuffer>> buffers_;
  // Room for n more bytes of rows; where they go.
  char* rowsRoom(size_t n);
  // Rows handed to the pipe a chunk at a time (larger than the writer's
  // own buffer, which then writes them as they stand): few hand-overs, and
  // small enough to stay in the heap's reused memory.
  static constexpr size_t kRowsChunk = size_t(1) << 18;
  // Heads with their hashes on their way to the file: the pipe's jobs
  // alone touch it while a table is written.
  std::string headsOut_;
  // A client's territory value in 1251 with its "^".
  std::unordered_map<int32_t, std::string> territoryBytes_;
  // Documents waiting for their hash: their rows lie in docRows_, their
  // heads in the first headsUsed_ bytes of pendingHeads_. A batch goes to
  // the pipe whole; its hashes are worked eight side by side, by its job in
  // hashScratch_ (the pipe's alone), or, while the pipe has jobs waiting,
  // by the maker in makerScratch_ before it hands the batch over.
  // Every row of a document begins with the same prefixLen bytes.
  struct PendingHead {
    size_t rowsAt, rowsLen, headAt, headLen, prefixLen;
  };
  using Digest = std::array<unsigned char, 16>;
  WriteBuffer hashScratch_, makerScratch_;
  static constexpr size_t kHeadBatch = 8, kHeadsPosted = 256;
  std::vector<PendingHead> pending_;
  WriteBuffer pendingHeads_;
  // Batches the maker hashed itself in this table (the pipe was behind).
  size_t hashedByMaker_ = 0;
  // The batch's rows and heads handed over.
  void flushHeads(DocFiles& files);
  // The batch's hashes, worked in scratch.
  static void hashBatch(WriteBuffer& scratch, const WriteBuffer& rows, const WriteBuffer& heads,
                        const std::vector<PendingHead>& batch, Digest* digests);
  // Each head with its hash into headsOut_ (on the pipe).
  void putHeads(DocFiles& files, const WriteBuffer& heads, const std::vector<PendingHead>& batch, const Digest* digests);
  void sendRows(WritePipe& pipe, std::optional<TblWriter>& f, bool last);
};

}  // namespace lmw::sfa
