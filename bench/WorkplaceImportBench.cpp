// The import of a workplace exchange set of 2,000 invoices of 20 lines into
// a store of 400,000 documents with 100,000 goods translations, against a
// raw read of the set's two files plus an append of the same bytes to the
// store's files, in the same run. Its digest: the bytes each run appended
// to the store's headers and lines, and the tables, directory, counter and
// protocol (its first line, the time of the run, left out) it left.
#include "BenchDigest.h"
#include "BenchRatio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "exchange/files/workplace/Workplace.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsLists.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

constexpr int kSetInvoices = 2000;
constexpr int kLines = 20;
constexpr int kStoreDocs = 400000;
constexpr int kTranslations = 100000;

void makeEmpty(const QString& p) {
  QFile x(p);
  x.open(QIODevice::WriteOnly);
}

void writeInt(const QString& p, int32_t v) {
  fs::RecordFile f(p, 4);
  f.rewrite();
  f.append(&v);
  f.close();
}

struct Store {
  QTemporaryDir tmp{bench::benchRoot() + QStringLiteral("/lmw-wp-bench-XXXXXX")};
  QString set;
  Store() {
    set = tmp.path() + "/set";
    for (const char* d : {"/base/dat", "/base/COMMON", "/base/FAST", "/temp", "/set/DAT", "/set/COMMON", "/raw"})
      QDir().mkpath(tmp.path() + d);
    for (const char* f : {"/base/dat/blockf.dat", "/base/dat/binfo.dat"}) makeEmpty(tmp.path() + f);
    Globals& g = globals();
    g.DirBase = tmp.path() + "/base";
    g.DirCommon = g.DirBase + "/COMMON";
    g.DirTemp = tmp.path() + "/temp";
    g.FlagSQL = false;
    g.DBNumber = 1;
    AssignFileNames();
    const FileTable& ft = fileTable();
    writeInt(ft.version.path, 7);
    writeInt(set + "/DAT/version.dat", 7);
    writeInt(set + "/DAT/numwp.dat", 2);
    writeInt(ft.l_nn.path, 500000);
    makeEmpty(ft.nt_a.path);
    makeEmpty(ft.dcodekl.path);
    makeEmpty(set + "/DAT/dcodekl.dat");
    makeEmpty(set + "/DAT/dcodenn.dat");
    // The directories: 1,300 records each.
    for (const QString& p : {ft.klient.path, set + "/COMMON/klient.dat"}) {
      TypedFile<Pk> kl(p);
      kl.rewrite();
      for (int i = 0; i < 1300; ++i) {
        Pk c;
        c.setKod(i >= 1001 ? i : -1);
        c.setHh(i);
        if (i >= 1001) c.setName(QStringLiteral("Покупатель %1").arg(i));
        kl.append(c);
      }
      kl.close();
    }
    {  // 400,000 stored documents (headers without lines).
      fs::RecordFile nz(ft.nz_a.path, Naklad_1::kSize);
      nz.rewrite();
      std::vector<Naklad_1> heads(1000);
      for (int i = 0; i < kStoreDocs; i += 1000) {
        for (int k = 0; k < 1000; ++k) {
          Naklad_1& h = heads[size_t(k)];
          h.setN(i + k + 1);
          h.setF2(true);
          h.setBp(0);
          h.setEp(-1);
        }
        nz.writeMany(i, 1000, heads.data());
      }
      nz.close();
    }
    {  // 100,000 goods translations for database 2: codes 1.. to 100001..
      fs::RecordFile nn(ft.dcodenn.path, TDecodeNN::kSize);
      nn.rewrite();
      std::vector<TDecodeNN> recs(static_cast<size_t>(kTranslations));
      for (int i = 0; i < kTranslations; ++i) {
        recs[size_t(i)].setWP(2);
        recs[size_t(i)].setCode(i + 1);
        recs[size_t(i)].setLCode(100001 + i);
      }
      nn.writeMany(0, kTranslations, recs.data());
      nn.close();
    }
    {  // The set: 2,000 invoices of 20 lines, codes spread over the table.
      fs::RecordFile nz(set + "/DAT/nz_a.dat", Naklad_1::kSize), nt(set + "/DAT/nt_a.dat", Prihod_2::kSize);
      nz.rewrite();
      nt.rewrite();
      std::vector<Prihod_2> lines(kLines + 1);
      for (int i = 0; i < kSetInvoices; ++i) {
        for (int j = 1; j <= kLines; ++j) {
          Prihod_2& t = lines[size_t(j)];
          t.setNn(1 + (i * 37 + j * 4999) % kTranslations);
          t.setName(QStringLiteral("Товар %1").arg(j));
          t.setKol(j);
        }
        Naklad_1 h;
        h.setN(i + 1);
        h.setD(5);
        h.setM(3);
        h.setG(24);
        h.setF2(true);
        h.setKod(1001 + i % 290);
        h.setBp(i * (kLines + 1));
        h.setEp(i * (kLines + 1) + kLines);
        nt.writeMany(qint64(i) * (kLines + 1), kLines + 1, lines.data());
        nz.append(h.data());
      }
      nz.close();
      nt.close();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Store s;
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  exchange::TWorkplaceImport imp;
  imp.cond.UseNkl = true;
  imp.cond.DtB = EncodeDateSafe(1, 3, 24);
  imp.cond.DtE = EncodeDateSafe(1, 4, 24);
  imp.cond.Dir = s.set;
  // Each side by its median round: the import's writes of one round can
  // take several times their usual.
  std::vector<TimedRun> runs, raws;
  const FileTable& ft = fileTable();
  const QString setNz = s.set + "/DAT/nz_a.dat", setNt = s.set + "/DAT/nt_a.dat";
  bench::Digest sum;
  // The bytes of path from offset from on.
  const auto tail = [&](const QString& path, qint64 from) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return sum.add(int64_t(-1));
    f.seek(from);
    sum.add(f.readAll());
  };
  for (int k = 0; k < 3; ++k) {
    const qint64 nz0 = QFileInfo(ft.nz_a.path).size(), nt0 = QFileInfo(ft.nt_a.path).size();
    runs.push_back(bench::timedRun([&] { imp.Work(); }));
    if (bench::digestOn()) {
      tail(ft.nz_a.path, nz0);
      tail(ft.nt_a.path, nt0);
      for (const QString& p : {ft.dcodenn.path, ft.dcodekl.path, ft.klient.path, ft.l_nn.path}) sum.file(p);
      QFile p(exchange::WpProtocolPath());
      p.open(QIODevice::ReadOnly);
      const QByteArray prot = p.readAll();
      sum.add(prot.mid(prot.indexOf('\n') + 1));
    }
    // What any import must do at least: read the set's headers and lines,
    // append the same bytes to the store's two files.
    raws.push_back(bench::timedRun([&] {
      for (const auto& [from, to] : {std::pair{setNz, s.tmp.path() + "/raw/nz"}, std::pair{setNt, s.tmp.path() + "/raw/nt"}}) {
        QFile in(from);
        in.open(QIODevice::ReadOnly);
        QFile out(to);
        out.open(QIODevice::WriteOnly | QIODevice::Append);
        out.write(in.readAll());
      }
    }));
  }
  SetKlientDir(nullptr);
  printRatioLine("workplace import, 2,000 invoices of 20 lines into 400,000 documents", bench::medianRun(runs),
                 bench::medianRun(raws), {9.2, 5}, "program", "raw read and append");
  sum.print("workplace import");
  return 0;
}
