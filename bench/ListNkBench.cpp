// The sales invoice register in file mode over 50,000 invoices of 20 lines:
// WorkFile (filters, sums, the print and the grid are left out of the
// timing only by what WorkFile does not do) against reading the same two
// files' bytes raw in the same run.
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

using namespace lmw;

namespace {

constexpr int kInvoices = 50000;
constexpr int kLines = 20;
double g_workMs = 0, g_rawMs = 0;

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
        h.setD(uint8_t(1 + (i + k) % 28));
        h.setM(3);
        h.setG(24);
        h.setF1(true);
        h.setF2(true);
        h.setKod(1002 + (i + k) % 300);
        h.setBp((i + k) * (kLines + 1));
        h.setEp((i + k) * (kLines + 1) + kLines);
        nt.writeMany(qint64(i + k) * (kLines + 1), kLines + 1, lines.data());
      }
      nz.writeMany(i, 1000, heads.data());
    }
    reports::InitParamRec();
    reports::ParamRec().db = 1, reports::ParamRec().mb = 3, reports::ParamRec().gb = 24;
    reports::ParamRec().de = 1, reports::ParamRec().me = 4, reports::ParamRec().ge = 24;
  }
};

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
  std::vector<char> buf(1 << 20);
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    qint64 total = 0;
    for (const QString& p : {fileTable().nz_a.path, fileTable().nt_a.path}) {
      const int fd = ::open(p.toLocal8Bit().constData(), O_RDONLY);
      ssize_t n;
      while ((n = ::read(fd, buf.data(), buf.size())) > 0) total += n;
      ::close(fd);
    }
    g_rawMs = double(t.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return runRatioBenchmarks(argc, argv, g_workMs, g_rawMs); }
