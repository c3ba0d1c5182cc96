// The workplace exchange between two data folders the program made itself:
// the office's folder (goods from 1001, the first card in stock, documents
// of yesterday and today, a second account) copied for a shop, which the
// office synchronises as workplace 2; the shop's documents (and, apart,
// its orders) of the next day exported and imported by their menu windows,
// both folders then read back by fixtures/wpread.py, which knows the stored
// layouts and none of the program's code. The exchange runs in file mode only (its SQL side refuses
// it), so there is one storage mode here.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include "MenuRowWindow.h"
#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientEdit.h"
#include "docs/invoices/Nakl.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/files/ui/FormIEZ.h"
#include "exchange/files/ui/FormWorkplace.h"
#include "exchange/files/workplace/Workplace.h"
#include "shell/menu/MainF.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::test {
namespace {

class ProgramFolderWorkplace : public ProgramFolderExchange {
 protected:
  QString office, shop, set;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    exchange::registerWorkplaceWindows(shell::windowRegistry());
    office = globals().DirBase;
    use(office);  // its database number, as the start reads it
    shop = tmp.path() + QStringLiteral("/shop");
    set = tmp.path() + QStringLiteral("/set");
    QDir().mkpath(set);
  }
  // The program switched to the data folder base, as a start on it does.
  static void use(const QString& base) {
    Globals& g = globals();
    g.DirBase = base;
    g.DirCommon = base + QStringLiteral("/COMMON");
    g.DirTemp = base + QStringLiteral("/TEMP");
    g.DirFdir = base + QStringLiteral("/BLANK");
    AssignFileNames();
    shell::LoadNumWP();
    InstallKlientDir();
    KlientDir().ClearReadFlags();
  }
  static void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      const QString target = to + f.mid(from.size());
      QDir().mkpath(QFileInfo(target).absolutePath());
      ASSERT_TRUE(QFile::copy(f, target)) << target.toStdString();
    }
  }
  QJsonObject read(const QString& folder) {
    return QJsonDocument::fromJson(runFixture({fixturePath(QStringLiteral("exchange/files/fixtures/wpread.py")), folder}))
        .object();
  }
  // A window of the exchange menu run with its period and kinds, its
  // question answered "yes".
  template <class W>
  void runWindow(const char* item, bool prh) {
    W* w = windowOfMenuRow<W>(item);
    ASSERT_NE(w, nullptr);
    w->EdDir->setText(set);
    w->MEDataB->setText(QStringLiteral("16.03.24"));
    w->MEDataE->setText(QStringLiteral("17.03.24"));
    w->CBoxUseNkl->setChecked(true);
    w->CBoxUsePrh->setChecked(prh);
    w->CBoxAutoCalc->setChecked(false);
    boxes.rec.queueAnswer(MsgResult::Yes);
    w->ButWork->click();
    delete w;
    EXPECT_EQ(flatStoreLockDepth(), 0);
  }
};

// "number day.month counterparty" of each numbered document of a kind.
QStringList heads(const QJsonObject& folder, const char* kind, const char* counterparty) {
  QStringList out;
  for (const QJsonValue& v : folder[QLatin1String(kind)].toArray()) {
    const QJsonObject d = v.toObject();
    if (d[QStringLiteral("n")].toInt() > 0)
      out << QStringLiteral("%1 %2.%3 %4")
                 .arg(d[QStringLiteral("n")].toInt())
                 .arg(d[QStringLiteral("d")].toInt())
                 .arg(d[QStringLiteral("m")].toInt())
                 .arg(d[QLatin1String(counterparty)].toInt());
  }
  return out;
}

QStringList lines(const QJsonObject& doc) {
  QStringList out;
  const QJsonArray l = doc[QStringLiteral("lines")].toArray();
  for (qsizetype i = 1; i < l.size(); ++i) {  // the first is the placeholder
    const QJsonObject o = l[i].toObject();
    QString name = o[QStringLiteral("name")].toString();  // padded as the goods list pads it
    while (name.endsWith(QLatin1Char('_'))) name.chop(1);
    out << QString::number(o[QStringLiteral("nn")].toDouble()) + QLatin1Char(' ') + name +
               QLatin1Char(' ') + QString::number(o[QStringLiteral("kol")].toDouble());
  }
  out.sort();
  return out;
}

// The office synchronises with the shop's copy as workplace 2; then each
// enters a card of its own, both numbered 1003, and the shop a client of
// its own, also 1003 on its side. On the 16th the shop receives 10 of each
// card and sells 2 teas and 1 sugar to its client; the office takes the
// day in. By hand: the office's invoices 1 to 3 and receipt 1 stay, the
// shop's invoice comes in as the office's invoice 4 and its receipt as
// receipt 2; tea and coffee keep 1001 and 1002 (the synchronised codes),
// the shop's sugar gets the office's next free goods code 1004, not the
// office's flour 1003, and the shop's client is added to the office's
// directory under the next code, 1003, which the protocol tells.
TEST_F(ProgramFolderWorkplace, TheShopsDayComesToTheOfficeWithItsCodesTranslated) {
  {
    auto* w = windowOfMenuRow<exchange::TFormSinhro>("MenuSinhro");
    ASSERT_NE(w, nullptr);
    w->EdNum->setText(QStringLiteral("2"));
    boxes.rec.queueAnswer(MsgResult::Yes);
    w->ButWork->click();
    delete w;
  }
  ASSERT_NO_FATAL_FAILURE(copyFolder(office, shop));

  // The shop: its number, its own card and client, its day.
  use(shop);
  {
    auto* w = windowOfMenuRow<exchange::TFormNumWP>("MenuSetNumWP");
    ASSERT_NE(w, nullptr);
    w->EdWP->setText(QStringLiteral("2"));
    w->ButSave->click();
    delete w;
  }
  ASSERT_EQ(globals().DBNumber, 2);
  day(16);
  ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Сахар"), 50), 1003);
  Pk client;
  ASSERT_EQ(AddKlRecord(2, 101, 0, client), KlAddResult::Added);
  ASSERT_EQ(client.kod(), 1003);
  client.setName(QStringLiteral("Магазин у дома"));
  ASSERT_TRUE(SaveKlRecord(2, client));
  InstallKlientDir();
  KlientDir().ClearReadFlags();
  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("10"), 1001), 3);
  ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("2")}, {1003, QStringLiteral("1")}}, 1003));
  ASSERT_NO_FATAL_FAILURE(runWindow<exchange::TFormExport>("MenuExportDoc", true));
  const QJsonObject s = read(set);
  EXPECT_EQ(s[QStringLiteral("numwp")].toInt(), 2);
  ASSERT_EQ(s[QStringLiteral("nz")].toArray().size(), 1) << QJsonDocument(s).toJson().toStdString();
  ASSERT_EQ(s[QStringLiteral("pz")].toArray().size(), 1);

  // The office: a card of its own after the synchronisation, then the import.
  use(office);
  ASSERT_EQ(globals().DBNumber, 1);
  ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Мука"), 30), 1003);
  ASSERT_NO_FATAL_FAILURE(runWindow<exchange::TFormImport>("MenuImportDoc", true));
  const QJsonObject o = read(office);
  EXPECT_EQ(heads(o, "nz", "kod"), (QStringList{QStringLiteral("1 14.3 1002"), QStringLiteral("2 15.3 1002"), QStringLiteral("3 15.3 1001"),
                             QStringLiteral("4 16.3 1003")}));
  const QJsonArray invoices = o[QStringLiteral("nz")].toArray();
  EXPECT_EQ(lines(invoices.last().toObject()), (QStringList{QStringLiteral("1001 Чай 2"), QStringLiteral("1004 Сахар 1")}));
  EXPECT_EQ(heads(o, "pz", "k_p"), (QStringList{QStringLiteral("1 14.3 1001"), QStringLiteral("2 16.3 1001")}));
  EXPECT_EQ(lines(o[QStringLiteral("pz")].toArray().last().toObject()),
            (QStringList{QStringLiteral("1001 Чай 10"), QStringLiteral("1002 Кофе 10"), QStringLiteral("1004 Сахар 10")}));
  EXPECT_EQ(o[QStringLiteral("l_nn")].toInt(), 1005);
  // The tables: the shop's sugar and client recorded with their codes here.
  EXPECT_TRUE(o[QStringLiteral("dcodenn")].toArray().contains(QJsonArray{2, 1003, 1004}))
      << QJsonDocument(o[QStringLiteral("dcodenn")].toArray()).toJson().toStdString();
  EXPECT_FALSE(o[QStringLiteral("dcodenn")].toArray().contains(QJsonArray{2, 1003, 1003}));
  EXPECT_TRUE(o[QStringLiteral("dcodekl")].toArray().contains(QJsonArray{2, 1003, 1003}))
      << QJsonDocument(o[QStringLiteral("dcodekl")].toArray()).toJson().toStdString();
  QStringList clients;
  for (const QJsonValue& v : o[QStringLiteral("klient")].toArray()) {
    const QJsonObject k = v.toObject();
    clients << QStringLiteral("%1 %2 %3").arg(k[QStringLiteral("rec")].toInt()).arg(k[QStringLiteral("kod")].toInt()).arg(
        k[QStringLiteral("name")].toString().trimmed());
  }
  EXPECT_TRUE(clients.contains(QStringLiteral("1003 1003 Магазин у дома"))) << clients.join('\n').toStdString();
  EXPECT_TRUE(clients.contains(QStringLiteral("1002 1002 Покупатель")));
  const QStringList prot = cp::fromCp1251(readFile(exchange::WpProtocolPath())).split(QStringLiteral("\r\n"));
  ASSERT_GE(prot.size(), 6);
  EXPECT_EQ(prot[1], QStringLiteral(" Протокол переноса клиентов с р.м. 2 на р.м.1"));
  EXPECT_EQ(prot[5], QStringLiteral("1003").rightJustified(11) + QStringLiteral("1003").rightJustified(11) +
                         QStringLiteral(" Магазин у дома"));
}

// The orders exchange: the shop, a copy of the office's folder, takes the
// buyer's order of the 16th (2 teas and a coffee, saved and marked as an
// order, not posted) and sends the day's orders; the office takes them in
// with its codes unchanged. By hand: the office's invoices 1 to 3 stay, the
// order comes in as invoice 4 of the 16th to the buyer 1002, still an order.
TEST_F(ProgramFolderWorkplace, TheShopsOrderComesToTheOfficeAsAnOrder) {
  ASSERT_NO_FATAL_FAILURE(copyFolder(office, shop));
  use(shop);
  day(16);
  {
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.FRedNew = true;
    nk.RedNew();
    nk.zn.setKod(1002);
    nk.ZagSheetExit();
    for (int i = 0; i < nk.StGBaza().Count(); ++i)
      nk.InBzGrid(7, i, nk.BazaItem(i)->b.model() == 1001 ? QStringLiteral("2") : QStringLiteral("1"));
    nk.BazaSheetExit();
    ASSERT_EQ(nk.StGBody().Count(), 2);
    nk.SaveClick();
    ASSERT_TRUE(nk.zn.f2());
    nk.ZakazClick();
    ASSERT_TRUE(nk.zn.f4());
    ASSERT_FALSE(nk.zn.f1());
  }
  const auto orders = [&](bool send) {
    auto* w = windowOfMenuRow<exchange::TFormIEZ>("MenuIEZ");
    ASSERT_NE(w, nullptr);
    w->EdDir->setText(set);
    w->MEDataB->setText(QStringLiteral("16.03.24"));
    w->MEDataE->setText(QStringLiteral("17.03.24"));
    boxes.rec.clear();
    (send ? w->ButExport : w->ButImport)->click();
    delete w;
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(boxes.rec.journal.last().text,
              send ? QStringLiteral("Экспорт заказов завершен.") : QStringLiteral("Импорт заказов завершен."));
  };
  ASSERT_NO_FATAL_FAILURE(orders(true));
  use(office);
  ASSERT_NO_FATAL_FAILURE(orders(false));
  const QJsonObject o = read(office);
  EXPECT_EQ(heads(o, "nz", "kod"), (QStringList{QStringLiteral("1 14.3 1002"), QStringLiteral("2 15.3 1002"),
                                                QStringLiteral("3 15.3 1001"), QStringLiteral("4 16.3 1002")}));
  const QJsonObject order = o["nz"].toArray().last().toObject();
  EXPECT_EQ(order["f4"].toInt(), 1);
  EXPECT_EQ(lines(order), (QStringList{QStringLiteral("1001 Чай 2"), QStringLiteral("1002 Кофе 1")}));
}

}  // namespace
}  // namespace lmw::test
