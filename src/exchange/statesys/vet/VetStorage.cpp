// The veterinary cache of the state-system seam: the SQL side through the
// data module, the file side through the local SQLite file and, for new
// documents, the record files of the store under its read lock.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <stdexcept>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "db/DataModSQLite.h"
#include "db/MercuryDocItemColumns.h"
#include "db/dm/Trade.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "model/exchange/RecMercuryOst.h"
#include "store/Documents.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/lock/FlatStoreLock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"

namespace lmw::exchange {

namespace {

using File = StateSysStorageSide<StoreSide::File>;
using Sql = StateSysStorageSide<StoreSide::Sql>;

TDateTime liteDate(const lite::Table& t, const char* col) {
  return TDataModSQLite::ParseLocalDate(t.asText(QString::fromLatin1(col)));
}
int32_t liteInt(const lite::Table& t, const char* col) {
  return static_cast<int32_t>(t.asInt64(QString::fromLatin1(col)));
}
QString liteText(const lite::Table& t, const char* col) { return t.asText(QString::fromLatin1(col)); }

// The entry's columns found once for a whole cache's rows.
class LiteOst {
 public:
  explicit LiteOst(const lite::Statement& t) {
    static const char* const kNames[] = {"TOV_GUID",      "TOV_NAME",       "TOV_MERA_GUID", "TOV_MERA_NAME",
                                         "TOV_PROD_DAT",  "TOV_EXP_DAT",    "TOV_KF",        "TOV_OST",
                                         "LOCAL_CODE",    "LOCAL_NAME",     "LOCAL_DAT_R",   "INFO_TST",
                                         "INFO_CE",       "INFO_MARK",      "INFO_PACK",     "INFO_GUID",
                                         "SUBPRODUCT_GUID", "FLAG_STOP",    "TOV_NAME_ORIGIN", "PRODUCER_GUID",
                                         "PNAME",         "PRODUCER_NAME",  "LOCAL_PRIM"};
    static_assert(std::size(kNames) == kCount);
    for (int k = 0; k < kCount; ++k) {
      c_[k] = t.column(QString::fromLatin1(kNames[k]));
      if (c_[k] < 0) throw lite::Error(QStringLiteral("Field \"%1\" not found.").arg(QLatin1StringView(kNames[k])));
    }
  }
  TRecMercuryOst operator()(const lite::Statement& t) const {
    TRecMercuryOst r = TRecMercuryOst::Create01();
    r.TovGUID = text(t, 0);
    r.TovName = text(t, 1);
    r.TovMeraGUID = text(t, 2);
    r.TovMeraName = text(t, 3);
    r.TovProdDat = date(t, 4);
    r.TovExpDat = date(t, 5);
    r.TovKf = t.asDouble(c_[6]);
    r.Kol = t.asDouble(c_[7]);
    r.LocalCode = static_cast<int32_t>(t.asInt64(c_[8]));
    r.LocalName = text(t, 9);
    r.LocalDatR = date(t, 10);
    r.InfoTST = static_cast<int32_t>(t.asInt64(c_[11]));
    r.InfoCE = static_cast<int32_t>(t.asInt64(c_[12]));
    r.InfoMark = text(t, 13);
    r.InfoPack = text(t, 14);
    r.InfoGUID = text(t, 15);
    r.SubProductGUID = text(t, 16);
    r.FlagStop = static_cast<int32_t>(t.asInt64(c_[17]));
    r.TovNameOrigin = text(t, 18);
    r.ProducerGUID = text(t, 19);
    r.ProducerName = text(t, 20);
    if (r.ProducerName.isEmpty()) r.ProducerName = text(t, 21);
    r.LocalPrim = text(t, 22);
    return r;
  }

 private:
  static constexpr int kCount = 23;
  // A column's text as the row before had it: units, producers and dates
  // repeat down a cache, and a repeat shares the text decoded before.
  struct Last {
    std::string raw;
    QString text;
    TDateTime date = 0;
    bool set = false, dated = false;
  };
  mutable Last last_[kCount];
  // Whether the column holds the text the row before held; keeps it if not.
  bool same(const lite::Statement& t, int k, QByteArrayView& b) const {
    if (!t.textBytes(c_[k], b)) return false;
    Last& l = last_[k];
    if (l.set && std::string_view(l.raw) == std::string_view(b.data(), size_t(b.size()))) return true;
    l.raw.assign(b.data(), size_t(b.size()));
    l.text = QString::fromUtf8(b);
    l.set = true;
    l.dated = false;
    return true;
  }
  QString text(const lite::Statement& t, int k) const {
    QByteArrayView b;
    if (!same(t, k, b)) return t.asText(c_[k]);
    return last_[k].text;
  }
  TDateTime date(const lite::Statement& t, int k) const {
    QByteArrayView b;
    if (!same(t, k, b)) return TDataModSQLite::ParseLocalDate(t.asText(c_[k]));
    Last& l = last_[k];
    if (!l.dated) l.date = TDataModSQLite::ParseLocalDate(l.text), l.dated = true;
    return l.date;
  }
  int c_[kCount];
};

TRecMercuryDoc liteDoc(const lite::Table& t) {
  TRecMercuryDoc d = TRecMercuryDoc::Create01();
  d.DocDat = liteDate(t, "DOC_DAT");
  d.DocNom = liteInt(t, "DOC_NOM");
  d.LocalKlCode = liteInt(t, "LOCAL_KL_CODE");
  d.LocalOrgCode = liteInt(t, "LOCAL_ORG_CODE");
  d.LocalShCode = liteInt(t, "LOCAL_SH_CODE");
  d.KlGUID = liteText(t, "KL_GUID");
  d.OwnerGUID = liteText(t, "OWNER_GUID");
  d.ReqID = liteText(t, "REQ_ID");
  d.ReqStatus = liteText(t, "REQ_STATUS");
  d.ReqRegionID = liteText(t, "REQ_REGION_ID");
  return d;
}

TRecMercuryDocItem liteItem(const lite::Table& t) {
  TRecMercuryDocItem i = TRecMercuryDocItem::Create01();
  ForEachDocItemColumn(i, [&](const char* name, LocalKind kind, auto& v) {
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, QString>)
      v = liteText(t, name);
    else if constexpr (std::is_same_v<T, int32_t>)
      v = liteInt(t, name);
    else
      v = kind == LocalKind::Date ? liteDate(t, name) : t.asDouble(QString::fromLatin1(name));
  });
  return i;
}

template <class T, class F>
std::vector<T> liteRows(TDataModSQLite::Table t, F conv) {
  std::vector<T> out;
  if (!t) return out;
  for (; !t->eof(); t->next()) out.push_back(conv(*t));
  return out;
}

template <class T, class F>
std::vector<T> sqlRows(fb::Query* q, F conv) {
  std::vector<T> out;
  if (!q) return out;
  for (q->open(); !q->eof(); q->next()) out.push_back(conv(*q));
  q->close();
  return out;
}

bool typeMatches(int32_t docType, int prov) { return docType < 0 || prov == docType; }

// The invoice's lines (records bp+1..ep) where they lie; lines outside the
// file raise as ReadDocumentLines has them raise.
std::span<const Prihod_2> linesOf(RecordSpan<Prihod_2>& t, const Naklad_1& h) {
  const int32_t bp = h.bp(), ep = h.ep();
  if (ep <= bp) return {};
  if (bp < 0 || ep >= t.count()) {
    TypedFile<Prihod_2> f(fileTable().nt_a.path);
    f.open();
    checkLineBlock(f, h.n(), bp, ep);
  }
  return {reinterpret_cast<const Prihod_2*>(t.view(int64_t(bp) + 1, int64_t(ep) - bp)), size_t(ep - bp)};
}

// The headers a part of the build's pass takes at least, and its most parts.
constexpr qint64 kPassPartHeads = 4096;
constexpr qint64 kMostPassParts = 4;
// The bytes of headers a part reads at a time.
constexpr qint64 kPassPartBytes = 64 * 1024;

}  // namespace

// ---- links of counterparties ----
template <>
TRecMercuryKl File::mercuryKl(int32_t code) {
  return DataModSQLite().SelectMercuryKl(code);
}
template <>
TRecMercuryKl Sql::mercuryKl(int32_t code) {
  return DataModTrade().SelectMercuryKl(code);
}
template <>
void File::saveMercuryKl(const TRecMercuryKl& r) {
  DataModSQLite().UpdateMercuryKl(r);
}
template <>
void Sql::saveMercuryKl(const TRecMercuryKl& r) {
  DataModTrade().UpdateMercuryKl(r);
}
template <>
void File::saveMercuryOrg(const TRecMercuryKl& r) {
  DataModSQLite().UpdateMercuryOrg(r);
}
template <>
void Sql::saveMercuryOrg(const TRecMercuryKl& r) {
  DataModTrade().UpdateMercuryOrg(r);
}

// ---- units and producers ----
template <>
void File::storeMercuryMera(const QString& guid, const QString& name) {
  DataModSQLite().UpdateMercuryMera(guid, name);
}
template <>
void Sql::storeMercuryMera(const QString& guid, const QString& name) {
  DataModTrade().UpdateMercuryMera(guid, name);
}
template <>
bool File::storeMercuryEnt(const QString& guid, const QString& name) {
  DataModSQLite().UpdateMercuryEnt(guid, name);
  return true;
}
template <>
bool Sql::storeMercuryEnt(const QString&, const QString&) {
  return false;
}

// ---- stock entries ----
template <>
void File::storeMercuryTov(TRecMercuryOst& r, const QString& owner, const QString& site) {
  DataModSQLite().UpdateMercuryTov(r, owner, site);
}
template <>
void Sql::storeMercuryTov(TRecMercuryOst& r, const QString& owner, const QString& site) {
  DataModTrade().UpdateMercuryTov(r, owner, site);
}
template <>
void File::storeMercuryTovLocal(TRecMercuryOst& r, const QString& owner, const QString& site) {
  DataModSQLite().UpdateMercuryTovLocal(r, owner, site);
}
template <>
void Sql::storeMercuryTovLocal(TRecMercuryOst& r, const QString& owner, const QString& site) {
  DataModTrade().UpdateMercuryTovLocal(r, owner, site);
}
template <>
void File::deleteMercuryTov(const TRecMercuryOst& r, const QString& owner, const QString& site) {
  DataModSQLite().DeleteMercuryTovLocal(r, owner, site);
}
template <>
void Sql::deleteMercuryTov(const TRecMercuryOst& r, const QString& owner, const QString& site) {
  DataModTrade().DeleteMercuryTovLocal(r, owner, site);
}
namespace {
// The cache's entries in its order; none when the cache cannot be read
// whole, as a failed select gives.
std::vector<TRecMercuryOst> readCacheEntries(const QString& owner, const QString& site) {
  std::vector<TRecMercuryOst> out;
  std::optional<LiteOst> cols;
  const auto take = [&](const lite::Statement& row) {
    if (!cols) cols.emplace(row);
    out.push_back((*cols)(row));
  };
  if (!DataModSQLite().ReadMercuryTov(owner, site, take)) out.clear();
  return out;
}

// A text kept in a build's buffer of bytes.
struct Slice {
  uint32_t at = 0, len = 0;
  std::string_view in(const std::string& bytes) const { return std::string_view(bytes).substr(at, len); }
};

// The entries of the goods codes a build's lines ask for (ReadMercuryTov's
// read by codes, its columns in their order), as the build takes them:
// their figures, and the texts a document line copies in their stored
// form in one buffer, no text made for them; a text the entry before had
// in its column shares its bytes.
class LineEntries {
 public:
  // The texts of an entry, in the order of the read's columns.
  enum Text { kGuid, kName, kMera, kMark, kPack, kInfo, kSub, kTexts };

  void add(const lite::Statement& t) {
    static constexpr int kTextCol[kTexts] = {0, 1, 2, 10, 11, 12, 13};
    vet::TCacheEntry& e = entries.emplace_back();
    e.row = uint32_t(texts.size());
    std::array<Slice, kTexts>& mine = texts.emplace_back();
    for (int k = 0; k < kTexts; ++k) mine[size_t(k)] = text(t, kTextCol[k], last_[k]);
    e.TovProdDat = date(t, 3, lastDate_[0]);
    e.TovExpDat = date(t, 4, lastDate_[1]);
    e.TovKf = t.asDouble(5);
    e.Kol = t.asDouble(6);
    e.LocalCode = static_cast<int32_t>(t.asInt64(7));
    e.InfoTST = static_cast<int32_t>(t.asInt64(8));
    e.InfoCE = static_cast<int32_t>(t.asInt64(9));
    e.FlagStop = static_cast<int32_t>(t.asInt64(14));
  }
  std::string_view text(const vet::TCacheEntry& e, Text k) const { return texts[e.row][size_t(k)].in(bytes); }
  void reserve(size_t n) {
    entries.reserve(n);
    texts.reserve(n);
  }

  std::vector<vet::TCacheEntry> entries;

 private:
  // A column's last text met, as read and as stored (the stored form
  // depends on the bytes read alone).
  struct Last {
    std::string raw;
    Slice kept;
    bool set = false;
  };
  // The column's text as the table reads it (a number as its digits, NULL
  // as empty), stored as a line stores it.
  Slice text(const lite::Statement& t, int col, Last& last) {
    QByteArrayView b;
    if (!t.textBytes(col, b)) {
      // Not a text in the file: its text stored as a text is, decoded once.
      const QByteArray u = TDataModSQLite::QuoteLocalText(t.asText(col)).toUtf8();
      const size_t at = bytes.size();
      bytes.append(u.constData(), size_t(u.size()));
      return {uint32_t(at), uint32_t(u.size())};
    }
    const std::string_view raw(b.data(), size_t(b.size()));
    if (last.set && last.raw == raw) return last.kept;
    last.raw.assign(raw);
    last.set = true;
    return last.kept = stored(raw);
  }
  Slice stored(std::string_view utf8) {
    const size_t at = bytes.size();
    TDataModSQLite::QuoteLocalUtf8(utf8, bytes);
    return {uint32_t(at), uint32_t(bytes.size() - at)};
  }
  // A date column's last text met and its date: dates repeat down a cache.
  struct LastDate {
    std::string raw;
    TDateTime date = 0;
    bool set = false;
  };
  static TDateTime date(const lite::Statement& t, int col, LastDate& last) {
    QByteArrayView b;
    if (!t.textBytes(col, b)) return TDataModSQLite::ParseLocalDate(t.asText(col));
    const std::string_view raw(b.data(), size_t(b.size()));
    if (last.set && last.raw == raw) return last.date;
    last.raw.assign(raw);
    last.set = true;
    return last.date = TDataModSQLite::ParseLocalDate(raw);
  }

  std::vector<std::array<Slice, kTexts>> texts;  // by entry's row
  std::string bytes;
  Last last_[kTexts];
  LastDate lastDate_[2];
};
}  // namespace

template <>
std::vector<TRecMercuryOst> File::mercuryTov(const QString& owner, const QString& site) {
  return readCacheEntries(owner, site);
}
template <>
std::vector<TRecMercuryOst> Sql::mercuryTov(const QString& owner, const QString& site) {
  return sqlRows<TRecMercuryOst>(DataModTrade().SelectMercuryTov(owner, site), TDmTrade::FieldsToMercuryOst);
}

// ---- documents ----
// The database: one row per invoice line and linked entry, by invoice
// number, with the count of documents the invoice has.
template <>
int Sql::buildMercuryDocs(const vet::TDocBuildQuery& q) {
  fb::Query* x = DataModTrade().SelectDocForMercury(q.begin, q.end, q.owner, q.site, q.org, q.account, q.byDelivery);
  if (!x) return 0;
  struct Row {
    TRecMercuryDoc doc;
    TRecMercuryDocItem item;
  };
  std::vector<Row> rows;
  for (x->open(); !x->eof(); x->next()) {
    if (x->asInt(QStringLiteral("DOC_COUNT")) > 0 || !typeMatches(q.docType, x->asInt(QStringLiteral("NZ_PROV"))))
      continue;
    Row r;
    r.doc.DocDat = x->asDateTime(QStringLiteral("NZ_DAT"));
    r.doc.DocNom = x->asInt(QStringLiteral("NZ_N"));
    r.doc.LocalKlCode = x->asInt(QStringLiteral("NZ_KOD"));
    r.doc.LocalOrgCode = q.org;
    r.doc.LocalShCode = q.account;
    r.doc.KlGUID = x->asText(QStringLiteral("ITEMS_GUID"));
    r.doc.OwnerGUID = x->asText(QStringLiteral("OWNER_GUID"));
    // The entry's columns the query joins in.
    TRecMercuryOst e = TRecMercuryOst::Create01();
    e.TovKf = x->asDouble(QStringLiteral("TOV_KF"));
    e.TovProdDat = x->asDateTime(QStringLiteral("TOV_PROD_DAT"));
    e.TovExpDat = x->asDateTime(QStringLiteral("TOV_EXP_DAT"));
    e.TovGUID = x->asText(QStringLiteral("TOV_GUID"));
    e.TovName = x->asText(QStringLiteral("TOV_NAME"));
    e.TovMeraGUID = x->asText(QStringLiteral("TOV_MERA_GUID"));
    e.InfoGUID = x->asText(QStringLiteral("INFO_GUID"));
    e.InfoTST = x->asInt(QStringLiteral("INFO_TST"));
    e.InfoCE = x->asInt(QStringLiteral("INFO_CE"));
    e.InfoMark = x->asText(QStringLiteral("INFO_MARK"));
    e.InfoPack = x->asText(QStringLiteral("INFO_PACK"));
    r.item = vet::DocItemOf(r.doc.DocNom, static_cast<int32_t>(std::trunc(x->asDouble(QStringLiteral("NN")))),
                            x->asText(QStringLiteral("NAME")), x->asText(QStringLiteral("NAME6")),
                            x->asDouble(QStringLiteral("KOL")), e);
    rows.push_back(std::move(r));
  }
  x->close();
  // The lines are kept by (invoice, goods code): an invoice line met by
  // several entries keeps the entry of its last row, and two lines of one
  // goods share that one line. Each invoice line meets each entry once, so
  // the rows of that last entry hold every line of the goods once: their
  // quantities summed lose none of them.
  int made = 0;
  for (size_t b = 0, e = 0; b < rows.size(); b = e) {
    const int32_t nom = rows[b].doc.DocNom;
    while (e < rows.size() && rows[e].doc.DocNom == nom) ++e;
    DataModTrade().UpdateMercuryDocLocal(rows[b].doc);
    ++made;
    for (size_t i = b; i < e; ++i) {
      const int32_t code = rows[i].item.LocalCode;
      const auto ofCode = [code](const Row& r) { return r.item.LocalCode == code; };
      if (std::any_of(rows.begin() + b, rows.begin() + i, ofCode)) continue;  // stored at its first row
      size_t last = i;
      for (size_t j = i + 1; j < e; ++j)
        if (ofCode(rows[j])) last = j;
      TRecMercuryDocItem item = rows[last].item;
      item.Kol = 0;
      for (size_t j = i; j < e; ++j)
        if (ofCode(rows[j]) && rows[j].item.TovGUID == item.TovGUID) item.Kol += rows[j].item.Kol;
      DataModTrade().UpdateMercuryDocItemLocal(item);
    }
  }
  return made;
}

// The record files under the read lock: each taken invoice's lines find
// their entries by the candidate rule while the working balances last.
template <>
int File::buildMercuryDocs(const vet::TDocBuildQuery& q) {
  TDataModSQLite& lite = DataModSQLite();
  // The linked buyers by code (of a code met twice, the later row).
  struct Buyer {
    int32_t code;
    QString items, owner;
  };
  std::vector<Buyer> buyers;
  const int failedBefore = lite.errorCount();
  const bool linksRead = lite.ReadMercuryKl([&](const lite::Statement& t) {
    buyers.push_back({static_cast<int32_t>(t.asInt64(0)), t.asText(1), t.asText(2)});
  });
  // Links the open cache could not read stop the build: with none (or some)
  // of its buyers linked it would make no document and say nothing.
  if (!linksRead && lite.errorCount() != failedBefore)
    throw std::runtime_error(
        (QStringLiteral("Связи контрагентов ветеринарного кэша не прочитаны: ") + lite.lastError()).toStdString());
  std::stable_sort(buyers.begin(), buyers.end(), [](const Buyer& a, const Buyer& b) { return a.code < b.code; });
  buyers.erase(buyers.begin(), std::unique(buyers.rbegin(), buyers.rend(), [](const Buyer& a, const Buyer& b) {
                                 return a.code == b.code;
                               }).base());
  const auto buyerOf = [&buyers](int32_t code) -> const Buyer* {
    const auto it = std::lower_bound(buyers.begin(), buyers.end(), code,
                                     [](const Buyer& b, int32_t c) { return b.code < c; });
    return it != buyers.end() && it->code == code ? &*it : nullptr;
  };
  FlatStoreLocker lock(FlatLockRead);
  const qint64 n = RecordSpan<Naklad_1>(fileTable().nz_a.path, SpanMode::Read).count();
  const auto taken = [&](const Naklad_1& h, TDateTime& d) {
    if (h.n() <= 0 || !h.f1() || !h.f2()) return false;
    if (h.h() != q.account || h.org_code() != q.org || !typeMatches(q.docType, h.prov())) return false;
    d = EncodeDateSafe(h.d(), h.m(), h.g());
    return d >= datePart(q.begin) && d < datePart(q.end) && buyerOf(h.kod()) != nullptr;
  };
  // One pass over the period's invoices and their lines: the goods codes
  // they may ask for (only their entries are taken from the cache, whose
  // other entries no line could pick), and what the build takes of each
  // line with a quantity, its texts as their stored bytes, so that no line
  // is read twice.
  struct TakenLine {
    int32_t code;
    uint8_t nameLen, barLen;
    uint32_t text;  // the name's bytes at text, then the barcode's
    TDateTime expiry;
    double kol;
  };
  struct TakenInvoice {
    Naklad_1 h;
    TDateTime d;
    size_t first, end;  // its lines
    std::exception_ptr broken;  // why its lines could not be read
  };
  std::vector<int32_t> codes;
  std::vector<TakenInvoice> invs;
  std::vector<TakenLine> lines;
  std::string texts;
  // The headers first, in parts at once, each part's taken ones kept in
  // file order: the pass over them waits on the copies out of the page
  // cache, side by side so. Each part reads a few pages of headers at a
  // time into its own room of one block made here (a thread's first run
  // would take a fault for each page of a larger window of its own). A
  // part's error is raised once all are over, the first part's first.
  const int parts = sys::partsOnCores(std::min(n / kPassPartHeads, kMostPassParts));
  constexpr qint64 kPartHeads = kPassPartBytes / Naklad_1::kSize;
  struct alignas(64) Part {
    std::vector<TakenInvoice> invs;
  };
  std::vector<Part> found(static_cast<size_t>(parts));
  std::unique_ptr<unsigned char[]> room(new unsigned char[size_t(parts * kPartHeads * Naklad_1::kSize)]);
  sys::InParts(parts, [&](int p) {
    const qint64 from = n * p / parts, to = n * (p + 1) / parts;
    unsigned char* mine = room.get() + size_t(p) * size_t(kPartHeads * Naklad_1::kSize);
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    z.open();
    std::vector<TakenInvoice>& out = found[size_t(p)].invs;
    for (qint64 i = from; i < to; i += kPartHeads) {
      const qint64 cnt = std::min(kPartHeads, to - i);
      z.file().readDirect(i, cnt, mine);
      for (qint64 k = 0; k < cnt; ++k) {
        const Naklad_1& h = *reinterpret_cast<const Naklad_1*>(mine + k * Naklad_1::kSize);
        TDateTime d = 0;
        if (taken(h, d)) out.push_back(TakenInvoice{h, d, 0, 0, nullptr});
      }
    }
  });
  // Then the taken invoices' lines here, through the lines file's read
  // window, the period's lines looked at where the window holds them, none
  // copied again. Not through the kept mappings: a build's pass touches
  // each page once, and the first pass of a process would take a fault a
  // page.
  RecordSpan<Prihod_2> t(fileTable().nt_a.path, SpanMode::Read);
  for (Part& part : found)
    for (TakenInvoice& one : part.invs) {
      TakenInvoice& inv = invs.emplace_back(std::move(one));
      const Naklad_1& h = inv.h;
      inv.first = lines.size();
      const size_t textsAt = texts.size();
      try {
        for (const Prihod_2& l : linesOf(t, h)) {
          const double kol = l.kol();
          if (kol <= 0) continue;
          const int32_t code = static_cast<int32_t>(std::trunc(l.nn()));
          codes.push_back(code);
          const std::string_view name = l.nameView(), bar = l.name6View();
          lines.push_back({code, uint8_t(name.size()), uint8_t(bar.size()), uint32_t(texts.size()),
                           PackDateToDate(l.dt_r()), kol});
          texts.append(name).append(bar);
        }
      } catch (const std::exception&) {
        // A broken invoice fails the build below, where its lines are taken,
        // unless it already has a document.
        inv.broken = std::current_exception();
        lines.resize(inv.first);
        texts.resize(textsAt);
      }
      inv.end = lines.size();
    }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  LineEntries read;
  read.reserve(codes.size());  // an entry a code, mostly
  // A cache that cannot be read whole gives none, as a failed select does.
  if (!lite.ReadMercuryTov(q.owner, q.site, codes, [&read](const lite::Statement& t) { read.add(t); }))
    read.entries.clear();
  std::vector<vet::TCacheEntry> cand = vet::Candidates(std::move(read.entries), q.today, q.dayCount);
  // Each goods code's candidates, by the code's place in codes (every
  // line's code is there): they come ordered by code, so one walk finds
  // each code's run.
  std::vector<std::pair<uint32_t, uint32_t>> runs(codes.size());
  for (size_t k = 0, c = 0; k < codes.size(); ++k) {
    while (c < cand.size() && cand[c].LocalCode < codes[k]) ++c;
    const size_t from = c;
    while (c < cand.size() && cand[c].LocalCode == codes[k]) ++c;
    runs[k] = {uint32_t(from), uint32_t(c)};
  }
  const auto placeOf = [&codes](int32_t code) {
    return size_t(std::lower_bound(codes.begin(), codes.end(), code) - codes.begin());
  };
  // The invoices' numbers, and those two of them share: an invoice whose
  // number a document of the build may have taken before it.
  std::vector<int32_t> noms, repeated;
  for (const TakenInvoice& inv : invs) noms.push_back(inv.h.n());
  std::sort(noms.begin(), noms.end());
  for (size_t k = 1; k < noms.size(); ++k)
    if (noms[k] == noms[k - 1] && (repeated.empty() || repeated.back() != noms[k])) repeated.push_back(noms[k]);
  noms.erase(std::unique(noms.begin(), noms.end()), noms.end());
  // The documents' lines, document after document, with the entry each
  // takes and the texts of the invoice line that made it, and their
  // headers: written together when every invoice is done.
  struct Picked {
    vet::TCacheEntry* e;
    int32_t nom, code;
    double kol;
    Slice name, bar;  // in lineTexts
  };
  std::vector<Picked> picked;
  std::vector<TRecMercuryDoc> docs;
  // The invoice lines' texts as a document line stores them; each goods
  // code keeps the last ones made, which its next line mostly repeats.
  std::string lineTexts;
  struct Made {
    std::string_view name, bar;  // as read, in texts
    Slice storedName, storedBar;
    bool set = false;
  };
  std::vector<Made> madeOf(codes.size());
  const auto storeText = [&lineTexts](const QString& s) {
    const QByteArray u = TDataModSQLite::QuoteLocalText(s).toUtf8();
    const Slice out{uint32_t(lineTexts.size()), uint32_t(u.size())};
    lineTexts.append(u.constData(), size_t(u.size()));
    return out;
  };
  // One transaction for the whole build: each invoice's check and its
  // document's lines and header are written together, and the cache file
  // is locked and synced once, not once a line.
  const bool kept = lite.InBatch([&] {
    // Which numbers have a document, whatever its date or firm: asked once
    // for all (no other workstation writes within the batch); a number the
    // build met before may have its document from this build.
    const std::optional<std::vector<int32_t>> held = lite.MercuryDocsAmong(noms);
    std::vector<int32_t> madeRepeated;
    const auto hasDoc = [&](int32_t nom) {
      if (!held) return true;  // unreadable: none built on a guess
      if (std::binary_search(held->begin(), held->end(), nom)) return true;
      return std::binary_search(repeated.begin(), repeated.end(), nom) &&
             std::find(madeRepeated.begin(), madeRepeated.end(), nom) != madeRepeated.end();
    };
    for (const TakenInvoice& inv : invs) {
      const Naklad_1& h = inv.h;
      if (hasDoc(h.n())) continue;
      // A consignment has one line per stock entry: two invoice lines that
      // take the same entry become one line of both quantities, the first
      // line's texts kept, in the place of the first.
      const size_t first = picked.size();
      const auto take = [&](int32_t code, double kol, TDateTime expiry, std::string_view name, std::string_view bar) {
        const size_t place = placeOf(code);
        const auto [from, to] = runs[place];
        vet::TCacheEntry* e = vet::PickEntry(std::span(cand.data() + from, to - from), code, expiry, kol);
        if (!e) return;
        e->TempOst -= kol;
        // The candidates are one site's entries, each its own stock entry.
        for (size_t k = first; k < picked.size(); ++k)
          if (picked[k].e == e) {
            picked[k].kol += kol;
            return;
          }
        Made& m = madeOf[place];
        if (!m.set || m.name != name) {
          m.name = name;
          m.storedName = storeText(TrimStrMode(cp::fromCp1251(name.data(), qsizetype(name.size())), 5));
        }
        if (!m.set || m.bar != bar) {
          m.bar = bar;
          m.storedBar = storeText(
              TrimStrMode(cp::fromCp1251(bar.data(), qsizetype(bar.size())).remove(QLatin1Char('\\')), 5));
        }
        m.set = true;
        picked.push_back({e, h.n(), code, kol, m.storedName, m.storedBar});
      };
      if (inv.broken) std::rethrow_exception(inv.broken);
      for (size_t k = inv.first; k < inv.end; ++k) {
        const TakenLine& l = lines[k];
        take(l.code, l.kol, l.expiry, std::string_view(texts).substr(l.text, l.nameLen),
             std::string_view(texts).substr(l.text + l.nameLen, l.barLen));
      }
      if (picked.size() == first) continue;
      const Buyer& buyer = *buyerOf(h.kod());
      TRecMercuryDoc& doc = docs.emplace_back(TRecMercuryDoc::Create01());
      doc.DocDat = inv.d;
      doc.DocNom = h.n();
      doc.LocalKlCode = h.kod();
      doc.LocalOrgCode = q.org;
      doc.LocalShCode = q.account;
      doc.KlGUID = buyer.items;
      doc.OwnerGUID = buyer.owner;
      if (std::binary_search(repeated.begin(), repeated.end(), doc.DocNom)) madeRepeated.push_back(doc.DocNom);
    }
    // The lines as the cache stores them, their texts seen where the
    // buffers keep them (both whole now) until the lines are written.
    std::vector<TLocalDocItem> items(picked.size());
    for (size_t k = 0; k < picked.size(); ++k) {
      const Picked& t = picked[k];
      const vet::TCacheEntry& e = *t.e;
      TLocalDocItem& i = items[k];
      i.DocNom = t.nom;
      i.LocalCode = t.code;
      i.Kol = t.kol;
      i.LocalName = t.name.in(lineTexts);
      i.LocalBarCode = t.bar.in(lineTexts);
      i.TovGUID = read.text(e, LineEntries::kGuid);
      i.TovName = read.text(e, LineEntries::kName);
      i.TovMeraGUID = read.text(e, LineEntries::kMera);
      i.TovProdDat = e.TovProdDat;
      i.TovExpDat = e.TovExpDat;
      i.TovKf = e.TovKf;
      i.InfoTST = e.InfoTST;
      i.InfoCE = e.InfoCE;
      i.InfoMark = read.text(e, LineEntries::kMark);
      i.InfoPack = read.text(e, LineEntries::kPack);
      i.InfoGUID = read.text(e, LineEntries::kInfo);
      i.SubProductGUID = read.text(e, LineEntries::kSub);
    }
    const int failedBefore = lite.errorCount();
    lite.UpdateMercuryDocItemsStored(items);
    // Lines that could not be written stop the build, the batch rolled
    // back: a header of a document whose lines are missing counts as made,
    // and its invoice would never be built again.
    if (lite.errorCount() != failedBefore)
      throw std::runtime_error(
          (QStringLiteral("Строки ветеринарных документов не записаны: ") + lite.lastError()).toStdString());
    for (const TRecMercuryDoc& doc : docs) lite.UpdateMercuryDocLocal(doc);
  });
  return kept ? int(docs.size()) : 0;  // a batch not kept made none
}

template <>
std::vector<TRecMercuryDoc> File::mercuryDocs(TDateTime b, TDateTime e, int32_t org, int32_t sh, bool) {
  return liteRows<TRecMercuryDoc>(DataModSQLite().SelectMercuryDoc(b, e, org, sh), liteDoc);
}
template <>
std::vector<TRecMercuryDoc> Sql::mercuryDocs(TDateTime b, TDateTime e, int32_t org, int32_t sh, bool byDelivery) {
  TDmTrade& dm = DataModTrade();
  return sqlRows<TRecMercuryDoc>(byDelivery ? dm.SelectMercuryDocDD(b, e, org, sh) : dm.SelectMercuryDoc(b, e, org, sh),
                                 TDmTrade::FieldsToMercuryDoc);
}
template <>
std::vector<TRecMercuryDocItem> File::mercuryDocItems(int32_t docNom) {
  return liteRows<TRecMercuryDocItem>(DataModSQLite().SelectMercuryDocItem(docNom), liteItem);
}
template <>
std::vector<TRecMercuryDocItem> Sql::mercuryDocItems(int32_t docNom) {
  return sqlRows<TRecMercuryDocItem>(DataModTrade().SelectMercuryDocItem(docNom), TDmTrade::FieldsToMercuryDocItem);
}
template <>
void File::storeMercuryDocResult(const TRecMercuryDoc& d) {
  DataModSQLite().UpdateMercuryDocResult(d);
}
template <>
void Sql::storeMercuryDocResult(const TRecMercuryDoc& d) {
  DataModTrade().UpdateMercuryDocResult(d);
}
template <>
void File::storeMercuryDocItemResult(int32_t docNom, const TRecMercuryDocItem& i) {
  DataModSQLite().UpdateMercuryDocItemResult(docNom, i);
}
template <>
void Sql::storeMercuryDocItemResult(int32_t docNom, const TRecMercuryDocItem& i) {
  DataModTrade().UpdateMercuryDocItemResult(docNom, i);
}
template <>
void File::deleteMercuryDoc(int32_t docNom) {
  DataModSQLite().DeleteMercuryDoc(docNom);
}
template <>
void Sql::deleteMercuryDoc(int32_t docNom) {
  DataModTrade().DeleteMercuryDoc(docNom);
}
template <>
void File::deleteMercuryDocItem(const TRecMercuryDocItem& i) {
  DataModSQLite().DeleteMercuryDocItem(i);
}
template <>
void Sql::deleteMercuryDocItem(const TRecMercuryDocItem& i) {
  DataModTrade().DeleteMercuryDocItem(i);
}

// The tax-invoice number of the invoice header, looked up under the read
// lock; the database side sends the invoice number.
template <>
QString File::waybillNumber(int32_t docNom, bool useSF) {
  if (!useSF) return QString::number(docNom);
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Naklad_1> z(fileTable().nz_a.path);
  z.open();
  const qint64 n = z.count();
  for (qint64 i = 0; i < n; ++i) {
    const Naklad_1 h = z.read(i);
    if (h.n() == docNom) return h.dop_sf_n() > 0 ? QString::number(h.dop_sf_n()) : QString::number(docNom);
  }
  return QString::number(docNom);
}
template <>
QString Sql::waybillNumber(int32_t docNom, bool) {
  return QString::number(docNom);
}

// ---- regionalisation (the SQLite file only) ----
template <>
bool File::keepsRegions() {
  return true;
}
template <>
bool Sql::keepsRegions() {
  return false;
}
template <>
QStringList File::regionConditions(const QString& requestId) {
  QStringList out;
  if (requestId.isEmpty()) return out;
  if (auto t = DataModSQLite().SelectMercuryRegion(requestId))
    for (; !t->eof(); t->next()) out << liteText(*t, "COND_GUID");
  return out;
}
template <>
QStringList Sql::regionConditions(const QString&) {
  return {};
}
template <>
void File::storeRegionRequest(const TRecMercuryDoc& d) {
  DataModSQLite().UpdateMercuryDocRegionResult(d);
}
template <>
void Sql::storeRegionRequest(const TRecMercuryDoc&) {}
template <>
void File::replaceRegionConditions(const QString& requestId, const QStringList& conditions) {
  DataModSQLite().DeleteMercuryRegion(requestId);
  for (const QString& c : conditions) DataModSQLite().InsertMercuryRegion(requestId, c);
}
template <>
void Sql::replaceRegionConditions(const QString&, const QStringList&) {}

// ---- invoice lines of buyers without a link ----
template <>
std::vector<TRecDocNL> File::docsWithoutLink(const vet::TDocBuildQuery&) {
  return {};
}
template <>
std::vector<TRecDocNL> Sql::docsWithoutLink(const vet::TDocBuildQuery& q) {
  std::vector<TRecDocNL> rows = sqlRows<TRecDocNL>(
             DataModTrade().SelectAllDocForMercury(q.begin, q.end, q.owner, q.site, q.org, q.account),
             [&](const fb::Query& x) {
               TRecDocNL r = TRecDocNL::Create01();
               r.DocN = -1;
               if (x.asInt(QStringLiteral("DOC_COUNT")) > 0 || !typeMatches(q.docType, x.asInt(QStringLiteral("NZ_PROV"))))
                 return r;
               if (!x.asText(QStringLiteral("ITEMS_GUID")).isEmpty() && !x.asText(QStringLiteral("OWNER_GUID")).isEmpty())
                 return r;
               r.DocN = x.asInt(QStringLiteral("NZ_N"));
               r.Dat = x.asDateTime(QStringLiteral("NZ_DAT"));
               r.CodeKl = x.asInt(QStringLiteral("NZ_KOD"));
               r.NameKl = KlientDir().NameKS(r.CodeKl);
               r.CodeT = static_cast<int32_t>(std::trunc(x.asDouble(QStringLiteral("NN"))));
               r.NameT = TrimStrMode(x.asText(QStringLiteral("NAME")), 5);
               r.Kol = x.asDouble(QStringLiteral("KOL"));
               return r;
             });
  std::erase_if(rows, [](const TRecDocNL& r) { return r.DocN < 0; });
  return rows;
}

}  // namespace lmw::exchange
