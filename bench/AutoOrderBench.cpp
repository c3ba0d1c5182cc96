// The handhelds' order intake: the first monitor's check cycle taking one
// order file of 200 lines from a representative's folder into a saved and
// posted sales invoice, over the family store's 10,000 goods and their
// stock, against reading raw in the same run the order file, baza.dat and
// b_kcc.dat.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "FamilyStore.h"
#include "clients/KlientDir.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"

using namespace lmw;

namespace {

constexpr int kOrderLines = 200;
TimedRun g_path, g_raw;
int g_n = 0;

QString folder() { return bench::familyStore().root() + QStringLiteral("/Ivanov"); }

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    Globals& g = globals();
    g.FlagVideoS = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DefShSkl = 0;
    g.WorkDay = 15;
    g.WorkMonth = 3;
    g.WorkYear = 2024;
    g.DirMobSyn = bench::familyStore().root() + QStringLiteral("/mobsyn");
    KlientDir().Init();
    QDir().mkpath(folder());
    orders::SaveFolderList(QString(), {folder()});
    return true;
  }();
  (void)once;
}

// The handheld's order file: a Baza row a line, then the Info row.
QString writeOrder(int n) {
  QByteArray b = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n";
  for (int i = 0; i < kOrderLines; ++i) {
    const int code = 2 + (i * 47 + n) % (bench::kFamilyGoods - 2);
    b += QStringLiteral("  <Baza>\r\n    <Name>Товар %1</Name>\r\n    <OstKol>0</OstKol>\r\n    <Cen>%2</Cen>\r\n"
                        "    <Kol>1</Kol>\r\n    <Code>%3</Code>\r\n    <Sale>0</Sale>\r\n    <Grup>Хлеб</Grup>\r\n"
                        "  </Baza>\r\n")
             .arg(code - 1)
             .arg(12 + code % 9)
             .arg(code)
             .toUtf8();
  }
  b += QStringLiteral("  <Info>\r\n    <DopInfo02>1010</DopInfo02>\r\n    <DopInfo05>0</DopInfo05>\r\n"
                      "    <DopInfo08>uid-%1</DopInfo08>\r\n    <DopInfo10>0</DopInfo10>\r\n"
                      "    <DateD>16.03.2024</DateD>\r\n    <DopInfo03>15.03.2024 9:30:00</DopInfo03>\r\n  </Info>\r\n"
                      "</NewDataSet>\r\n")
           .arg(n)
           .toUtf8();
  const QString path = folder() + QStringLiteral("/order%1.zz").arg(n);
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(b);
  return path;
}

void BM_RawReadSameFiles(benchmark::State& state) {
  setUp();
  const QString order = writeOrder(99999);
  std::vector<QString> files = bench::goodsFiles();
  files.push_back(order);
  bench::rawReadLoop(state, files, g_raw);
  QFile::remove(order);
}

void BM_OrderIntoInvoice(benchmark::State& state) {
  setUp();
  QString error;
  for (auto _ : state) {
    writeOrder(g_n++);
    reps::IntakeMonitor m(1, false);
    bench::RunTimer t;
    m.ButTestClick();
    g_path = t.run();
    state.SetIterationTime(g_path.ms / 1000);
    error = m.LastError;
  }
  fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize);
  z.open(fs::RecordFile::ReadOnly);
  state.counters["invoices"] = double(z.count() - bench::kFamilyDocs);
  if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
}

}  // namespace

BENCHMARK(BM_RawReadSameFiles)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderIntoInvoice)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("autoorder: a 200-line handheld order into a posted invoice", g_path, g_raw);
  return 0;
}
