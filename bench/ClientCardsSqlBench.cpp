// Two writers that ask a card for each client or line they write, on the
// embedded engine: the QLX sales document (each buyer's card) and the
// purchases and sales file (the account's card each line) over 2,000
// invoices of 1,000 buyers with their cards. Each against the least its
// path must do in the same run: its sales query fetched and mapped, the
// cards it names fetched once, and its output's bytes written into memory.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

#include "BenchDigest.h"
#include "BenchRatio.h"
#include "BenchSqlDb.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/XmlSets.h"
#include "exchange/outside/ExpXML.h"

using namespace lmw;

namespace {

constexpr int kClients = 1000, kInvoices = 2000, kLines = 2;
const TDateTime kDatB = 45352, kDatE = 45400;  // 02.03.2024 to 19.04.2024
TimedRun g_qlx, g_qlxRaw, g_file, g_fileRaw;
bench::Digest g_qlxSum, g_fileSum;
qint64 g_qlxBytes = 0, g_fileBytes = 0;

bench::SqlBenchFolder& database() {
  static std::unique_ptr<bench::SqlBenchFolder> db;
  if (db) return *db;
  db = std::make_unique<bench::SqlBenchFolder>("cards");
  TDataMod& dm = DataMod();
  dm.TestFormatSQL();
  Pk account = Pk::empty();
  account.setKod(1);
  account.setName(QStringLiteral("Склад основной"));
  account.setOrgCode(101);
  dm.InsertKlient(1, account, true);
  Pk org = Pk::empty();
  org.setKod(101);
  org.setName(QStringLiteral("ООО Первая"));
  dm.InsertKlient(4, org, true);
  for (int i = 0; i < kClients; ++i) {
    Pk c = Pk::empty();
    c.setKod(1001 + i);
    c.setHh(1001 + i);
    c.setGrKod(101);
    c.setName(QStringLiteral("Покупатель %1").arg(i));
    c.setInn(QStringLiteral("77%1").arg(i, 8, 10, QLatin1Char('0')));
    c.setKpp(QStringLiteral("770101001"));
    c.setAdress(QStringLiteral("г. Москва, ул. Садовая, д. %1").arg(i));
    dm.InsertKlient(2, c, true);
  }
  for (int i = 0; i < kInvoices; ++i) {
    Naklad_1 z = bench::postedInvoiceHeader(i + 1, 5 + i % 20, 3, 1001 + i % kClients);
    z.setH(1);
    std::vector<Prihod_2> lines(kLines);
    for (int k = 0; k < kLines; ++k) {
      Prihod_2& l = lines[size_t(k)];
      const int goods = (i * kLines + k) % 500;
      l.setNn(10000 + goods), l.setS(1), l.setName(QStringLiteral("Товар номер %1").arg(goods));
      l.setKol(1 + k), l.setCzg(59), l.setCen(50), l.setPnds(20);
    }
    dm.SaveNewNkl(z, lines);
  }
  InstallKlientDir();
  return *db;
}

maker::MakerRun qlxRun() {
  maker::MakerRun run;
  run.datb = kDatB, run.date = kDatE;
  run.settings.values[QStringLiteral("Code")] = QStringLiteral("Q12");
  return run;
}

outside::TExpXMLConditions fileConditions() {
  outside::TExpXMLConditions c;
  c.datb = kDatB;
  c.date = kDatE;
  c.FileName = database().dir.filePath(QStringLiteral("out"));
  return c;
}

// The first run makes and stores the identifiers; the ones timed read them.
void prepare() {
  static const bool done = [] {
    database();
    maker::MakerRun run = qlxRun();
    maker::QlxGuids ids;
    g_qlxBytes = maker::QlxSalesBytes(run, ids).size();
    QDir().mkpath(fileConditions().FileName);
    const QString path = outside::ExportPurchasesSales(fileConditions(), QDateTime(QDate(2024, 4, 20), QTime(10, 0)));
    g_fileBytes = QFileInfo(path).size();
    return true;
  }();
  (void)done;
}

void BM_QlxSalesDocument(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    QByteArray doc;
    g_qlx = bench::timedRun([&] {
      maker::MakerRun run = qlxRun();
      maker::QlxGuids ids;  // read from the database each run
      doc = maker::QlxSalesBytes(run, ids);
    });
    state.SetIterationTime(g_qlx.ms / 1000);
    g_qlxSum.reset();
    if (bench::digestOn()) g_qlxSum.add(bench::withoutTimeAndIds(doc));
  }
}

void BM_PurchasesSalesFile(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    bench::RunTimer t;
    const QString path = outside::ExportPurchasesSales(fileConditions(), QDateTime(QDate(2024, 4, 20), QTime(10, 0)));
    g_file = t.run();
    state.SetIterationTime(g_file.ms / 1000);
    g_fileSum.reset();
    if (bench::digestOn()) {
      QFile f(path);
      if (f.open(QIODevice::ReadOnly)) g_fileSum.add(QString::fromUtf8(f.readAll()));
    }
  }
}

// The sales query fetched and mapped, the fields of the cards it names read
// in one statement, and the output's bytes copied.
TimedRun rawRun(qint64 bytes, int cardKind, bool identifiers) {
  static const bench::PageBuffer from(size_t(std::max(g_qlxBytes, g_fileBytes)), 1);
  bench::PageBuffer doc{size_t(bytes)};
  TDataMod& dm = DataMod();
  bench::RunTimer t;
  double sum = 0;
  fb::Query* q =
      dm.SelectRepNklNoBuf(kDatB, kDatE, -1, 1000, -1, -1, {}, {}, {}, {}, true, false, nullptr, false, false);
  if (q) {
    for (q->open(); !q->eof(); q->next()) {
      const Naklad_1 z = TDataMod::FieldsToZagNkl(*q);
      const Prihod_2 l = TDataMod::FieldsToRecTlDadez(*q);
      sum += l.kol() + z.n();
    }
    q->close();
  }
  {
    fb::Transaction tr(dm.DataBase, fb::TransOptions::read());
    fb::Query c(dm.DataBase, &tr);
    c.setSql(QStringLiteral("SELECT KLIENT_KOD, KLIENT_NAME, KLIENT_INN, KLIENT_KPP, KLIENT_ADRESS, KLIENT_ORGCODE "
                            "FROM KLIENT WHERE KLIENT_TYPE_ID = :T"));
    c.setInt(QStringLiteral("T"), cardKind);
    for (c.open(); !c.eof(); c.next())
      sum += c.asIntAt(0) + c.asIntAt(5) + double(c.asTextAt(1).size() + c.asTextAt(2).size() + c.asTextAt(3).size() +
                                                  c.asTextAt(4).size());
    c.close();
  }
  // The document's identifiers, kept in the database since its first run.
  if (identifiers) sum += bench::readIdentifiers(dm.DataBase, QStringLiteral("2002, 2003, 2004, 2005, 2006"));
  std::memcpy(doc.data(), from.data(), doc.size());
  benchmark::ClobberMemory();
  benchmark::DoNotOptimize(sum);
  return t.run();
}

void BM_QlxRaw(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    g_qlxRaw = rawRun(g_qlxBytes, 2, true);
    state.SetIterationTime(g_qlxRaw.ms / 1000);
  }
}

void BM_FileRaw(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    g_fileRaw = rawRun(g_fileBytes, 1, false);
    state.SetIterationTime(g_fileRaw.ms / 1000);
  }
}

}  // namespace

BENCHMARK(BM_QlxRaw)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QlxSalesDocument)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRaw)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurchasesSalesFile)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  // Before: a statement for each buyer's card, and for the account's card
  // of each line.
  printRatioLine("QLX sales document with the buyers' cards", g_qlx, g_qlxRaw, {2.7, 2}, "program",
                 "query fetched + cards and identifiers read + document bytes written");
  printRatioLine("purchases and sales file", g_file, g_fileRaw, {3.3, 2}, "program",
                 "query fetched + cards read + file bytes written");
  g_qlxSum.print("QLX sales document");
  g_fileSum.print("purchases and sales file");
  return 0;
}
