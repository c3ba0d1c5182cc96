#pragma once
// The SalesWorks exchange's store (sw.json over the report fixture: goods
// in several batches, opening stock, the period's invoices and receipts,
// unpaid invoices and payments, a price list), its run settings, and the
// dBase tables read or written by Python (tests/reports/fixture/swdbf.py,
// apart from the program; python3-dbfread reads them as a peer would).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/QtPrint.h"

#include "exchange/salesforce/shared/SfaTestEnv.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"

namespace lmw::test {

inline QString swJson() { return fixturePath(QStringLiteral("exchange/salesforce/salesworks/sw.json")); }

inline const char* kSwConf = "501;101;0;Иванов\n502;102;1;Петров\n503;100;0;группа 100\n504;101;-1;счет -1\n";
inline const char* kSwConf2 = "777;1002\n";

struct SwEnv : SfaEnv {
  sfa::SwState s;
  QStringList memo;
  explicit SwEnv(const QString& json = swJson()) : SfaEnv(json) {
    s.MobDir = out;
    s.Sh = 1;
    s.Org01 = 101;
    s.Org02 = 102;
    s.SetGrK = QStringLiteral("101;102;");
    s.DatBegin = fromQDate(QDate(2024, 3, 1));
    s.DatEnd = fromQDate(QDate(2024, 3, 15));
    s.DefMerchID = QStringLiteral("2800010");
    s.WarehCode = QStringLiteral("VRN-1");
    s.MainPriceID = QStringLiteral("2800000");
    s.DopPrice.fill(QStringLiteral("(нет)"));
    s.DopPrice[0] = s.DopPrice[1] = QStringLiteral("opt");
    s.NameDopPrice[0] = QStringLiteral("11");
    s.NameDopPrice[1] = QStringLiteral(" 12 ");
    s.NameDopPrice[2] = QStringLiteral("13");  // "(нет)": no such file
    s.ListMerch = sfa::AgentMerchList(QString::fromUtf8(kSwConf));
    s.ListMerch2 = sfa::SwMerchList2(QString::fromUtf8(kSwConf2));
    s.log = [this](const QString& l) { memo << l; };
  }
  QString outFile(const QString& table) const { return s.OutBox() + QLatin1Char('/') + table; }
};

// A table as swdbf.py reads it (header, fields, stored texts, dbfread's
// values).
inline QJsonObject readDbf(const QString& path) {
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("swdbf.py")), QStringLiteral("read"), path}))
      .object();
}

inline QList<QStringList> dbfRows(const QString& path) {
  QList<QStringList> out;
  for (const QJsonValue& r : readDbf(path).value(QStringLiteral("rows")).toArray()) {
    QStringList row;
    for (const QJsonValue& v : r.toArray()) row << v.toString();
    out << row;
  }
  return out;
}

// An incoming table as SalesWorks sends one: fields [name, type, size,
// decimals], rows of texts.
inline void writeDbf(const QString& path, const QJsonArray& fields, const QJsonArray& rows) {
  const QJsonObject table{{"fields", fields}, {"rows", rows}};
  runFixture({reportFixture(QStringLiteral("swdbf.py")), QStringLiteral("write"), path,
              QString::fromUtf8(QJsonDocument(table).toJson(QJsonDocument::Compact))});
}

}  // namespace lmw::test
