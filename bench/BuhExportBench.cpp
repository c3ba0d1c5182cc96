// The accounting export in file mode over 10,000 invoices of 20 lines:
// the period run against a raw read of the two store files it reads plus a
// plain write of the same bytes it writes, in the same run.
#include "BenchRatio.h"

#include "BenchDigest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "base/Globals.h"
#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kInvoices = 10000;
constexpr int kLines = 20;

struct Store {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-buh-bench-XXXXXX")};
  Store() {
    for (const char* d : {"/base/dat", "/base/COMMON", "/temp", "/out", "/raw"}) QDir().mkpath(tmp.path() + d);
    for (const char* f : {"/base/dat/blockf.dat", "/base/dat/binfo.dat"}) {
      QFile x(tmp.path() + f);
      x.open(QIODevice::WriteOnly);
    }
    Globals& g = globals();
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    g.FlagSQL = false;
    AssignFileNames();
    const FileTable& ft = fileTable();
    for (const StoreFile* f : {&ft.pz_a, &ft.pt_a, &ft.vz_a, &ft.vt_a, &ft.wz_a, &ft.wt_a, &ft.balans}) {
      QFile x(f->path);
      x.open(QIODevice::WriteOnly);
    }
    TypedFile<Pk> kl(ft.klient);
    kl.rewrite();
    for (int i = 0; i < 1300; ++i) {
      Pk c;
      c.setKod(i >= 1001 ? i : -1);
      c.setHh(i);
      if (i >= 1001) {
        c.setName(QStringLiteral("Покупатель %1").arg(i));
        c.setInn(QStringLiteral("7701%1").arg(i, 6, 10, QLatin1Char('0')));
      }
      kl.write(i, c);
    }
    kl.close();
    fs::RecordFile nz(ft.nz_a.path, Naklad_1::kSize), nt(ft.nt_a.path, Prihod_2::kSize);
    nz.rewrite();
    nt.rewrite();
    std::vector<Prihod_2> lines(kLines + 1);
    for (int j = 1; j <= kLines; ++j) {
      Prihod_2& t = lines[size_t(j)];
      t.setNn(j);
      t.setName(QStringLiteral("Товар номер %1").arg(j));
      t.setName7(QStringLiteral("шт"));
      t.setKol(j);
      t.setCzg(12.5);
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
        h.setKod(1001 + (i + k) % 290);
        h.setBp((i + k) * (kLines + 1));
        h.setEp((i + k) * (kLines + 1) + kLines);
        nt.writeMany(qint64(i + k) * (kLines + 1), kLines + 1, lines.data());
      }
      nz.writeMany(i, 1000, heads.data());
    }
  }
  QString out() const { return tmp.path() + "/out"; }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Store s;
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  exchange::TExpBuh7 e;
  e.cond.UseNkl = true;
  e.cond.DtB = EncodeDateSafe(1, 3, 24);
  e.cond.DtE = EncodeDateSafe(1, 4, 24);
  e.cond.Dir = s.out();
  e.Work();  // warm: the files exist and the caches hold the store
  // Each side by its median round: each round writes its files anew, and
  // one round in a few can take several times the others.
  std::vector<TimedRun> runs, raws;
  for (int k = 0; k < 3; ++k) {
    runs.push_back(bench::timedRun([&] { e.Work(); }));
    // What any export must do at least: read the headers and lines, write
    // the same bytes (read first, outside the timing).
    TimedRun raw = bench::timedRun([&] { bench::readFilesRaw({fileTable().nz_a.path, fileTable().nt_a.path}); });
    std::vector<std::pair<QString, QByteArray>> bytes;
    for (const QString& n : QDir(s.out()).entryList(QDir::Files)) {
      QFile in(s.out() + '/' + n);
      in.open(QIODevice::ReadOnly);
      bytes.emplace_back(n, in.readAll());
    }
    raw += bench::timedRun([&] {
      for (const auto& [n, b] : bytes) {
        QFile o(s.tmp.path() + "/raw/" + n);
        o.open(QIODevice::WriteOnly | QIODevice::Truncate);
        o.write(b);
      }
    });
    raws.push_back(raw);
  }
  bench::Digest files;
  if (bench::digestOn())
    for (const QString& n : QDir(s.out()).entryList(QDir::Files)) {
      files.add(n);
      files.file(s.out() + '/' + n);
    }
  SetKlientDir(nullptr);
  printRatioLine("accounting export, 10,000 invoices of 20 lines (file mode)", bench::medianRun(runs),
                 bench::medianRun(raws), {30.9, 3}, "program", "raw read and plain write");
  files.print("accounting export files");
  return 0;
}
