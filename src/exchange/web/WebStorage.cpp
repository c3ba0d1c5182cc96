#include "exchange/web/WebStorage.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

#include "base/text/CellTexts.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/records/RecordBytes.h"
#include "base/Rounding.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "db/QueryWalk.h"
#include "model/exchange/RecDocHub.h"
#include "platform/fb/Query.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::web {

namespace {
// The code and key under which the central office keeps the block date.
constexpr int32_t kBlockDatCode = 2020;
const QString kBlockDatKey = QStringLiteral("BlockDat");

// The goods texts of the stock file: no padding, cleaned for the server.

TNklLog fieldsToLog(const fb::Query& q) {
  TNklLog r;
  r.setWorkCode(q.asInt(QStringLiteral("WORKCODE")));
  r.setDat(q.asDateTime(QStringLiteral("DAT")));
  r.setDocNom(q.asInt(QStringLiteral("DOCNOM")));
  r.setKlCode(q.asInt(QStringLiteral("KLCODE")));
  r.setKlName(q.asText(QStringLiteral("KLNAME")));
  r.setCardNom(q.asInt(QStringLiteral("CARDNOM")));
  r.setCardType(q.asInt(QStringLiteral("CARDTYPE")));
  r.setCardProc(q.asInt(QStringLiteral("CARDPROC")));
  r.setCodeTT(q.asText(QStringLiteral("CODETT")));
  r.setPrim(q.asText(QStringLiteral("PRIM")));
  r.setDatWork(q.asDateTime(QStringLiteral("DATWORK")));
  r.setCode1(q.asText(QStringLiteral("CODE1")));
  r.setCode2(q.asText(QStringLiteral("CODE2")));
  r.setNameT(q.asText(QStringLiteral("NAMET")));
  r.setCount(q.asDouble(QStringLiteral("KOL")));
  r.setRCen(q.asDouble(QStringLiteral("RCEN")));
  r.setUCen(q.asDouble(QStringLiteral("UCEN")));
  r.setSCen(q.asDouble(QStringLiteral("SCEN")));
  r.setZCen(q.asDouble(QStringLiteral("ZCEN")));
  r.setUID(q.asText(QStringLiteral("UID")));
  return r;
}

}  // namespace

namespace {
// The hub cleaning and the upper case of a goods text in Windows-1251, byte
// by byte. The tables are made from CleanStrHub and toUpper themselves (one
// character between two digits), so the file says what they say.
struct HubTextTables {
  unsigned char clean[256], upper[256];
  bool space[256];
  explicit HubTextTables(QString (*cleaner)(const QString&) = CleanStrHub) {
    for (int c = 0; c < 256; ++c) {
      const QString ch = cp::fromCp1251(QByteArray(1, char(c)));
      const QString cl = cleaner(QLatin1Char('0') + ch + QLatin1Char('0'));
      clean[c] = cl.size() == 3 ? static_cast<unsigned char>(cp::toCp1251(cl.at(1))) : ' ';
      const QString up = ch.toUpper();
      upper[c] = up.size() == 1 ? static_cast<unsigned char>(cp::toCp1251(up.at(0))) : static_cast<unsigned char>(c);
      space[c] = ch.size() == 1 && ch.at(0).isSpace();
    }
  }
};
const HubTextTables& hubTables() {
  static const HubTextTables t;
  return t;
}
const HubTextTables& exportTables() {
  static const HubTextTables t(CleanStrExport);
  return t;
}
}  // namespace

namespace {
// The part of a goods text that its cleaning keeps, [b, e).
void hubTextSpan(const unsigned char* p, qsizetype len, bool trimSpaces, const HubTextTables& t, qsizetype& b,
                 qsizetype& e) {
  b = 0;
  e = std::min<qsizetype>(len, 255);
  if (trimSpaces) {  // as QString::trimmed
    while (b < e && t.space[p[b]]) ++b;
    while (e > b && t.space[p[e - 1]]) --e;
  }
  while (b < e && p[b] <= 32) ++b;  // the control characters and blanks at both ends
  while (e > b && p[e - 1] <= 32) --e;
  while (e > b && (p[e - 1] == ' ' || p[e - 1] == '_')) --e;
}
void appendHubText(const unsigned char* p, qsizetype len, bool trimSpaces, bool upper, QByteArray& out,
                   const HubTextTables& t = hubTables()) {
  qsizetype b, e;
  hubTextSpan(p, len, trimSpaces, t, b, e);
  const qsizetype at = out.size();
  out.resize(at + (e - b));
  char* o = out.data() + at;
  for (qsizetype i = b; i < e; ++i) {
    const unsigned char c = t.clean[p[i]];
    *o++ = static_cast<char>(upper ? t.upper[c] : c);
  }
}
// A short string field of a record (its length byte, then its characters)
// cleaned, as the text its cleaned bytes decode to, made by texts: a pass
// over every card takes a block for many names, not one a name.
QString hubFieldText(const Baz& b, int off, int maxLen, CellTexts& texts) {
  const HubTextTables& t = hubTables();
  const unsigned char* p = b.data() + off;
  qsizetype from, to;
  hubTextSpan(p + 1, std::min<int>(p[0], maxLen), false, t, from, to);
  char16_t units[255];
  char16_t* o = units;
  for (qsizetype i = from; i < to; ++i) *o++ = cp::kCp1251ToUnicode[t.clean[p[1 + i]]];
  return texts.text(QStringView(units, o - units));
}
// A short string field of a record: its length byte, then its characters.
void appendHubField(const Baz& b, int off, int maxLen, bool trimSpaces, bool upper, QByteArray& out) {
  const unsigned char* p = b.data() + off;
  appendHubText(p + 1, std::min<int>(p[0], maxLen), trimSpaces, upper, out);
}
}  // namespace

QByteArray HubText1251(QByteArrayView text, bool trimSpaces, bool upper) {
  QByteArray out;
  appendHubText(reinterpret_cast<const unsigned char*>(text.data()), text.size(), trimSpaces, upper, out);
  return out;
}

void AppendExportName1251(const Baz& b, bool upper, QByteArray& out) {
  const unsigned char* p = b.data() + 612;  // the name: its length byte, then its characters
  appendHubText(p + 1, std::min<int>(p[0], 120), false, upper, out, exportTables());
}

void OstHead(const Baz& b, QByteArray& head) {
  head.resize(0);
  appendHubField(b, 612, 120, false, false, head);  // the name
  head += ';';
  appendHubField(b, 612, 120, false, true, head);
  head += ';';
}

void OstTail(const Baz& b, QByteArray& tail) {
  tail.resize(0);
  tail += ';';
  char16_t digits[128];
  const int n = FixedDigitsInto(digits, 2, b.p_c(), QLatin1Char('.'));
  if (n >= 0)
    for (int i = 0; i < n; ++i) tail += static_cast<char>(digits[i]);
  else
    tail += FmtNumPoint(1, 2, b.p_c()).toLatin1();
  tail += ';';
  char num[32];
  tail.append(num, std::to_chars(num, num + sizeof num, static_cast<long long>(std::trunc(b.model()))).ptr - num);
  tail += ';';
  appendHubField(b, 513, 30, true, false, tail);  // the barcode or article
  tail += ";\r\n";
}

// ---- Transfers: only the central office sends them ----

template <>
bool WebStorageSide<StoreSide::File>::SaveDocOutStatus(const TRecDocHub&) {
  return false;
}
template <>
bool WebStorageSide<StoreSide::Sql>::SaveDocOutStatus(const TRecDocHub& rec) {
  return DataModTrade().UpdateHubDocStatus(rec);
}

template <>
std::vector<TDocOutRow> WebStorageSide<StoreSide::File>::DocsOut(TDateTime, TDateTime) {
  return {};
}
template <>
bool WebStorageSide<StoreSide::File>::Transfer(int32_t, Vdok_1&, std::vector<Prihod_2>&) {
  return false;
}

template <>
std::vector<TDocOutRow> WebStorageSide<StoreSide::Sql>::DocsOut(TDateTime first, TDateTime last) {
  std::vector<TDocOutRow> out;
  forEachRow(DataModReports().SelectRepVnkSumCountForMagNoBuf(first, last), nullptr, [&](fb::Query& q) {
    TDocOutRow r;
    r.rec = TDmDocs::FieldsToZagVnk(q);
    r.itKol = q.asDouble(QStringLiteral("IT_KOL"));
    r.sumCzg = q.asDouble(QStringLiteral("DOCS_CZG"));
    r.sumCen = q.asDouble(QStringLiteral("DOCS_CEN"));
    // An empty state column means the server has never been asked.
    auto num = [&](const char* col) {
      const QString c = QString::fromLatin1(col);
      return q.isNull(c) ? -1 : q.asInt(c);
    };
    auto sum = [&](const char* col) {
      const QString c = QString::fromLatin1(col);
      return q.isNull(c) ? 0.0 : q.asDouble(c);
    };
    r.state.DocN_tt = num("DOC_N_TT");
    r.state.DocStatus_tt = num("DOC_STATUS_TT");
    r.state.DocSum_tt = sum("DOC_SUM_TT");
    r.state.DocN_tt_i = num("DOC_N_TT_I");
    r.state.DocStatus_tt_i = num("DOC_STATUS_TT_I");
    r.state.DocSum_tt_i = sum("DOC_SUM_TT_I");
    r.state.DocN_tt_p = num("DOC_N_TT_P");
    r.state.DocStatus_tt_p = num("DOC_STATUS_TT_P");
    r.state.DocSum_tt_p = sum("DOC_SUM_TT_P");
    out.push_back(r);
  });
  return out;
}
template <>
bool WebStorageSide<StoreSide::Sql>::Transfer(int32_t n, Vdok_1& header, std::vector<Prihod_2>& lines) {
  TDmDocs& dm = DataModDocs();
  header = Vdok_1{};
  dm.SelectVnk(n, header);
  if (header.n() != n || n <= 0) return false;
  lines.clear();
  forEachRow(dm.SelectVnkItems(n), nullptr, [&](fb::Query& q) { lines.push_back(TDmDocs::FieldsToRecTl(q)); });
  return true;
}

// ---- Receipts made from received documents: the shop's data folder ----

template <>
std::map<int32_t, TRecDocInfo> WebStorageSide<StoreSide::File>::DocInStates() {
  std::map<int32_t, TRecDocInfo> out;
  FlatStoreLocker lock(FlatLockRead);
  TypedFile<Prihod_1> pz(fileTable().pz_a);
  TypedFile<Prihod_2> pt(fileTable().pt_a);
  if (!pz.tryOpen()) return out;  // no receipt yet
  try {
    if (!pt.tryOpen()) throw std::runtime_error(("Нет файла " + fileTable().pt_a.path).toStdString());
    const qint64 lines = pt.count();
    pz.forEach(0, pz.count(), [&](const Prihod_1& z, qint64) {
      if (z.n() <= 0 || z.dop_sf_n() <= 0) return;
      TRecDocInfo info;
      info.DocTime = z.s_time();
      info.DocN_tt = z.n();
      info.DocStatus_tt = z.f1() ? 1 : 0;
      const qint64 from = z.bp() + 1, to = std::min<qint64>(z.ep(), lines - 1);
      if (to >= from)
        for (const Prihod_2& t : pt.readMany(from, to - from + 1)) {
          info.ItKol += t.kol();
          info.DocSum_tt += t.kol() * t.cen();
        }
      auto it = out.find(z.dop_sf_n());
      // The receipt saved last tells what became of the document.
      if (it == out.end())
        out.emplace(z.dop_sf_n(), info);
      else if (info.DocTime > it->second.DocTime)
        it->second = info;
    });
  } catch (...) {
    pz.close();
    pt.close();
    throw;
  }
  pz.close();
  pt.close();
  return out;
}
template <>
std::map<int32_t, TRecDocInfo> WebStorageSide<StoreSide::Sql>::DocInStates() {
  return {};  // the database keeps its receipts; no state is reported from it
}

// ---- Stock ----

double StockRecordKol(const unsigned char* r) {
  return r[0] == 0 ? 0 : rec::getReal48(r, 0);  // a zero exponent is the value zero: most accounts hold none
}

void ForEachStockedCard(const std::function<void(const Baz&, const unsigned char*, qint64)>& fn) {
  FlatStoreLocker lock(FlatLockRead);
  // Both files looked at where they lie, in their kept mappings (through the
  // files' windows where one cannot be mapped): a copy of every card and of
  // every account's stock record took as long as the walk's own work. Both
  // are let go before the lock, however the walk ends.
  RecordSpan<Baz> baza(fileTable().baza);
  RecordSpan<Kcc> kcc(fileTable().b_kcc);
  const qint64 accounts = globals().KSMax + 1;
  const qint64 kccCount = kcc.count();
  for (qint64 i = 1, cards = baza.count(); i < cards; ++i) {
    const Baz& b = baza.at(i);
    if (b.model() < 1000) continue;
    const qint64 from = b.uk();
    const qint64 n = std::min<qint64>(accounts, kccCount - from);
    if (from < 0 || n <= 0) continue;
    fn(b, kcc.view(from, n), n);
  }
}

template <>
bool WebStorageSide<StoreSide::File>::WriteOstFile(const QString& path, const QString& shopCode) {
  QSaveFile f(path);
  const auto failed = [&] { return std::runtime_error(("Ошибка записи файла " + path).toStdString()); };
  if (!f.open(QIODevice::WriteOnly)) throw failed();
  // The lines go out a block at a time: no text of the whole file in memory.
  constexpr qsizetype kBlock = 1 << 20;
  QByteArray out;
  out.reserve(kBlock + 4096);
  const auto flush = [&] {
    if (f.write(out) != out.size()) throw failed();
    out.resize(0);
  };
  {
    const QByteArray shop = ';' + cp::toCp1251(shopCode) + ';';
    QByteArray head, tail;
    ForEachStockedCard([&](const Baz& b, const unsigned char* k, qint64 n) {
      // A card's texts are made once, and only for a card with stock.
      bool texts = false;
      for (qint64 a = 0; a < n; ++a) {
        const double kol = StockRecordKol(k + a * Kcc::kSize);
        if (kol == 0) continue;
        if (!texts) {
          texts = true;
          OstHead(b, head);
          OstTail(b, tail);
        }
        char num[32];
        out += head;
        out.append(num, std::to_chars(num, num + sizeof num, a).ptr - num);
        out += shop;
        // No decimals, halves away from zero (2.6 gives 3).
        const double whole = RoundDig(0, kol);
        if (std::fabs(whole) < 9e15)
          out.append(num, std::to_chars(num, num + sizeof num, static_cast<long long>(whole)).ptr - num);
        else
          out += FmtNumPoint(1, 0, kol).toLatin1();
        out += tail;
      }
      if (out.size() >= kBlock) flush();
    });
  }
  flush();
  if (!f.commit()) throw failed();
  return true;
}
template <>
bool WebStorageSide<StoreSide::Sql>::WriteOstFile(const QString& path, const QString& shopCode) {
  // The same lines from the database's batches and their stock.
  const QByteArray shop = ';' + cp::toCp1251(shopCode) + ';';
  QByteArray out, head, tail;
  const int errors = DataModCore().errorCount();
  forEachRow(DataModGoods().SelectBazaKcc(), nullptr, [&](fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    const int32_t h = q.asInt(QStringLiteral("KCC_H"));
    const double kol = q.asDouble(QStringLiteral("KCC_KOL"));
    if (b.model() < 1000 || h < 0 || h > globals().KSMax || kol == 0) return;
    OstHead(b, head);
    OstTail(b, tail);
    out += head + QByteArray::number(h) + shop + FmtNumPoint(1, 0, kol).toLatin1() + tail;
  });
  if (DataModCore().errorCount() != errors) return false;  // the database did not answer
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
    throw std::runtime_error(("Ошибка записи файла " + path).toStdString());
  return true;
}

template <>
std::vector<TOstLocal> WebStorageSide<StoreSide::File>::AccountStock(int32_t h) {
  std::vector<TOstLocal> out;
  if (h < 0 || h > globals().KSMax) return out;
  FlatStoreLocker lock(FlatLockRead);
  // The cards where they lie in the read window, only the account's own
  // record of each stock block, and each name cleaned as bytes (the tables
  // that do it are the hub cleaning's own) before its one decoding.
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.open();
  kcc.open();
  const qint64 accounts = globals().KSMax + 1;
  const qint64 kccCount = kcc.count();
  const qint64 cards = baza.count();
  constexpr qint64 kStep = std::max<qint64>(1, (qint64(1) << 20) / Baz::kSize);
  out.reserve(size_t(std::max<qint64>(0, cards - 1)));
  CellTexts names;
  try {
    for (qint64 i0 = 1; i0 < cards; i0 += kStep) {
      const qint64 m = std::min(kStep, cards - i0);
      const auto* step = reinterpret_cast<const Baz*>(baza.file().view(i0, m));
      for (qint64 k = 0; k < m; ++k) {
        const Baz& b = step[k];
        const qint64 from = b.uk();
        if (from < 0 || h >= std::min(accounts, kccCount - from)) continue;
        const double kol = reinterpret_cast<const Kcc*>(kcc.file().view(from + h, 1))->kol();
        if (kol == 0) continue;
        out.push_back({hubFieldText(b, 612, 120, names), kol, b.p_c()});
      }
    }
  } catch (...) {
    baza.close();
    kcc.close();
    throw;
  }
  baza.close();
  kcc.close();
  return out;
}
template <>
std::vector<TOstLocal> WebStorageSide<StoreSide::Sql>::AccountStock(int32_t h) {
  std::vector<TOstLocal> out;
  forEachRow(DataModGoods().SelectBazaFromRepWithCountOneSh(h, true), nullptr, [&](fb::Query& q) {
    const Baz b = TDmGoods::FieldsToBaz(q);
    out.push_back({CleanStrHub(b.name()), TDmGoods::FieldsToBazaKol(q), b.p_c()});
  });
  return out;
}

// ---- Prepayments ----

template <>
bool WebStorageSide<StoreSide::File>::ForEachAvans(const std::function<bool(const TRecAvans&)>& fn) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TRecAvans> f(fileTable().mavans);
  if (!f.tryOpen()) return true;  // no prepayment yet
  try {
    const qint64 n = f.count();
    for (qint64 i = 0; i < n; ++i)
      if (!fn(f.read(i))) break;
  } catch (...) {
    f.close();
    throw;
  }
  f.close();
  return true;
}
template <>
bool WebStorageSide<StoreSide::Sql>::ForEachAvans(const std::function<bool(const TRecAvans&)>& fn) {
  // The database keeps them in its table: every one, the walk as the file's.
  std::vector<TRecAvans> all;
  const int errors = DataModCore().errorCount();
  forEachRow(DataModTrade().SelectAvans(0, fromQDate(QDate(9999, 12, 31))), nullptr,
             [&](fb::Query& q) { all.push_back(TDmTrade::FieldsToAvans(q)); });
  if (DataModCore().errorCount() != errors) return false;
  for (const TRecAvans& a : all)
    if (!fn(a)) break;
  return true;
}

template <>
bool WebStorageSide<StoreSide::File>::SaveAvans(const std::vector<TRecAvans>& rows) {
  // The prepayment journal's file takes them as the table would: a row of a
  // known ID in its record, a new one appended, each keeping its position
  // as its Ind. The places are found before the first write.
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TRecAvans> f(fileTable().mavans);
  if (!f.tryOpen()) {
    f.rewrite();
    f.close();
    f.open();
  }
  struct Closer {
    TypedFile<TRecAvans>& f;
    ~Closer() { f.close(); }
  } closer{f};
  std::map<QString, qint64> at;
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) at.emplace(f.read(i).ID().trimmed(), i);
  std::vector<std::pair<qint64, TRecAvans>> writes;
  qint64 next = n;
  for (TRecAvans r : rows) {
    auto [it, fresh] = at.emplace(r.ID().trimmed(), next);
    if (fresh) ++next;
    r.setInd(static_cast<int32_t>(it->second));
    writes.emplace_back(it->second, r);
  }
  for (const auto& [pos, r] : writes) f.write(pos, r);
  return true;
}
template <>
bool WebStorageSide<StoreSide::Sql>::SaveAvans(const std::vector<TRecAvans>& rows) {
  TDmTrade& dm = DataModTrade();
  auto rollback = [&] {
    try {
      if (dm.TransW100.active()) dm.TransW100.rollback();
    } catch (const std::exception&) {
    }
  };
  try {
    dm.ConnectDB();
    rollback();
    dm.TransW100.start();
  } catch (const std::exception&) {
    return false;
  }
  for (const TRecAvans& r : rows)
    if (!dm.UpdateOrInsertAvans100(r)) {
      rollback();  // all or none
      return false;
    }
  try {
    dm.TransW100.commit();
  } catch (const std::exception&) {
    rollback();
    return false;
  }
  return true;
}

// ---- The shops' sales log: the central office's database ----

template <>
int32_t WebStorageSide<StoreSide::File>::LogMaxID() {
  return 0;
}
template <>
int32_t WebStorageSide<StoreSide::Sql>::LogMaxID() {
  return DataModSalesForce().GetMaxIDLogNkl();
}
template <>
void WebStorageSide<StoreSide::File>::SaveLog(int32_t, TDateTime, const TNklLog&) {}
template <>
void WebStorageSide<StoreSide::Sql>::SaveLog(int32_t id, TDateTime ts, const TNklLog& rec) {
  DataModSalesForce().UpdateLogNkl(id, ts, rec);
}
template <>
std::vector<TLogLine> WebStorageSide<StoreSide::File>::LogForSale(TDateTime, TDateTime, int32_t) {
  return {};
}
template <>
std::vector<TLogLine> WebStorageSide<StoreSide::Sql>::LogForSale(TDateTime first, TDateTime last, int32_t code) {
  std::vector<TLogLine> out;
  forEachRow(DataModSalesForce().SelectLogNklForSale(first, last, code), nullptr,
             [&](fb::Query& q) { out.push_back({q.asInt(QStringLiteral("ID")), fieldsToLog(q)}); });
  return out;
}
template <>
void WebStorageSide<StoreSide::File>::MarkLogSold(int32_t, int32_t) {}
template <>
void WebStorageSide<StoreSide::Sql>::MarkLogSold(int32_t id, int32_t docN) {
  DataModSalesForce().UpdateLogNklSale(id, docN);
}
template <>
std::vector<TNklLogElem> WebStorageSide<StoreSide::File>::LogProblems(TDateTime, TDateTime) {
  return {};
}
template <>
std::vector<TNklLogElem> WebStorageSide<StoreSide::Sql>::LogProblems(TDateTime first, TDateTime last) {
  std::vector<TNklLogElem> out;
  forEachRow(DataModSalesForce().SelectLogNklProblem(first, last), nullptr, [&](fb::Query& q) {
    TNklLog r;
    r.setDocNom(q.asInt(QStringLiteral("DOCNOM")));
    r.setDat(q.asDateTime(QStringLiteral("DAT")));
    r.setCodeTT(q.asText(QStringLiteral("CODETT")));
    TNklLogElem e = TNklLogElem::Create01(r);
    e.ItSum = q.asDouble(QStringLiteral("IT_SUM"));
    e.ItAbsSum = q.asDouble(QStringLiteral("IT_ABS_SUM"));
    out.push_back(e);
  });
  return out;
}
template <>
std::vector<TNklLog> WebStorageSide<StoreSide::File>::LogItems(int32_t, const QString&, TDateTime, TDateTime) {
  return {};
}
template <>
std::vector<TNklLog> WebStorageSide<StoreSide::Sql>::LogItems(int32_t docNom, const QString& codeTT,
                                                              TDateTime first, TDateTime last) {
  std::vector<TNklLog> out;
  forEachRow(DataModSalesForce().SelectLogNklItems(docNom, codeTT, first, last), nullptr,
             [&](fb::Query& q) { out.push_back(fieldsToLog(q)); });
  return out;
}
template <>
QStringList WebStorageSide<StoreSide::File>::LogShops() {
  return {};
}
template <>
QStringList WebStorageSide<StoreSide::Sql>::LogShops() {
  QStringList l;
  DataModSalesForce().LoadListShopLogNkl(l);
  return l;
}
template <>
TDateTime WebStorageSide<StoreSide::File>::BlockDat() {
  return 0;
}
template <>
TDateTime WebStorageSide<StoreSide::Sql>::BlockDat() {
  return DataModOptions().SelectInfoValDT(kBlockDatCode, kBlockDatKey);
}
template <>
void WebStorageSide<StoreSide::File>::SaveBlockDat(TDateTime) {}
template <>
void WebStorageSide<StoreSide::Sql>::SaveBlockDat(TDateTime d) {
  DataModOptions().UpdateInfoValDT(kBlockDatCode, kBlockDatKey, d);
}
template <>
int32_t WebStorageSide<StoreSide::File>::MaxClientCode() {
  return 0;
}
template <>
int32_t WebStorageSide<StoreSide::Sql>::MaxClientCode() {
  return DataModClients().MaxKlientCode(2);
}

WebStorage& webStorage() {
  static WebStorageSide<StoreSide::File> fileSide;
  static WebStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<WebStorage&>(sqlSide) : fileSide;
}

}  // namespace lmw::web
