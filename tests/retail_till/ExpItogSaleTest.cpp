// The export of sales totals read back by a Python reader in both code
// pages: quantities and average prices per barcode over the period, the end
// day left out, other accounts and unposted invoices left out, zero totals
// dropped; the documents menu and the export window.
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "TillFixture.h"
#include "base/messages/MessageCatalog.h"
#include "docs/retail/ExpItogSale.h"
#include "docs/retail/ui/FormSNkl.h"
#include "shell/start/StartKeys.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

class ExpItog : public TillFile {
 protected:
  QTemporaryDir out;
  // A sale of day `day` of March 2024 on account `h`.
  void sale(int32_t n, int day, int16_t h, std::vector<Prihod_2> rows, bool posted = true) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1001);
    z.setD(static_cast<uint8_t>(day));
    z.setM(3);
    z.setG(24);
    z.setH(h);
    z.setF1(posted);
    z.setF2(true);
    appendStoredInvoice(z, std::move(rows));
  }
  static Prihod_2 coded(const QString& code, const QString& name, double kol, double czg, double cz = 5,
                        double kmp = 1) {
    Prihod_2 t = line(1, name, kol, czg);
    t.setName6(code);
    t.setCz(cz);
    t.setKmp(kmp);
    return t;
  }
  QList<QJsonObject> read(const QString& path, const char* encoding) {
    QProcess p;
    p.start(QStringLiteral("python3"),
            {fixturePath(QStringLiteral("retail_till/read_totals.py")), path, QString::fromLatin1(encoding)});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<QJsonObject> r;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
      if (!l.trimmed().isEmpty()) r << QJsonDocument::fromJson(l).object();
    return r;
  }
};

TEST_F(ExpItog, TotalsPerBarcodeInBothCodePages) {
  // The barcode is matched byte for byte and written without its blanks.
  sale(1, 1, 0, {coded(" 4600001 ", QStringLiteral("Хлеб__ "), 2, 10), coded("4600002", QStringLiteral("Сок"), 1, 7)});
  sale(2, 5, 0, {coded(" 4600001 ", QStringLiteral("Другое имя"), 3, 12, 6)});
  sale(3, 6, 0, {coded("4600002", QStringLiteral("Сок"), -1, 7)});  // a return cancels the juice
  sale(4, 16, 0, {coded(" 4600001 ", QStringLiteral("Хлеб"), 100, 1)});  // the end day is left out
  sale(5, 2, 1, {coded(" 4600001 ", QStringLiteral("Хлеб"), 100, 1)});   // another account
  sale(6, 2, 0, {coded(" 4600001 ", QStringLiteral("Хлеб"), 100, 1)}, false);  // not accepted
  sale(-7, 2, 0, {coded(" 4600001 ", QStringLiteral("Хлеб"), 100, 1)});  // deleted
  TExpItogSale e;
  e.WorkDir = out.path();
  e.SelSh = 0;
  QString err;
  ASSERT_TRUE(e.RunExport(QStringLiteral("01.03.24"), QStringLiteral("16.03.24"), &err)) << err.toStdString();
  for (const char* suffix : {"_1251.txt", "_866.txt"}) {
    const QString path = TExpItogSale::FileName(out.path(), "01.03.24", "16.03.24", suffix);
    const auto rows = read(path, suffix[1] == '1' ? "cp1251" : "cp866");
    ASSERT_EQ(rows.size(), 1) << suffix;
    EXPECT_EQ(rows[0]["code"].toString(), QStringLiteral("4600001"));
    EXPECT_EQ(rows[0]["name"].toString(), QStringLiteral("Хлеб"));
    EXPECT_DOUBLE_EQ(rows[0]["kol"].toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(rows[0]["avg"].toDouble(), 11.2);
    EXPECT_DOUBLE_EQ(rows[0]["cz"].toDouble(), 5.0);  // of the first line
    EXPECT_DOUBLE_EQ(rows[0]["kmp"].toDouble(), 1.0);
  }
  EXPECT_EQ(boxes.rec.journal.back().text, QString::fromUtf16(FindMessage(244)->text));

  // All accounts: the other account's sale counts too.
  e.SelSh = -1;
  ASSERT_TRUE(e.RunExport(QStringLiteral("01.03.24"), QStringLiteral("16.03.24")));
  const auto all = read(TExpItogSale::FileName(out.path(), "01.03.24", "16.03.24", "_1251.txt"), "cp1251");
  ASSERT_EQ(all.size(), 1);
  EXPECT_DOUBLE_EQ(all[0]["kol"].toDouble(), 105.0);
}

// A name with the separator stays one field; in 866 its signs are the
// page's own (Ё, №) or their nearest (« » to '"', the dash to '-').
TEST_F(ExpItog, ANameKeepsItsFieldAndItsSignsInBothCodePages) {
  sale(1, 1, 0, {coded("4600001", QStringLiteral("Сок «Ёлочка»; 1 л — №5"), 2, 10)});
  TExpItogSale e;
  e.WorkDir = out.path();
  e.SelSh = 0;
  ASSERT_TRUE(e.RunExport(QStringLiteral("01.03.24"), QStringLiteral("16.03.24")));
  const auto win = read(TExpItogSale::FileName(out.path(), "01.03.24", "16.03.24", "_1251.txt"), "cp1251");
  ASSERT_EQ(win.size(), 1);
  EXPECT_EQ(win[0]["name"].toString(), QStringLiteral("Сок «Ёлочка»  1 л — №5"));
  const auto dos = read(TExpItogSale::FileName(out.path(), "01.03.24", "16.03.24", "_866.txt"), "cp866");
  ASSERT_EQ(dos.size(), 1);
  EXPECT_EQ(dos[0]["name"].toString(), QStringLiteral("Сок \"Ёлочка\"  1 л - №5"));
}

TEST_F(ExpItog, AnEmptyPeriodWritesEmptyFilesAndABadDateWritesNone) {
  sale(1, 1, 0, {coded("4600001", QStringLiteral("Хлеб"), 2, 10)});
  TExpItogSale e;
  e.WorkDir = out.path();
  ASSERT_TRUE(e.RunExport(QStringLiteral("01.03.24"), QStringLiteral("01.03.24")));
  for (const char* suffix : {"_1251.txt", "_866.txt"}) {
    QFileInfo f(TExpItogSale::FileName(out.path(), "01.03.24", "01.03.24", suffix));
    EXPECT_TRUE(f.exists());
    EXPECT_EQ(f.size(), 0);
  }
  QString err;
  EXPECT_FALSE(e.RunExport(QStringLiteral("32.03.24"), QStringLiteral("01.04.24"), &err));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_FALSE(QFile::exists(TExpItogSale::FileName(out.path(), "32.03.24", "01.04.24", "_1251.txt")));
  // A folder that cannot be written: refused, and the store lock is free.
  e.WorkDir = out.path() + "/missing";
  EXPECT_FALSE(e.RunExport(QStringLiteral("01.03.24"), QStringLiteral("02.03.24"), &err));
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST_F(ExpItog, TheDocumentsMenuDisablesThreeButtonsUnderShop3AndOpensTheExport) {
  shell::WindowRegistry& reg = shell::windowRegistry();
  registerShopWindows(reg);
  shell::startKeys().flags << QStringLiteral("SHOP3");
  {
    TFormShopRep m;
    m.show();
    EXPECT_FALSE(m.ButErrorKKM->isEnabled());
    EXPECT_FALSE(m.ButExport->isEnabled());
    EXPECT_FALSE(m.ButSale->isEnabled());
    EXPECT_TRUE(m.ButPrh->isEnabled());
  }
  shell::startKeys().flags.remove(QStringLiteral("SHOP3"));
  TFormShopRep m;
  m.show();
  ASSERT_TRUE(m.ButExport->isEnabled());
  m.ButExport->click();
  auto* w = dynamic_cast<TFormExpItogSale*>(reg.current(QStringLiteral("TFormExpItogSale")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComBoxSh->itemText(0), QStringLiteral("(все)"));
  sale(1, 1, 0, {coded("4600001", QStringLiteral("Хлеб"), 2, 10)});
  w->EdDir->setText(out.path());
  w->MEDataB->setText(QStringLiteral("01.03.24"));
  w->MEDataE->setText(QStringLiteral("02.03.24"));
  w->ButExport->click();
  EXPECT_EQ(read(TExpItogSale::FileName(out.path(), "01.03.24", "02.03.24", "_866.txt"), "cp866").size(), 1);
  w->close();
}

}  // namespace
}  // namespace lmw::test

namespace lmw::test {
namespace {

// A window not built yet: its class name is noted when it is made.
struct Noted : QObject, shell::PendingPresets {};

TEST_F(ExpItog, TheDocumentsMenuOpensTheReceiptListsOfTheSettingsAndTheErrorLog) {
  shell::WindowRegistry& reg = shell::windowRegistry();
  registerShopWindows(reg);
  QStringList made;
  reg.setPendingFactory([&](const shell::WindowRequest& r) -> QObject* {
    made << r.className;
    auto* p = new Noted;
    p->className = r.className;
    return p;
  });
  struct {
    bool fast, ukr;
    QStringList want;
  } cases[] = {{false, false, {"TFormPrh"}},
               {true, false, {"TFormPrh07"}},
               {false, true, {"TFormPrhUkr"}},
               {true, true, {"TFormPrh07", "TFormPrhUkr"}}};
  for (const auto& c : cases) {
    made.clear();
    globals().FlagUseFastOpt = c.fast;
    globals().FlagUseUkrPr = c.ukr;
    TFormShopRep m;
    m.ButPrh->click();
    EXPECT_EQ(made, c.want) << c.fast << c.ukr;
  }
  made.clear();
  TFormShopRep m;
  m.ButRepLNk->click();
  m.ButRepNegativ->click();
  m.ButName6->click();
  EXPECT_EQ(made, (QStringList{"TFormListNk", "TFormRepNegativ", "TFormEditName6"}));
  reg.setPendingFactory(nullptr);
}

}  // namespace
}  // namespace lmw::test
