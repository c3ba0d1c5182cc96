// The virtual warehouse exchange from a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account), in file mode or from the database the folder
// was moved into, to a virtual warehouse the program also made itself, both
// through the exchange's window; the warehouse's goods list as a new
// invoice offers it, and its files read back apart from the program
// (production.py, fixtures/wpread.py), against figures worked by hand.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include "exchange/ProgramFolderEnv.h"
#include "exchange/files/ui/FormPortalV.h"
#include "exchange/files/ui/FormWorkplace.h"
#include "shell/WindowRegistry.h"

namespace lmw::test {
namespace {

class ProgramFolderVirtual : public ProgramFolderExchange {
 protected:
  static exchange::TFormPortalV* window() {
    shell::WindowRequest r;
    r.className = QStringLiteral("TFormPortalV");
    r.subsystem = 27;
    return qobject_cast<exchange::TFormPortalV*>(shell::windowRegistry().create(r));
  }
  void check(bool sql);
};

// By hand: the warehouse takes over the goods, the tea with 7 on the main
// warehouse and the 4 moved to the second account, the coffee with 18, and
// the three invoices of the 14th and 15th (5 teas to the buyer; 3 teas and
// 2 coffees to the buyer; a tea to the one-time buyer) and yesterday's
// receipt of 20 of each.
void ProgramFolderVirtual::check(bool sql) {
  exchange::registerWorkplaceWindows(shell::windowRegistry());
  if (sql) {
    toDatabase();
    ASSERT_FALSE(HasFailure());
  }
  const QString vd = tmp.path() + QStringLiteral("/virtual");
  {
    auto* w = window();
    ASSERT_NE(w, nullptr);
    w->EdMobDir->setText(vd);
    w->DTPBegin->setDate(QDate(2024, 3, 14));
    w->DTPEnd->setDate(QDate(2024, 3, 16));
    w->CBoxNkl->setChecked(true);
    w->CBoxPr->setChecked(true);
    w->CBoxFile->setChecked(true);
    w->ButExport->click();
    delete w;
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  }

  // The virtual warehouse: a new folder of its own, in file mode.
  Globals& g = globals();
  g.FlagSQL = false;
  g.RepSQLMode = false;
  g.IsVirtual = true;
  MakeFreshFolder(tmp.path() + QStringLiteral("/V"));
  {
    auto* w = window();
    ASSERT_NE(w, nullptr);
    w->EdMobDir->setText(vd);
    w->CBoxNklImp->setChecked(true);
    w->CBoxPrImp->setChecked(true);
    w->CBoxFileImp->setChecked(true);
    boxes.rec.clear();
    w->ButImport->click();
    delete w;
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  }
  InstallKlientDir();
  KlientDir().ClearReadFlags();
  // The goods a new invoice of the warehouse offers.
  EXPECT_EQ(NewInvoiceFillList(), (std::vector<double>{1001, 1002}));
  // The cards and their stock per account as stored (the record 0 no card).
  const QJsonObject prod =
      QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("production.py")), g.DirBase})).object();
  QStringList stock;
  for (const QJsonValue& v : prod["stock"].toArray()) {
    if (v["rec"].toInt() == 0) continue;
    QString name = v["name"].toString();
    while (name.endsWith(QLatin1Char('_'))) name.chop(1);
    QStringList kol;
    const QJsonObject k = v["kol"].toObject();
    for (auto it = k.begin(); it != k.end(); ++it) kol << it.key() + QLatin1Char(':') + QString::number(it.value().toDouble());
    stock << QString::number(v["model"].toDouble()) + QLatin1Char(' ') + name + QLatin1Char(' ') + kol.join(QLatin1Char(','));
  }
  EXPECT_EQ(stock, (QStringList{QStringLiteral("1001 Чай 0:7,1:4"), QStringLiteral("1002 Кофе 0:18")}));
  // The documents, numbered in the warehouse from 1.
  const QJsonObject docs =
      QJsonDocument::fromJson(runFixture({fixturePath(QStringLiteral("exchange/files/fixtures/wpread.py")), g.DirBase}))
          .object();
  QStringList nz;
  for (const QJsonValue& v : docs["nz"].toArray()) {
    QStringList lines;
    const QJsonArray l = v["lines"].toArray();
    for (qsizetype i = 1; i < l.size(); ++i)  // after the placeholder line
      lines << QString::number(l[i]["nn"].toDouble()) + QLatin1Char('x') + QString::number(l[i]["kol"].toDouble());
    lines.sort();
    nz << QStringLiteral("%1 %2.%3 %4 %5")
              .arg(v["n"].toInt())
              .arg(v["d"].toInt())
              .arg(v["m"].toInt())
              .arg(v["kod"].toInt())
              .arg(lines.join(QLatin1Char(' ')));
  }
  nz.sort();
  EXPECT_EQ(nz, (QStringList{QStringLiteral("1 14.3 1002 1001x5"), QStringLiteral("2 15.3 1002 1001x3 1002x2"),
                             QStringLiteral("3 15.3 1001 1001x1")}));
  const QJsonArray pz = docs["pz"].toArray();
  ASSERT_EQ(pz.size(), 1);
  EXPECT_EQ(pz[0]["n"].toInt(), 1);
  EXPECT_EQ(pz[0]["k_p"].toInt(), 1001);
}

TEST_F(ProgramFolderVirtual, TheWarehouseTakesTheFoldersGoodsAndDocuments) { check(false); }
TEST_F(ProgramFolderVirtual, TheWarehouseTakesTheDatabasesGoodsAndDocuments) { check(true); }

}  // namespace
}  // namespace lmw::test
