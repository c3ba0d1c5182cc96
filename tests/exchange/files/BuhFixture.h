#pragma once
// The accounting export's tests: the same documents and counterparties in a
// temporary data folder (file mode) or an embedded database (SQL mode), the
// directory loaded from them, and the independent reader of the transfer
// files (fixtures/buhparse.py).
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "clients/KlientView.h"
#include "db/DataMod.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "support/SharedState.h"
#include "support/SqlFixture.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"

// Texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace lmw::test {

// A line of a document: code, name, quantity, prices, VAT.
struct LineDesc {
  double nn;
  QString name;
  double kol, czg, pnds = 20, cz = 0, cen = 0, cbut = 0;
  QString unit = QStringLiteral("шт");
  int sub_gr = 0;
};

inline Prihod_2 lineOf(const LineDesc& s) {
  Prihod_2 t;
  t.setNn(s.nn);
  t.setName(s.name);
  t.setKol(s.kol);
  t.setCzg(s.czg);
  t.setCz(s.cz);
  t.setCen(s.cen);
  t.setCbut(s.cbut);
  t.setPnds(s.pnds);
  t.setName7(s.unit);
  t.setSub_gr(uint8_t(s.sub_gr));
  t.setS(1);
  t.setSek(1);
  return t;
}

template <class H>
void dated(H& h, int32_t n, int d, int m = 3, int g = 24) {
  h.setN(n);
  h.setD(uint8_t(d));
  h.setM(uint8_t(m));
  h.setG(uint8_t(g));
  h.setF1(true);
  h.setF2(true);
  h.setKurs(1);
}

// Mode false: file mode on a data folder; true: SQL mode on the embedded
// engine. Both hold the same documents once written through this fixture.
class BuhEnv : public SqlFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // The export windows read their last options from the shared profile
  // files and store them as they close: each test starts from none and
  // leaves them as it found them.
  ScopedSharedIni keepIni;
  StoreFolder folder;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 20), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  TKlientDir dir;
  QString out;  // the export folder
  bool sql() const { return GetParam(); }

  void SetUp() override {
    SqlFixture::SetUp();
    freshSharedState();
    Globals& g = globals();
    g.FlagSQL = sql();
    g.FlagVideoS = false;
    g.DigitsKol = 2;
    g.DigCen = 2;
    g.BaseName.clear();
    g.ConfigCode.clear();
    g.RDirOrig = g.DirRCopy = g.DirBase;
    g.CommonDirOrig = g.CommonDirCopy = g.DirCommon;
    DataMod().DisConnectDB();
    out = folder.tmp.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    // Accounts 1 (warehouse), 2 (cash), 3 (bank); group 101; clients.
    account(1, QStringLiteral("Склад"));
    account(2, QStringLiteral("Касса"));
    account(3, QStringLiteral("Банк"));
    client(101, QStringLiteral("Покупатели"), {}, {}, 0);
    client(1001, QStringLiteral("ООО Ромашка"), QStringLiteral("7701234567"), QStringLiteral("770101001"), 101,
           QStringLiteral("UID-1"));
    client(1002, QStringLiteral("ИП Лютиков"), QStringLiteral("770212345678"), QString(), 101);
    client(1003, QStringLiteral("Без ИНН"), QString(), QString(), 101);
    flushCards();
    if (!sql()) {
      // The document files of a new data folder, empty.
      const FileTable& ft = fileTable();
      for (const StoreFile* f : {&ft.nz_a, &ft.nt_a, &ft.pz_a, &ft.pt_a, &ft.vz_a, &ft.vt_a, &ft.wz_a, &ft.wt_a,
                                 &ft.az_a, &ft.at_a, &ft.balans})
        writeFile(f->path, QByteArray());
    }
    dir.Init();
    SetKlientDir(&dir);
  }
  void TearDown() override {
    test::uninstallKlientDir();
    DataMod().DisConnectDB();
  }

  // ---- counterparties ----
  std::vector<Pk> cards_, accounts_;
  void account(int code, const QString& name) {
    Pk c;
    c.setKod(code);
    c.setName(name);
    accounts_.push_back(c);
  }
  void client(int code, const QString& name, const QString& inn, const QString& kpp, int gr,
              const QString& uid = QString()) {
    Pk c;
    c.setKod(code);
    c.setName(name);
    c.setFullName(name + QStringLiteral(" полное"));
    c.setInn(inn);
    c.setKpp(kpp);
    c.setAdress(QStringLiteral("Москва, ул. Луговая, 1"));
    c.setUID(uid);
    c.setGrKod(gr);
    c.set_GrKod(int16_t(gr));
    cards_.push_back(c);
  }
  void flushCards() {
    if (sql()) {
      for (const Pk& c : accounts_) ASSERT_TRUE(dm->InsertKlient(1, c, true)) << dm->lastError().toStdString();
      for (const Pk& c : cards_)
        ASSERT_TRUE(dm->InsertKlient(c.kod() < 1000 ? 3 : 2, c, true)) << dm->lastError().toStdString();
      DataMod().DisConnectDB();
      return;
    }
    auto write = [](const StoreFile& f, const std::vector<Pk>& cards, int count) {
      TypedFile<Pk> file(f);
      file.rewrite();
      for (int i = 0; i < count; ++i) {
        Pk empty;
        empty.setKod(-1);
        empty.setHh(-1);
        for (const Pk& c : cards)
          if (c.kod() == i) {
            empty = c;
            empty.setHh(i);
          }
        file.write(i, empty);
      }
      file.close();
    };
    write(fileTable().bz_pk, accounts_, 101);
    write(fileTable().klient, cards_, 1004);
  }

  // ---- documents, in both modes ----
  void nkl(Naklad_1 h, const std::vector<LineDesc>& lines) { store(h, lines, fileTable().nz_a, fileTable().nt_a); }
  void prh(Prihod_1 h, const std::vector<LineDesc>& lines) { store(h, lines, fileTable().pz_a, fileTable().pt_a); }
  void vnk(Vdok_1 h, const std::vector<LineDesc>& lines) { store(h, lines, fileTable().vz_a, fileTable().vt_a); }
  template <class H>
  void store(H h, const std::vector<LineDesc>& descs, const StoreFile& heads, const StoreFile& linesFile) {
    std::vector<Prihod_2> lines;
    for (const LineDesc& s : descs) lines.push_back(lineOf(s));
    // Production acts stay in the data folder in both modes: the database keeps none.
    if (sql() && !std::is_same_v<H, Work_1>) {
      int32_t id = 0;
      if constexpr (std::is_same_v<H, Naklad_1>) id = DataMod().SaveNewNkl(h, lines);
      if constexpr (std::is_same_v<H, Prihod_1>) id = DataMod().SaveNewPrh(h, lines);
      if constexpr (std::is_same_v<H, Vdok_1>) id = DataMod().SaveNewVnk(h, lines);
      ASSERT_GT(id, 0) << DataMod().lastError().toStdString();
      return;
    }
    TypedFile<Prihod_2> lf(linesFile);
    if (!lf.tryOpen()) lf.rewrite();
    Prihod_2 nul;
    nul.setName(QStringLiteral("W-NUL"));
    nul.setNn(-1);
    const qint64 bp = lf.append(nul);
    for (const Prihod_2& t : lines) lf.append(t);
    lf.close();
    h.setBp(int32_t(bp));
    h.setEp(int32_t(bp + qint64(lines.size())));
    TypedFile<H> hf(heads);
    if (!hf.tryOpen()) hf.rewrite();
    hf.append(h);
    hf.close();
  }
  void money(const TAccountRec& r) {
    if (sql()) {
      ASSERT_GT(DataMod().InsertBalans(r, true), 0) << DataMod().lastError().toStdString();
      return;
    }
    TypedFile<TAccountRec> f(fileTable().balans);
    if (!f.tryOpen()) f.rewrite();
    f.append(r);
    f.close();
  }

  // The whole March 2024 of sales invoices into `out`.
  exchange::TBuhInfo runNkl(exchange::TExpBuh7& e) {
    e.cond.UseNkl = true;
    e.cond.DtB = EncodeDateSafe(1, 3, 24);
    e.cond.DtE = EncodeDateSafe(1, 4, 24);
    e.cond.Dir = out;
    return e.Work();
  }

  // The parsed files of a folder; a broken layout fails the test.
  QJsonObject parse(const QString& folderPath) {
    QProcess p;
    p.start(QStringLiteral("python3"), {fixturePath(QStringLiteral("exchange/files/fixtures/buhparse.py")), folderPath});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
      ADD_FAILURE() << "parser: " << p.readAllStandardError().toStdString();
      return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }
  // A transfer file's lines (Windows-1251, CR LF).
  QStringList lines(const QString& name, const QString& at = QString()) {
    const QByteArray b = readFile((at.isEmpty() ? out : at) + QLatin1Char('/') + name);
    QStringList l = cp::fromCp1251(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
  }
};

inline std::string modeName(const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sql" : "File"; }

}  // namespace lmw::test
