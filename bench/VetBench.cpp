// The veterinary family: the Mercury documents of a week's invoices of
// account 1 built in file mode over the family store (about 190 invoices
// of ten lines), each line finding its entry among 10,000 stock entries of
// the service's cache (one a goods code) and the documents stored in that
// cache. The least the build must do is its reads and the cache's own
// engine work, so the first line is against reading raw in the same run
// nz_a.dat whole and the week's lines of nt_a.dat, with that engine work
// done bare on a connection of its own (a one-thread connection, as the
// program's): the same select of the entries of the goods the week's lines
// ask for, with the columns a line takes, stepped with every column's bytes
// taken, a check of each document's number, and the documents' rows the
// build stored written again in one transaction. A second line is against
// the raw read alone (the cache's file read whole in place of its engine).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "model/exchange/RecMercuryOst.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw, g_bare;
int g_docs = 0;

QString cacheFile() { return fs::joinPath(globals().DirCommon, QStringLiteral("\\DopInfKl.db")); }

const QDate kFrom(2024, 3, 15), kTo(2024, 3, 22);

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    exchange::StateSysStorage& st = exchange::stateSysStorage();
    st.storeMercuryMera(QStringLiteral("u-kg"), QStringLiteral("кг"));
    for (int kod = 1010; kod < 1060; ++kod) {
      TRecMercuryKl k = TRecMercuryKl::Create01();
      k.LocalCode = kod;
      k.ItemsGUID = QStringLiteral("buyer-site-%1").arg(kod);
      st.saveMercuryKl(k);
      k.ItemsGUID = QStringLiteral("buyer-ent-%1").arg(kod);
      st.saveMercuryOrg(k);
    }
    for (int code = 1; code <= bench::kFamilyGoods; ++code) {
      TRecMercuryOst r = TRecMercuryOst::Create01();
      r.TovGUID = QStringLiteral("tov-%1").arg(code);
      r.TovName = QStringLiteral("Товар %1").arg(code - 1);
      r.TovMeraGUID = QStringLiteral("u-kg");
      r.Kol = 1000;
      r.TovExpDat = fromQDate(QDate(2099, 1, 1));
      r.TovProdDat = fromQDate(QDate(2024, 1, 1));
      st.storeMercuryTov(r, QStringLiteral("ent"), QStringLiteral("site"));
      r.LocalCode = code;
      r.LocalName = r.TovName;
      r.TovKf = 1;
      st.storeMercuryTovLocal(r, QStringLiteral("ent"), QStringLiteral("site"));
    }
    return true;
  }();
  (void)once;
}

bool inWeek(const Naklad_1& h) {
  const QDate d(2000 + h.g(), h.m(), h.d());
  return d >= kFrom && d < kTo && h.h() == 1;
}

void BM_RawReadSameBytes(benchmark::State& state) {
  setUp();
  const auto week = bench::salesLineRanges(inWeek);
  const QString cache = cacheFile();
  if (!QFileInfo(cache).isFile()) state.SkipWithError("the cache file is not where the raw read looks");
  bench::timedLoop(state, g_raw, [&] {
    uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path, cache});
    sum += bench::readRangesRaw(fileTable().nt_a.path, week);
    benchmark::DoNotOptimize(sum);
  });
  state.counters["cache bytes"] = double(QFileInfo(cache).size());
}

void BM_BuildMercuryDocs(benchmark::State& state) {
  setUp();
  bench::timedLoop(state, g_path, [&] {
    vet::TMercuryHub hub;
    hub.S.OrgGUID = {QStringLiteral("1=ent")};
    hub.S.OrgShGUID = {QStringLiteral("1-1=site")};
    hub.S.OrgUser = {QStringLiteral("1=user")};
    hub.OrgCode = 101;
    hub.Account = 1;
    g_docs = hub.BuildDocs(hub.BuildQuery(fromQDate(kFrom), fromQDate(kTo), -1, false));
    // The next run builds them again.
    exchange::stateSysStorage();
  });
  state.counters["docs"] = double(g_docs);
}

// The rows a table holds, in order, each column as SQLite keeps it.
struct Rows {
  int cols = 0;
  std::vector<sqlite3_value*> values;
  ~Rows() {
    for (sqlite3_value* v : values) sqlite3_value_free(v);
  }
};

void readRows(sqlite3* db, const char* sql, Rows& out) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  out.cols = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int i = 0; i < out.cols; ++i) out.values.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
  sqlite3_finalize(st);
}

// Writes the rows again by REPLACE with their own values.
void replaceRows(sqlite3* db, const char* table, const Rows& rows) {
  std::string sql = std::string("REPLACE INTO ") + table + " VALUES (?";
  for (int i = 1; i < rows.cols; ++i) sql += ",?";
  sql += ")";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  for (size_t r = 0; r + size_t(rows.cols) <= rows.values.size(); r += size_t(rows.cols)) {
    for (int i = 0; i < rows.cols; ++i) sqlite3_bind_value(st, i + 1, rows.values[r + size_t(i)]);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

// The goods codes the week's lines ask for (those with a quantity), as a
// JSON array: the entries a build can take.
std::string weekCodes(const std::vector<std::pair<qint64, qint64>>& week) {
  QFile f(fileTable().nt_a.path);
  f.open(QIODevice::ReadOnly);
  std::vector<int32_t> codes;
  for (const auto& [off, len] : week) {
    f.seek(off);
    const QByteArray b = f.read(len);
    for (qsizetype at = 0; at + Prihod_2::kSize <= b.size(); at += Prihod_2::kSize) {
      Prihod_2 p;
      std::memcpy(p.data(), b.constData() + at, Prihod_2::kSize);
      if (p.kol() > 0) codes.push_back(static_cast<int32_t>(std::trunc(p.nn())));
    }
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::string out = "[";
  for (size_t i = 0; i < codes.size(); ++i) out += (i ? "," : "") + std::to_string(codes[i]);
  return out + "]";
}

void BM_RawReadAndBareCache(benchmark::State& state) {
  setUp();
  const auto week = bench::salesLineRanges(inWeek);
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(cacheFile()).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_busy_timeout(db, 10000);
  Rows docs, items;
  readRows(db, "SELECT * FROM MERCURY_DOC ORDER BY DOC_NOM", docs);
  readRows(db, "SELECT * FROM MERCURY_DOC_ITEM ORDER BY DOC_NOM, LOCAL_CODE, TOV_GUID", items);
  const char* const kSelect =
      "SELECT t.TOV_GUID, t.TOV_NAME, t.TOV_MERA_GUID, t.TOV_PROD_DAT, t.TOV_EXP_DAT, t.TOV_KF, t.TOV_OST, "
      "t.LOCAL_CODE, t.INFO_TST, t.INFO_CE, t.INFO_MARK, t.INFO_PACK, t.INFO_GUID, t.SUBPRODUCT_GUID, t.FLAG_STOP "
      "FROM MERCURY_TOV t, MERCURY_MERA m WHERE (t.ITEMS_GUID = ?) AND (t.OWNER_GUID = ?) "
      "AND (t.TOV_MERA_GUID = m.MERA_GUID) AND (t.LOCAL_CODE IN (SELECT value FROM json_each(?))) "
      "ORDER BY t.LOCAL_CODE, t.TOV_GUID";
  const std::string codes = weekCodes(week);
  bench::timedLoop(state, g_bare, [&] {
    uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path});
    sum += bench::readRangesRaw(fileTable().nt_a.path, week);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "site", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "ent", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, codes.c_str(), -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
        sqlite3_column_text(st, i);
        sum += uint64_t(sqlite3_column_bytes(st, i));
      }
    sqlite3_finalize(st);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "SELECT 1 FROM MERCURY_DOC WHERE DOC_NOM = ?", -1, &st, nullptr);
    for (size_t r = 0; r < docs.values.size(); r += size_t(docs.cols)) {
      sqlite3_bind_value(st, 1, docs.values[r + 1]);
      sum += uint64_t(sqlite3_step(st));
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    replaceRows(db, "MERCURY_DOC_ITEM", items);
    replaceRows(db, "MERCURY_DOC", docs);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(sum);
  });
  sqlite3_close_v2(db);
}

// Every stored document and line, column by column, in order.
void printDigest() {
  bench::keepStoreIfAsked(*bench::familyStore().tmp);
  if (!bench::digestOn()) return;
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(cacheFile()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  bench::Digest d;
  for (const char* sql : {"SELECT * FROM MERCURY_DOC ORDER BY DOC_NOM",
                          "SELECT * FROM MERCURY_DOC_ITEM ORDER BY DOC_NOM, LOCAL_CODE, TOV_GUID"}) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
        d.add(int64_t(sqlite3_column_type(st, i)));
        d.bytes(sqlite3_column_blob(st, i), size_t(sqlite3_column_bytes(st, i)));
      }
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  d.print("veterinary: the built documents");
}

}  // namespace

BENCHMARK(BM_RawReadSameBytes)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMercuryDocs)->Iterations(lmw::bench::benchIterations(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadAndBareCache)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // The build's own work is writing the service's cache: the least it must
  // do is the engine's select and its writes, so that line comes first.
  printRatioLine("veterinary: a week's Mercury documents", g_path, g_bare, {}, "program",
                 "raw read + bare cache select and writes");
  printRatioLine("veterinary: against the raw read alone", g_path, g_raw);
  printDigest();
  return 0;
}
