// The sales invoice register in file mode over 50,000 invoices of 20 lines:
// WorkFile against reading the same two files' bytes raw in the same run;
// and the handheld debt list with 200,000 money operations against a raw
// read of the headers and the operations.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "BenchRatio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "base/Globals.h"
#include "platform/fs/RecordFile.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListNk.h"
#include "store/FileTable.h"
#include "store/RecordsDocs.h"
#include "store/RecordsMoney.h"

using namespace lmw;

namespace {

constexpr int kInvoices = 50000;
constexpr int kLines = 20;
constexpr int kOperations = 200000;
double g_workMs = 0, g_rawMs = 0, g_debtMs = 0, g_rawDebtMs = 0;

struct Store {
  QTemporaryDir tmp;
  Store() {
    const QString base = tmp.path() + "/base";
    QDir().mkpath(base + "/dat");
    QDir().mkpath(base + "/COMMON");
    QDir().mkpath(tmp.path() + "/temp");
    Globals& g = globals();
    g.DirBase = base;
    g.DirCommon = base + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    g.FlagVideoS = false;
    for (const char* f : {"/dat/blockf.dat", "/dat/binfo.dat"}) {
      QFile x(base + f);
      x.open(QIODevice::WriteOnly);
    }
    AssignFileNames();
    fs::RecordFile nz(fileTable().nz_a.path, Naklad_1::kSize), nt(fileTable().nt_a.path, Prihod_2::kSize);
    nz.rewrite();
    nt.rewrite();
    std::vector<Prihod_2> lines(kLines + 1);
    for (int j = 1; j <= kLines; ++j) {
      Prihod_2& t = lines[size_t(j)];
      t.setNn(j);
      t.setS(uint8_t(1 + j % 5));
      t.setSek(1);
      t.setKol(j);
      t.setCen(10);
      t.setCzg(12);
      t.setCz(8);
      t.setPnds(j % 2 ? 20 : 10);
    }
    std::vector<Naklad_1> heads(1000);
    for (int i = 0; i < kInvoices; i += 1000) {
      for (int k = 0; k < 1000; ++k) {
        Naklad_1& h = heads[size_t(k)];
        h.setN(i + k + 1);
        // Within the last month: inside the run's period and the debt list's.
        const QDate d = QDate::currentDate().addDays(-((i + k) % 28));
        h.setD(uint8_t(d.day()));
        h.setM(uint8_t(d.month()));
        h.setG(uint8_t(d.year() % 100));
        h.setF1(true);
        h.setF2(true);
        h.setKod(1002 + (i + k) % 300);
        h.setBp((i + k) * (kLines + 1));
        h.setEp((i + k) * (kLines + 1) + kLines);
        nt.writeMany(qint64(i + k) * (kLines + 1), kLines + 1, lines.data());
      }
      nz.writeMany(i, 1000, heads.data());
    }
    {
      fs::RecordFile bal(fileTable().balans.path, TAccountRec::kSize);
      bal.rewrite();
      std::vector<TAccountRec> ops(1000);
      for (int i = 0; i < kOperations; i += 1000) {
        for (int k = 0; k < 1000; ++k) {
          TAccountRec& a = ops[size_t(k)];
          const int inv = (i + k) % kInvoices;
          a.setN(i + k + 1);
          a.setKodI(1002 + inv % 300);
          a.setDNom(inv + 1);
          a.setSum(5);
        }
        bal.writeMany(i, 1000, ops.data());
      }
    }
    reports::InitParamRec();
    const QDate b = QDate::currentDate().addDays(-30), e = QDate::currentDate().addDays(1);
    TParamRec& p = reports::ParamRec();
    p.db = uint16_t(b.day()), p.mb = uint16_t(b.month()), p.gb = uint16_t(b.year() % 100);
    p.de = uint16_t(e.day()), p.me = uint16_t(e.month()), p.ge = uint16_t(e.year() % 100);
  }
};

// Reads the files' bytes as fast as the system gives them.
qint64 rawRead(std::initializer_list<QString> paths) {
  static std::vector<char> buf(1 << 20);
  qint64 total = 0;
  for (const QString& p : paths) {
    const int fd = ::open(p.toLocal8Bit().constData(), O_RDONLY);
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) total += n;
    ::close(fd);
  }
  return total;
}

Store& store() {
  static Store s;
  return s;
}

void BM_WorkFile(benchmark::State& state) {
  store();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    reports::TListNk nk;
    nk.ReadConditions();
    nk.WorkFile();
    g_workMs = double(t.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(nk.StGRep.size());
  }
}
BENCHMARK(BM_WorkFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawRead(benchmark::State& state) {
  store();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const qint64 total = rawRead({fileTable().nz_a.path, fileTable().nt_a.path});
    g_rawMs = double(t.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DebtList(benchmark::State& state) {
  store();
  std::array<int32_t, 25> all{};
  all[0] = -1;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    reports::TListNk nk;
    nk.ExportInPPC(all, globals().DirTemp + "/ppc", false);
    g_debtMs = double(t.nsecsElapsed()) / 1e6;
  }
}
BENCHMARK(BM_DebtList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawDebtRead(benchmark::State& state) {
  store();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const qint64 total = rawRead({fileTable().nz_a.path, fileTable().balans.path});
    g_rawDebtMs = double(t.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RawDebtRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const int rc = runRatioBenchmarks(argc, argv, g_workMs, g_rawMs);
  if (g_debtMs > 0 && g_rawDebtMs > 0)
    std::printf("debt list %.0f ms, raw read %.0f ms, ratio %.2f\n", g_debtMs, g_rawDebtMs, g_debtMs / g_rawDebtMs);
  return rc;
}
