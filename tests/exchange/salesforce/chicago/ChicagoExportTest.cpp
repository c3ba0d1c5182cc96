// The export to ST-Чикаго: references.xml and registers.xml against golden
// files (written when LMW_UPDATE_GOLDEN is set), well-formed for xmllint,
// what Python's reader finds in them against the figures the description
// gives, and both files against a writer of their own; the section
// switches, the goods groups, the lock given back when the store cannot be
// read.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include "ChicagoEnv.h"
#include "store/lock/FlatStoreLock.h"
#include "support/WhereTheyLie.h"

namespace lmw {
namespace {

using namespace test;
using salesforce::ChicagoExchange;

void compareGolden(const QString& produced, const QString& golden) {
  const QString path = fixturePath(QStringLiteral("exchange/salesforce/chicago/golden/") + golden);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) writeFile(path, readFile(produced));
  EXPECT_EQ(readFile(produced).toStdString(), readFile(path).toStdString()) << golden.toStdString();
}

TEST(ChicagoExport, EverySectionMatchesTheGoldenFilesAndTheReader) {
  ChicagoEnv e;
  ChicagoExchange x = e.exchange();
  x.ListDopPrice = {QStringLiteral("Опт"), QStringLiteral("Розница"), QStringLiteral("Нет такого")};
  x.WorkExport();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_EQ(e.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.boxes.rec.journal[0].text, QStringLiteral("Информация отправлена на КПК."));
  const QString ref = e.at(QStringLiteral("references.xml")), reg = e.at(QStringLiteral("registers.xml"));
  EXPECT_EQ(xmllint(ref), QString());
  EXPECT_EQ(xmllint(reg), QString());
  compareGolden(ref, QStringLiteral("references.xml"));
  compareGolden(reg, QStringLiteral("registers.xml"));
  // Both files as a writer of their own makes them from the store's
  // description: every section, entry and field in order, four blanks a
  // level, CR LF.
  EXPECT_EQ(readFile(reg).toStdString(),
            runPython({chicagoWriter(), QStringLiteral("registers"), chicagoJson(), x.SetGrK, QString::number(x.Sh)})
                .toStdString());
  EXPECT_EQ(readFile(ref).toStdString(),
            runPython({chicagoWriter(), QStringLiteral("references"), chicagoJson(), x.SetGrK, QString::number(x.Sh),
                       x.ListDopPrice.join(QLatin1Char(';'))})
                .toStdString());

  const QJsonObject found = pythonJson({chicagoPy(), QStringLiteral("read"), ref, reg});
  const QJsonObject want = pythonJson({chicagoPy(), QStringLiteral("expect"), chicagoJson(), x.SetGrK, QStringLiteral("1"),
                                       x.ListDopPrice.join(QLatin1Char(';'))});
  // The goods with their names and every price, and the buyers, as the
  // description gives them.
  EXPECT_EQ(found["skus"].toObject(), want["skus"].toObject());
  EXPECT_EQ(found["buyers"].toArray(), want["buyers"].toArray());
  // One row for the code of two batches: stock 3 + 2 at the higher price.
  const QJsonObject sku = found["rests"].toObject()["17"].toObject();
  EXPECT_EQ(sku["quantity"].toDouble(), 5);
  EXPECT_EQ(sku["price"].toDouble(), 12);
  EXPECT_EQ(found["rests"].toObject(), want["rests"].toObject());
  // No stock at the account: in neither list, though it has stock elsewhere.
  EXPECT_FALSE(found["skus"].toObject().contains(QStringLiteral("18")));
  const QJsonObject debts = found["debts"].toObject();
  EXPECT_EQ(debts["103"].toDouble(), -5);  // overpaid by 5
  EXPECT_FALSE(debts.contains(QStringLiteral("101")));  // paid in full
  EXPECT_FALSE(debts.contains(QStringLiteral("102")));  // within 0.01
  EXPECT_FALSE(debts.contains(QStringLiteral("104")));  // seven months old
  EXPECT_FALSE(debts.contains(QStringLiteral("106")));  // a buyer outside the groups
  EXPECT_EQ(debts, want["debts"].toObject());
  // The additional prices: the list's first record of a code, the base
  // price where a list lacks the code or the list is missing.
  const QJsonObject p17 = found["skus"].toObject()["17"].toObject()["prices"].toObject();
  EXPECT_EQ(p17[QStringLiteral("Опт")].toDouble(), 11.5);
  EXPECT_EQ(p17[QStringLiteral("Розница")].toDouble(), 12);
  EXPECT_EQ(p17[QStringLiteral("Нет такого")].toDouble(), 12);
  EXPECT_EQ(found["skus"].toObject()["19"].toObject()["prices"].toObject()[QStringLiteral("Розница")].toDouble(), 9.25);
  // Values that are sent as stored come out as they were.
  const QJsonArray firms = found["firms"].toArray();
  ASSERT_EQ(firms.size(), 2);  // also the organisation without a name
  EXPECT_EQ(firms[0].toArray()[1].toString(), QStringLiteral("40702&810"));
  EXPECT_EQ(found["store"].toString(), QStringLiteral("Склад <Основной> & Ко"));
  EXPECT_EQ(found["buyers"].toArray(), QJsonArray({QStringLiteral("1001"), QStringLiteral("1002")}));
}

TEST(ChicagoExport, OnlyTheTickedSectionsAreWritten) {
  ChicagoEnv e;
  ChicagoExchange x = e.exchange();
  x.Reg[salesforce::RegSkus] = true;
  x.WorkExport();
  EXPECT_FALSE(x.FlagAllReg);
  const QString ref = e.at(QStringLiteral("references.xml")), reg = e.at(QStringLiteral("registers.xml"));
  EXPECT_EQ(xmllint(reg), QString());
  const QJsonObject found = pythonJson({chicagoPy(), QStringLiteral("read"), ref, reg});
  EXPECT_EQ(found["sections"].toArray(), QJsonArray({QStringLiteral("SKUs")}));
  EXPECT_EQ(found["registers"].toArray(), QJsonArray());
  EXPECT_EQ(readFile(reg), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<registers>\r\n</registers>\r\n"));
}

TEST(ChicagoExport, TheGoodsGroupsChooseTheGoods) {
  ChicagoEnv e;
  ChicagoExchange x = e.exchange();
  includeInSet(x.SetGr, 2);
  x.Reg[salesforce::RegRests] = true;
  x.WorkExport();
  const QJsonObject found = pythonJson(
      {chicagoPy(), QStringLiteral("read"), e.at(QStringLiteral("references.xml")), e.at(QStringLiteral("registers.xml"))});
  EXPECT_EQ(found["rests"].toObject().keys(), QStringList({QStringLiteral("19")}));
  EXPECT_EQ(found["rests"].toObject()["19"].toObject()["quantity"].toDouble(), 1.5);
}

TEST(ChicagoExport, AnAccountBeyondTheStoresBlocksHasNoStock) {
  ChicagoEnv e;  // accounts 0..5
  ChicagoExchange x = e.exchange();
  x.Sh = 6;  // would read the next card's account 0
  x.Reg[salesforce::RegRests] = true;
  x.WorkExport();
  const QJsonObject found = pythonJson(
      {chicagoPy(), QStringLiteral("read"), e.at(QStringLiteral("references.xml")), e.at(QStringLiteral("registers.xml"))});
  EXPECT_TRUE(found["rests"].toObject().isEmpty());
}

// The debts look at the invoices, their lines and the money operations
// where the store's mappings hold them: a second run reads far less than
// the files hold, and finds what a run with mappings refused finds.
TEST(ChicagoExport, TheDebtsLookAtTheirFilesWhereTheyLie) {
  ChicagoEnv e;
  const FileTable& ft = fileTable();
  qint64 filesBytes = 0;
  for (const StoreFile* sf : {&ft.nz_a, &ft.nt_a, &ft.balans}) filesBytes += QFileInfo(sf->path).size();
  ASSERT_GT(filesBytes, 0);
  auto run = [&] {
    ChicagoExchange x = e.exchange();
    FlatStoreLocker lock(FlatLockRead);
    x.LoadDolg();
    QStringList rows;
    for (const auto& d : x.ListD)
      rows << QStringLiteral("%1 %2 %3 %4 %5").arg(d.DocNom).arg(d.CodeKl).arg(d.DocSum, 0, 'f', 4).arg(d.ASum, 0, 'f', 4).arg(d.DocDate, 0, 'f', 4);
    return rows.join(QLatin1Char('\n')).toStdString();
  };
  EXPECT_FALSE(test::expectLooksWhereTheyLie(filesBytes, run).empty());
}

TEST(ChicagoExport, AnUnreadableStoreEndsTheRunAndGivesTheLockBack) {
  ChicagoEnv e;
  writeFile(fileTable().b_kcc.path, QByteArray(10, '\0'));  // shorter than one block
  ChicagoExchange x = e.exchange();
  EXPECT_ANY_THROW(x.WorkExport());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(e.boxes.rec.journal.isEmpty());  // no "sent" message
}

}  // namespace
}  // namespace lmw
