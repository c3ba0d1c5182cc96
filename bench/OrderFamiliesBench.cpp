// The order families beside the watchers, each on the family store or on a
// file of its own of realistic size, each against reading the same bytes
// raw in the same run:
// - batch: the posted invoices of the year in print order (28,900 headers
//   of nz_a.dat), against the headers read raw and the chosen headers'
//   bytes written raw (the list the path hands its printer is their copies);
// - mailing: a supplier's stock report of 10,000 lines made the mail's page
//   (its baseline reads the report and writes the page's bytes raw);
// - marketplace: a large seller's article map of 300,000 articles loaded
//   and 100,000 order lines in shipments of three made invoices (the
//   invoice's save left out), against the map read raw and the 200,000
//   invoice line records' bytes written raw shipment by shipment; a second
//   line against the raw read plus the line records filled bare by the
//   record's setters;
// - members: a folder of ten XML orders of 10,000 lines read as the
//   Дубравник watcher reads them into their invoice lines (names, bar
//   codes, quantities and prices), against the files read raw and each
//   order's 10,000 line records' bytes written raw; a second line against
//   the raw read plus the line records filled bare, a third against the XML
//   library's bare parse.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <pugixml.hpp>

#include "BenchRatio.h"
#include "BenchDigest.h"
#include "FamilyStore.h"
#include "WrittenFiles.h"
#include "base/text/CodePage.h"
#include "exchange/orders/batch/AutoBatch.h"
#include "exchange/orders/mailing/SupplierMail.h"
#include "exchange/orders/marketplace/Marketplace.h"
#include "exchange/orders/members/MemberXml.h"
#include "model/docs/NkElem.h"
#include "model/exchange/RecWorker.h"

using namespace lmw;

namespace {

constexpr int kLines = 10000;
// The marketplace's map and order list, and the members' folder of orders:
// enough that reading their bytes raw takes over half a millisecond.
constexpr int kArticles = 300000, kOrderLines = 100000, kShipment = 3, kEntries = 2;
constexpr int kOrders = 10;
TimedRun g_batch, g_batchRaw, g_mail, g_mailRaw, g_market, g_marketRaw, g_marketBare, g_member, g_memberRaw, g_memberBare, g_memberBareLines;

// The bytes of Count line records written raw into Out from a record made
// before: what any maker of those records writes at least.
void writeRecordsRaw(const bench::PageBuffer& record, bench::PageBuffer& out, size_t count) {
  for (size_t k = 0; k < count; ++k)
    std::memcpy(out.data() + k * size_t(Prihod_2::kSize), record.data(), size_t(Prihod_2::kSize));
  benchmark::ClobberMemory();
}

QString write(const QString& name, const QByteArray& bytes) {
  const QString path = bench::familyStore().root() + QLatin1Char('/') + name;
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
  return path;
}

const QString& reportText() {
  static const QString path = [] {
    QByteArray b;
    for (int i = 0; i < kLines; ++i)
      b += cp::toCp1251(QStringLiteral("%1 Товар %2 <П> & Ко").arg(i + 1, 6).arg(i).leftJustified(70) +
                        QStringLiteral("%1 %2\r\n").arg(i % 40, 8).arg(12.5 + i % 9, 10, 'f', 2));
    return write(QStringLiteral("Mail.txt"), b);
  }();
  return path;
}

QString orderXml(int k) {
  static const std::vector<QString> paths = [] {
    std::vector<QString> out;
    for (int k = 0; k < kOrders; ++k) {
    QByteArray b = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Document-Invoice><Invoice-Header><Номер>"
                   "A-1</Номер></Invoice-Header><Invoice-Parties><Unit><ПодразделениеКод>77</ПодразделениеКод>"
                   "</Unit></Invoice-Parties><Invoice-Lines>\r\n";
    for (int i = 0; i < kLines; ++i)
      b += QStringLiteral("<Line><Line-Item><ШК>%1</ШК><НоменклатураНаименование>Товар %2</НоменклатураНаименование>"
                          "<Количество>%3</Количество><Цена>%4.50</Цена></Line-Item></Line>\r\n")
               .arg(4600000000000LL + k * kLines + i)
               .arg(k * kLines + i)
               .arg(1 + i % 4)
               .arg(10 + i % 7)
               .toUtf8();
    b += "</Invoice-Lines></Document-Invoice>\r\n";
    // The declaration says windows-1251: the bytes are the text's.
    out.push_back(write(QStringLiteral("order%1.xml").arg(k), cp::toCp1251(QString::fromUtf8(b))));
    }
    return out;
  }();
  return paths[size_t(k)];
}
std::vector<QString> orderFiles() {
  std::vector<QString> out;
  for (int k = 0; k < kOrders; ++k) out.push_back(orderXml(k));
  return out;
}

size_t g_batchDocs = 0;  // the headers the path chose, for the raw write
void BM_BatchDocumentsToPrint(benchmark::State& state) {
  bench::familyStore();
  size_t n = 0;
  bench::timedLoop(state, g_batch,
                   [&] { n = orders::DocumentsToPrint(QDate(2024, 1, 1), QDate(2025, 1, 1), 0).size(); });
  g_batchDocs = n;
  state.counters["docs"] = double(n);
}
// The headers read raw and the chosen ones' bytes written raw into one room,
// as the path copies each chosen header out once.
void BM_BatchRawRead(benchmark::State& state) {
  bench::familyStore();
  const std::vector<QString> in{fileTable().nz_a.path};
  const bench::PageBuffer record(size_t(Naklad_1::kSize), 1);
  bench::PageBuffer out(size_t(Naklad_1::kSize) * std::max<size_t>(g_batchDocs, 1));
  bench::timedLoop(state, g_batchRaw, [&] {
    benchmark::DoNotOptimize(bench::readFilesRaw(in));
    for (size_t k = 0; k < g_batchDocs; ++k)
      std::memcpy(out.data() + k * size_t(Naklad_1::kSize), record.data(), size_t(Naklad_1::kSize));
    benchmark::ClobberMemory();
  });
}

QByteArray g_page;  // the page the path wrote, for the raw write
void BM_MailPage(benchmark::State& state) {
  QString page;
  reportText();  // made before the timed runs
  bench::timedLoop(state, g_mail, [&] { page = orders::WritePstMailPage(reportText()); });
  QFile f(page);
  f.open(QIODevice::ReadOnly);
  g_page = f.readAll();
  state.counters["bytes"] = double(g_page.size());
  bench::Digest d;
  d.add(g_page);
  d.print("mailing: the page");
}
void BM_MailRawRead(benchmark::State& state) {
  const std::vector<QString> in{reportText()};
  const QByteArray out = QFile::encodeName(bench::familyStore().root() + QStringLiteral("/raw-page.htm"));
  bench::timedLoop(state, g_mailRaw, [&] {
    benchmark::DoNotOptimize(bench::readFilesRaw(in));
    benchmark::DoNotOptimize(bench::writeFileRaw(out, g_page));
  });
}

// The article map's file, written once: every marketplace run reads it,
// whichever of them runs first. Each article maps to kEntries goods.
QString articleMapFile() {
  static const bool saved = [] {
    bench::familyStore();
    orders::ArticleMap map;
    map.reserve(kArticles);
    for (int i = 0; i < kArticles; ++i)
      map.emplace_back(QStringLiteral("ART-%1").arg(i), QStringLiteral("%1/6+%2").arg(1 + i).arg(1 + (i + 7) % kArticles));
    orders::SaveArticleMap(map);
    return true;
  }();
  (void)saved;
  return orders::ArticleMapPath();
}

// The map read raw and the invoice lines' records written raw, a shipment's
// records at a time into one room, as the invoice maker is handed them.
void BM_MarketRawRead(benchmark::State& state) {
  const std::vector<QString> in{articleMapFile()};
  const bench::PageBuffer record(size_t(Prihod_2::kSize), 1);
  bench::PageBuffer shipment(size_t(Prihod_2::kSize) * kShipment * kEntries);
  bench::timedLoop(state, g_marketRaw, [&] {
    benchmark::DoNotOptimize(bench::readFilesRaw(in));
    for (int i = 0; i < kOrderLines; i += kShipment)
      writeRecordsRaw(record, shipment, size_t(std::min(kShipment, kOrderLines - i) * kEntries));
  });
}
// What the translation made: each invoice's lines as their records and its
// buyer, then every order line's outcome.
void digestLines(bench::Digest& d, const std::vector<TNkElem>& lines) {
  for (const TNkElem& e : lines) {
    d.bytes(e.tl.data(), Prihod_2::kSize);
    d.add(int64_t(e.CodeSek));
  }
  d.add(int64_t(lines.size()));
}

void BM_MarketTranslate(benchmark::State& state) {
  articleMapFile();
  std::vector<TRecOzon> list(kOrderLines);
  for (int i = 0; i < kOrderLines; ++i) {
    list[size_t(i)].Art = QStringLiteral("ART-%1").arg(int((int64_t(i) * 7919) % kArticles));
    list[size_t(i)].Kol = 1 + i % 3;
    list[size_t(i)].Cen = 100;
    list[size_t(i)].PackNum = QStringLiteral("P%1").arg(i / kShipment);
  }
  size_t lines = 0;
  int made = 0;
  const orders::MarketSettings settings;
  bench::Digest d;
  std::vector<TRecOzon> work;
  for (auto _ : state) {
    // The window holds the list; each run starts from the unprocessed one.
    work = list;
    d.reset();
    bench::RunTimer t;
    const orders::ArticleMap map = orders::LoadArticleMap();
    lines = 0;
    made = orders::ProcessNewOrders(work, map, settings, [&](std::vector<TNkElem>& l, int32_t buyer) {
      lines += l.size();
      if (bench::digestOn()) {
        digestLines(d, l);
        d.add(int64_t(buyer));
      }
      return int32_t(lines);
    });
    g_market = t.run();
    state.SetIterationTime(g_market.ms / 1000);
  }
  for (const TRecOzon& r : work) {
    d.add(int64_t(r.DocN));
    d.add(r.Info);
  }
  d.print("marketplace: the invoices' lines");
  state.counters["invoices"] = double(made);
  state.counters["lines"] = double(lines);
}

// The map read raw and the invoice lines' records filled bare: any
// translation of the order lines of kEntries goods each fills these, their
// goods code, quantity, price and shipment number set by the record's own
// setters.
void BM_MarketRawReadAndLines(benchmark::State& state) {
  const std::vector<QString> in{articleMapFile()};
  std::vector<QString> packs(kOrderLines / kShipment + 1);
  for (size_t k = 0; k < packs.size(); ++k) packs[k] = QStringLiteral("P%1").arg(k);
  std::vector<TNkElem> lines;
  bench::timedLoop(state, g_marketBare, [&] {
    uint64_t sum = bench::readFilesRaw(in);
    for (int i = 0; i < kOrderLines; ++i) {
      if (i % kShipment == 0) lines.clear();
      for (int e = 0; e < kEntries; ++e) {
        TNkElem& x = lines.emplace_back();
        x.tl.setNn(1 + (i + e * 7) % kArticles);
        x.tl.setKol((1 + i % 3) * (e == 0 ? 6.0 : 1.0));
        x.tl.setCzg(100.0 / (1 + i % 3));
        x.tl.setName2(packs[size_t(i / kShipment)]);
      }
      sum += lines.size();
    }
    benchmark::DoNotOptimize(sum);
  });
}

// The orders read raw and each order's line records written raw into one
// room, as the watcher's lines are filled order after order.
void BM_MemberRawRead(benchmark::State& state) {
  const std::vector<QString> in = orderFiles();
  const bench::PageBuffer record(size_t(Prihod_2::kSize), 1);
  bench::PageBuffer order(size_t(Prihod_2::kSize) * kLines);
  bench::timedLoop(state, g_memberRaw, [&] {
    for (const QString& f : in) {
      benchmark::DoNotOptimize(bench::readFilesRaw({f}));
      writeRecordsRaw(record, order, kLines);
    }
  });
}
// The files read raw and each order's 10,000 invoice line records filled
// bare: name, bar code in its two fields, quantity and price set by the
// record's own setters from their stored bytes made before, as the program
// stores them. Any reading of the orders fills these.
void BM_MemberRawReadAndLines(benchmark::State& state) {
  const std::vector<QString> in = orderFiles();
  std::vector<QByteArray> names(size_t(kOrders) * kLines), bars(size_t(kOrders) * kLines);
  for (size_t i = 0; i < names.size(); ++i) {
    names[i] = cp::toCp1251(QStringLiteral("Товар %1").arg(i));
    bars[i] = QByteArray::number(4600000000000LL + qint64(i));
  }
  const auto view = [](const QByteArray& b) { return std::string_view(b.constData(), size_t(b.size())); };
  std::vector<TNkElem> lines;
  bench::timedLoop(state, g_memberBareLines, [&] {
    uint64_t sum = 0;
    for (int k = 0; k < kOrders; ++k) {
      sum += bench::readFilesRaw({in[size_t(k)]});
      lines.clear();
      for (int i = 0; i < kLines; ++i) {
        const size_t at = size_t(k) * kLines + size_t(i);
        TNkElem& x = lines.emplace_back();
        x.tl.setNameView(view(names[at]));
        x.tl.setKol(1 + i % 4);
        x.tl.setName6View(view(bars[at]));
        x.tl.setName8View(view(bars[at]));
        x.tl.setCzg(10.5 + i % 7);
      }
      sum += lines.size();
    }
    benchmark::DoNotOptimize(sum);
  });
}
// The XML library's own work on the same bytes: each file read whole and
// parsed as its nearest one-byte page (the library has no Windows-1251), no
// line taken. Any reading of the orders pays at least this.
void BM_MemberBareParse(benchmark::State& state) {
  const std::vector<QString> in = orderFiles();
  size_t nodes = 0;
  bench::timedLoop(state, g_memberBare, [&] {
    for (const QString& path : in) {
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("order not opened");
      const QByteArray bytes = f.readAll();
      pugi::xml_document doc;
      if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_latin1))
        throw std::runtime_error("order not parsed");
      nodes += size_t(doc.first_child() ? 1 : 0);
    }
  });
  benchmark::DoNotOptimize(nodes);
}
void BM_MemberOrderRead(benchmark::State& state) {
  size_t n = 0;
  const std::vector<QString> in = orderFiles();  // made before the timed runs
  std::vector<TNkElem> lines;
  orders::XmlLinesOrder order;
  bench::Digest d;
  bench::timedLoop(state, g_member, [&] {
    // As the watcher reads its folder with no goods by bar code: every line
    // of section 0, order after order into the same lines.
    d.reset();
    n = 0;
    for (const QString& path : in) {
      orders::ReadOrderLines(path, order, nullptr, lines);
      if (!order.scanned) throw std::runtime_error("order not read from its bytes");
      n += lines.size();
      if (bench::digestOn()) digestLines(d, lines);
    }
  });
  d.print("members: the orders' lines");
  state.counters["lines"] = double(n);
}

}  // namespace

// The path first: its raw side writes as many headers as it chose.
BENCHMARK(BM_BatchDocumentsToPrint)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchRawRead)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailPage)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailRawRead)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketRawRead)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketTranslate)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketRawReadAndLines)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberRawRead)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberRawReadAndLines)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberOrderRead)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberBareParse)->Iterations(lmw::bench::benchIterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("batch: the year's invoices in print order", g_batch, g_batchRaw, {}, "program",
                 "raw read + headers written");
  printRatioLine("mailing: a 10,000-line stock report made a page", g_mail, g_mailRaw, {}, "program",
                 "raw read and write");
  printRatioLine("marketplace: 100,000 order lines through a 300,000-article map into invoices", g_market,
                 g_marketRaw, {}, "program", "raw read + records written");
  printRatioLine("marketplace against the raw read and its 200,000 invoice line records filled bare", g_market,
                 g_marketBare, {}, "program", "raw read + bare records");
  printRatioLine("members: ten 10,000-line XML orders read", g_member, g_memberRaw, {}, "program",
                 "raw read + records written");
  printRatioLine("members against the raw read and their 100,000 invoice line records filled bare", g_member,
                 g_memberBareLines, {}, "program", "raw read + bare records");
  printRatioLine("members against the XML library's parse of the same files", g_member, g_memberBare, {}, "program",
                 "read and bare parse");
  return 0;
}
