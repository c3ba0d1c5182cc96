#pragma once
// The invoice file exchanges' tests: an invoice editor's core with its goods
// list and lines in memory, its client and own organisation in the
// directory of either storage mode, the export folder, the file dialog and
// the message boxes answered from queues.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include "BuhFixture.h"
#include "base/messages/FileDialog.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/invoices/Nakl.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "shell/Config.h"

namespace lmw::test {

// With LMW_SHOTS set, the window as it stands into that folder, to be
// looked at under a real display.
inline void invoiceShot(QWidget* w, const char* name) {
  const QString dir = qEnvironmentVariable("LMW_SHOTS");
  if (dir.isEmpty() || !w) return;
  w->adjustSize();
  w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class InvoiceEnv : public BuhEnv {
 protected:
  ScopedFileDialogRecorder files;
  std::unique_ptr<TNakl> nk;
  DocFillHooks savedFill = docFillHooks();
  Pk org;

  void SetUp() override {
    BuhEnv::SetUp();
    QDir().mkpath(globals().DirTemp);
    globals().DefNDS = 0;
    globals().OptNkl = false;
    globals().UseSortN = false;
    org.setKod(101);
    org.setName(QStringLiteral("ООО Продавец"));
    org.setFullName(QStringLiteral("Общество \"Продавец\""));
    org.setInn(QStringLiteral("7700000001"));
    org.setKpp(QStringLiteral("770001001"));
    org.setAdress(QStringLiteral("Москва, ул. Складская, 5"));
    org.setBarcode(QStringLiteral("4600000000001"));
    writeOrg();
    nk = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
    Naklad_1& z = nk->zn;
    z.setN(1234);
    z.setD(31);
    z.setM(1);
    z.setG(24);
    z.setKod(1001);
    z.setOrg_code(0);
    z.setH(1);
    z.setKurs(1);
  }
  void TearDown() override {
    docFillHooks() = savedFill;
    nk.reset();
    BuhEnv::TearDown();
  }

  // The own organisation number 1: the card 101 of the organisations.
  void writeOrg() {
    if (sql()) {
      ASSERT_TRUE(dm->InsertKlient(4, org, true)) << dm->lastError().toStdString();
      DataMod().DisConnectDB();
    } else {
      TypedFile<Pk> f(fileTable().bz_pk);
      f.open();
      Pk empty;
      empty.setKod(-1);
      empty.setHh(-1);
      while (f.count() < 101) f.append(empty);
      Pk c = org;
      c.setHh(101);
      f.write(101, c);
      f.close();
    }
    dir.Init();
  }
  // Changes a client card (in cards_ and in the store).
  void updateClient(int32_t code, const std::function<void(Pk&)>& change) {
    for (Pk& c : cards_)
      if (c.kod() == code) {
        change(c);
        if (sql()) {
          dm->UpdateKlient(code < 1000 ? 3 : 2, c);
          DataMod().DisConnectDB();
        }
      }
    if (!sql()) {
      flushCards();
      writeOrg();
    }
    dir.Init();
  }

  TNkElem& line(double nn, const QString& name, double kol, double czg, double pnds = 20) {
    auto e = std::make_unique<TNkElem>();
    e->tl = lineOf({nn, name, kol, czg, pnds});
    TNkElem* p = e.get();
    nk->StGBody().AtInsert(nk->StGBody().Count(), std::move(e));
    return *p;
  }
  TBzElem& batch(double code, double kl, double pc, const QString& name = QStringLiteral("Товар")) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(code);
    e->b.setKl(kl);
    e->b.setP_c(pc);
    e->b.setZ_c(pc / 2);
    e->b.setName(name);
    e->b.setPs(1001);
    TBzElem* p = e.get();
    nk->StGBaza().AtInsert(nk->StGBaza().Count(), std::move(e));
    return *p;
  }
  // The python3 program of the fixtures with its arguments; its output.
  QByteArray python(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{fixturePath(QStringLiteral("exchange/files/fixtures/") + script)} + args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
      ADD_FAILURE() << script.toStdString() << ": " << p.readAllStandardError().toStdString();
      return {};
    }
    return p.readAllStandardOutput();
  }
};

}  // namespace lmw::test
