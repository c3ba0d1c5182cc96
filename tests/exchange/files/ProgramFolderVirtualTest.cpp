// The virtual warehouse's exchange on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account): the send's folder and the warehouse's store
// after the receipt read back apart from the program (fixture/folder.py,
// over a view whose "dat" and "COMMON" are the exchange's subfolders), held
// to the figures of the folder's documents worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "base/Dates.h"
#include "base/Globals.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/files/workplace/Virtual.h"
#include "store/FileTable.h"

namespace lmw::test {
namespace {

// A document as "n dd.mm from-or-to: code x quantity @ price / purchase
// price ...", its lines by code.
QStringList virtDocs(const QJsonArray& docs, const char* partner) {
  QStringList out;
  for (const QJsonValue& v : docs) {
    const QJsonObject d = v.toObject();
    QStringList l;
    for (const QJsonValue& x : d["lines"].toArray()) {
      const QJsonObject o = x.toObject();
      l << QString::number(o["nn"].toDouble()) + 'x' + QString::number(o["kol"].toDouble()) + '@' +
               QString::number(o["czg"].toDouble()) + '/' + QString::number(o["cz"].toDouble());
    }
    l.sort();
    out << QString::number(d["n"].toInt()) + ' ' + QString::number(d["d"].toInt()) + '.' +
               QString::number(d["m"].toInt()) + ' ' + QString::number(d[QLatin1String(partner)].toInt()) + ": " +
               l.join(' ');
  }
  return out;
}

// A goods name without the store's padding.
QString virtName(QString n) {
  while (n.endsWith(QLatin1Char('_')) || n.endsWith(QLatin1Char(' '))) n.chop(1);
  return n;
}

// The cards as "code name account:quantity ...".
QStringList virtStock(const QJsonArray& cards) {
  QStringList out;
  for (const QJsonValue& v : cards) {
    const QJsonObject c = v.toObject();
    QString s = QString::number(c["model"].toDouble()) + ' ' + virtName(c["name"].toString());
    const QJsonObject kol = c["kol"].toObject();
    for (auto it = kol.begin(); it != kol.end(); ++it) s += ' ' + it.key() + ':' + QString::number(it.value().toDouble());
    out << s;
  }
  return out;
}

QString virtJoined(const QStringList& l) { return l.join('\n'); }

class ProgramFolderVirtual : public ProgramFolderExchange {
 protected:
  QString vd;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    vd = tmp.path() + QStringLiteral("/virtual");
  }
  // The send of yesterday and today with every box ticked.
  void send() {
    exchange::TVirtualRun run;
    run.VirtDir = vd;
    run.datb = EncodeDateSafe(14, 3, 24);
    run.date = EncodeDateSafe(16, 3, 24);
    run.Nkl = run.Pr = run.File = true;
    ASSERT_TRUE(run.Export());
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  }
  // folder.py over a view of the exchange folder: "dat" the subfolder
  // `dat`, "COMMON" the subfolder `common`.
  QJsonObject readView(const QString& name, const QString& dat, const QString& common = QString()) {
    const QString view = tmp.path() + QStringLiteral("/view-") + name;
    EXPECT_TRUE(QDir().mkpath(view));
    EXPECT_TRUE(QFile::link(vd + QLatin1Char('/') + dat, view + QStringLiteral("/dat")));
    if (!common.isEmpty()) {
      EXPECT_TRUE(QFile::link(vd + QLatin1Char('/') + common, view + QStringLiteral("/COMMON")));
    }
    return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("folder.py")), view})).object();
  }
  static QJsonObject readFolder(const QString& base) {
    return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("folder.py")), base})).object();
  }
};

// By hand: yesterday's receipt of 20 of each at 40 and 80 from 1001 and the
// sale of 5 teas at 100 to the buyer 1002; today's sale of 3 teas and 2
// coffees to the buyer and of 1 tea to 1001; the stock tea 7 on the main
// warehouse and 4 on the second account, coffee 18.
const QStringList kVirtInvoices = {"1 14.3 1002: 1001x5@100/40", "2 15.3 1002: 1001x3@100/40 1002x2@200/80",
                                   "3 15.3 1001: 1001x1@100/40"};
const QStringList kVirtReceipt = {"1 14.3 1001: 1001x20@0/40 1002x20@0/80"};
const QStringList kVirtStock = {"1001 Чай 0:7 1:4", "1002 Кофе 0:18"};

QStringList virtRenumbered(const QStringList& l, int from) {
  QStringList out;
  for (const QString& s : l) out << QString::number(from++) + s.mid(s.indexOf(' '));
  return out;
}

// The send in file mode, then a new warehouse's receipt: the warehouse
// entered a receipt of its own first, so the main's receipt takes the next
// free number and the invoices the first ones.
TEST_F(ProgramFolderVirtual, TheFolderSentAndTakenOverByANewWarehouse) {
  ASSERT_NO_FATAL_FAILURE(send());
  const QJsonObject docs = readView(QStringLiteral("doc"), QStringLiteral("#DOC"));
  EXPECT_EQ(virtJoined(virtDocs(docs["invoices"].toArray(), "kod")).toStdString(), virtJoined(kVirtInvoices).toStdString());
  EXPECT_EQ(virtJoined(virtDocs(docs["receipts"].toArray(), "k_p")).toStdString(), virtJoined(kVirtReceipt).toStdString());
  const QJsonObject refs = readView(QStringLiteral("ref"), QStringLiteral("#DAT"), QStringLiteral("#COMMON"));
  EXPECT_EQ(virtJoined(virtStock(refs["stock"].toArray())).toStdString(), virtJoined(kVirtStock).toStdString());
  const QJsonArray clients = refs["directory"].toObject()["clients"].toArray();
  bool buyer = false;
  for (const QJsonValue& c : clients)
    if (c.toObject()["kod"].toInt() == 1002) {
      buyer = true;
      EXPECT_EQ(c.toObject()["name"].toString().trimmed(), QStringLiteral("Покупатель"));
      EXPECT_EQ(c.toObject()["gr"].toInt(), 101);
    }
  EXPECT_TRUE(buyer);

  // The warehouse: a new folder of its own with a card and a receipt.
  const QString main = globals().DirBase;
  MakeFreshFolder(tmp.path() + QStringLiteral("/V"));
  globals().IsVirtual = true;
  ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 100), 1001);
  ASSERT_EQ(ReceiveEveryCard(QStringLiteral("6"), 1001), 1);
  exchange::TVirtualRun run;
  run.VirtDir = QStringLiteral(" ") + vd + QStringLiteral(" ");
  run.Nkl = run.Pr = run.File = true;
  boxes.rec.clear();
  ASSERT_TRUE(run.Import());
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  const QJsonObject v = readFolder(globals().DirBase);
  EXPECT_EQ(virtJoined(virtDocs(v["invoices"].toArray(), "kod")).toStdString(), virtJoined(kVirtInvoices).toStdString());
  QStringList receipts = {"1 15.3 1001: 1001x6@0/0"};
  receipts << virtRenumbered(kVirtReceipt, 2);
  EXPECT_EQ(virtJoined(virtDocs(v["receipts"].toArray(), "k_p")).toStdString(), virtJoined(receipts).toStdString());
  // The goods and the directory are the main's now.
  EXPECT_EQ(virtJoined(virtStock(v["stock"].toArray())).toStdString(), virtJoined(kVirtStock).toStdString());
  EXPECT_EQ(readFile(globals().DirCommon + QStringLiteral("/klient.dat")), readFile(main + QStringLiteral("/COMMON/klient.dat")));
  AssignFileNames();
}

// The send in SQL mode: the folder moved into a new database by the store
// transfer; the goods, stock and directory files written from the database
// and the documents of the period with the numbers the database gave them.
TEST_F(ProgramFolderVirtual, TheFolderSentFromTheDatabase) {
  const QJsonObject numbers = toDatabase();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(numbers.size(), 3);
  ASSERT_NO_FATAL_FAILURE(send());
  EXPECT_TRUE(QFile::exists(vd + QStringLiteral("/#DB/virtual.nbk")));
  const QJsonObject docs = readView(QStringLiteral("doc"), QStringLiteral("#DOC"));
  QStringList invoices;
  for (const QString& s : kVirtInvoices) {
    const QStringList f = s.split(' ');
    const QString key = QStringLiteral("2024-03-%1/%2").arg(f[1].section('.', 0, 0), f[2].chopped(1));
    ASSERT_TRUE(numbers.contains(key)) << key.toStdString();
    invoices << QString::number(numbers[key].toInt()) + s.mid(s.indexOf(' '));
  }
  EXPECT_EQ(virtJoined(virtDocs(docs["invoices"].toArray(), "kod")).toStdString(), virtJoined(invoices).toStdString());
  EXPECT_EQ(virtJoined(virtDocs(docs["receipts"].toArray(), "k_p")).toStdString(), virtJoined(kVirtReceipt).toStdString());
  const QJsonObject refs = readView(QStringLiteral("ref"), QStringLiteral("#DAT"), QStringLiteral("#COMMON"));
  EXPECT_EQ(virtJoined(virtStock(refs["stock"].toArray())).toStdString(), virtJoined(kVirtStock).toStdString());
  bool buyer = false;
  for (const QJsonValue& c : refs["directory"].toObject()["clients"].toArray())
    if (c.toObject()["kod"].toInt() == 1002) {
      buyer = true;
      EXPECT_EQ(c.toObject()["name"].toString().trimmed(), QStringLiteral("Покупатель"));
      EXPECT_EQ(c.toObject()["gr"].toInt(), 101);
    }
  EXPECT_TRUE(buyer);
}

}  // namespace
}  // namespace lmw::test
