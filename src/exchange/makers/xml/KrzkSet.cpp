// The KRZK exchange: stock, sales lines, the buyers met and an empty debts
// catalogue, each "INFORMATION"/"CATALOG" document of attribute rows under
// its time-stamped name; then every XML file of the folder goes up by FTP.
#include <QDateTime>
#include <cmath>
#include <map>
#include <stdexcept>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/logs/MenuLog.h"
#include "db/QueryWalk.h"
#include "db/dm/Goods.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/FtpOutbox.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/XmlSets.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/StockRecords.h"

namespace lmw::maker {

namespace krzk_set {

using F = XmlRowForm;
const XmlRowShape kTotal{"ITEM", F::Attributes, {"DataOst", "StorKod", "Art", "Quant"}};
const XmlRowShape kSale{"ITEM", F::Attributes, {"DataSale", "KontragKod", "TradeKod", "Art", "Quant", "Sum"}};
const XmlRowShape kCustomer{"ITEM", F::Attributes,
                            {"GUID", "INN", "KPP", "ParentGUID", "Name", "City", "AgentKod", "AgentName", "TypeTP",
                             "PayMeth", "PriceType", "Comment"}};
const QString kPrefix = QStringLiteral("ТоргТочка-");

QString krzkMoment(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }
// Cutting the fraction puts cards such as 1234.1 and 1234.2 under the one key "1234".
QString key(double model) { return QString::number(static_cast<long long>(std::trunc(model))); }

// Turns a null query into an exception with the database's message, so callers can use the result
// unchecked.
fb::Query* krzkQuery(fb::Query* q) {
  if (!q)
    throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + DataModGoods().lastError()).toStdString());
  return q;
}

// One output document with its ELEMENTS node ready; rows added to that node land in xml. The
// member xml is declared first because the constructor body builds on it.
struct Doc {
  ReadableXml xml;
  XmlElem rows;
  Doc(const char* root, const char* name) : xml(QString::fromLatin1(root)) {
    xml.root().attr(QStringLiteral("Name"), QString::fromUtf8(name));
    rows = xml.root().add(QStringLiteral("ELEMENTS"));
  }
};

}  // namespace krzk_set

QList<int> KrzkAccounts(const QString& selSh) {
  QList<int> l;
  // Framing both texts in semicolons stops partial matches: "1;25" becomes ";1;25;", which holds
  // ";25;" but not ";5;". Numbers above 100 and entries with inner spaces, as in "1; 25", are not
  // found. The result is ascending and free of duplicates.
  const QString framed = QLatin1Char(';') + selSh.trimmed() + QLatin1Char(';');
  for (int h = 0; h <= 100; ++h)
    if (framed.contains(QLatin1Char(';') + QString::number(h) + QLatin1Char(';'))) l << h;
  return l;
}

// The order of the blocks matters: ListB must be filled before the sales rows look up their codes,
// and the sales fill run.LK, from which the customers are written.
void WriteKrzkSet(MakerRun& run) {
  using namespace krzk_set;
  SetConditionsPeriod(run);
  const QString dir = fs::resolveNoCase(run.ExpDir());
  const QString storKod = run.settings.value("Code").trimmed();
  // A text without any recognized account still sets bySh; accounts is then empty and no sale line
  // passes the check below.
  const bool bySh = !run.settings.value("SelSh").trimmed().isEmpty();
  const QList<int> accounts = KrzkAccounts(run.settings.value("SelSh"));
  // The time is read at each save, so files of one run may differ in their stamps; the prefixes
  // keep them apart within the same second.
  auto save = [&](const Doc& d, const char* prefix) {
    const QString path = dir + QLatin1Char('/') + QLatin1String(prefix) +
                         sys::clock().now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".xml");
    d.xml.save(path);
    run.written << path;
  };
  MakerRepStorage& st = makerRepStorage();
  // The manufacturer's code of each goods code above 1000, from its first card.
  QHash<QString, QString> ListB;
  st.Goods([&](const Baz& b) {
    // Codes left out here make ListB.value return an empty text later, so such a sale line is
    // written with an empty Art.
    if (b.model() <= 1000 || !GroupPasses(run.GrSet, b.s())) return;
    if (!ListB.contains(key(b.model()))) ListB.insert(key(b.model()), b.name5());
  });
  {
    // Totals: the stock of the listed accounts, or of all.
    TextKeyMap<std::pair<QString, double>> LT;  // name5 of the first card, stock
    KccSet set{};
    // One bit per account, eight to a byte: account 25 sets bit 1 of byte 3.
    for (int h : accounts) set[size_t(h / 8)] = uint8_t(set[size_t(h / 8)] | (1u << (h % 8)));
    fb::Query* q = krzkQuery(bySh ? DataModGoods().SelectBazaFromRepWithCount(-1, set, true)
                             : DataModGoods().SelectBazaFromRepWithCountAll());
    if (run.progress) run.progress(10, 100, 1, 5);
    forEachRow(q, nullptr, [&](const fb::Query& row) {
      const Baz b = TDmGoods::FieldsToBaz(row);
      if (!(b.model() > 1) || !GroupPasses(run.GrSet, b.s())) return;
      const double kol = TDmGoods::FieldsToBazaKol(row);
      // A repeated code keeps the first card's name5 and just adds its stock: cards with 5 and 3
      // give one entry of 8.
      auto [it, fresh] = LT.add(key(b.model()), {b.name5(), kol});
      if (!fresh) it->second.second += kol;
    });
    Doc d("INFORMATION", "ОстаткиПродукции");
    const QString now = krzkMoment(sys::clock().now());
    // The test is on the sum over the cards, so 5 and -5 under one code give no row.
    for (const auto& [code, v] : LT)
      if (v.second > 0) AddXmlRow(d.rows, kTotal, {now, storKod, v.first.trimmed(), FmtNumPoint(1, 0, v.second)});
    save(d, "Totals_");
  }
  {
    Doc d("INFORMATION", "Реализации");
    if (run.progress) run.progress(35, 100, 2, 5);
    st.ForEachSaleHead(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
      if (bySh && !accounts.contains(z.h())) return;
      // The quantity is rounded before the sum is taken, so that Sum agrees with the Quant shown:
      // 2.6 at a price of 10 is written as 3 and 30.00.
      const double q = RoundDigits(0, t.kol());
      const QString kod = QString::number(z.kod());
      AddXmlRow(d.rows, kSale,
                {krzkMoment(QDateTime(toQDate(T), QTime(0, 0))), kod, kPrefix + kod, ListB.value(key(t.nn())).trimmed(),
                 FmtNumPoint(1, 0, q), FmtNumPoint(1, 2, q * t.czg())});
      run.LK.add(kod, true);
    });
    save(d, "Sales_");
  }
  {
    Doc d("CATALOG", "Клиенты");
    for (const auto& [code, unused] : run.LK) {
      const Pk k = KlientDir().AttrKSBuf(ClientOfKey(code));
      const QString addr = k.adress().trimmed().isEmpty() ? QStringLiteral("-") : TrimStrMode(k.adress(), 5);
      const QString name = TrimStrMode(k.name(), 5) + QLatin1Char(',') + addr;
      const QString inn = k.inn().trimmed(), kpp = k.kpp().trimmed();
      // Each buyer gives two rows: buyer 57 as "57" without a parent, then "ТоргТочка-57" with
      // "57" as its parent. These match the KontragKod and TradeKod of the sales rows, so the
      // prefix must stay the same in both places.
      AddXmlRow(d.rows, kCustomer, {code, inn, kpp, QString(), name});
      AddXmlRow(d.rows, kCustomer, {kPrefix + code, inn, kpp, code, name});
    }
    save(d, "Customers_");
  }
  // Saved straight after construction, so the file has an ELEMENTS node without rows.
  save(Doc("CATALOG", "ДебиторскаяЗадолженностьКлиентов"), "Debts_");
}

// The pattern takes in XML files left by earlier runs too, so a file that failed to go up is tried
// again; archiving keeps sent ones from going twice.
void SendKrzkFtp(const MakerRun& run) {
  const FtpOutboxResult r = SendFtpOutbox(run.ExpDir(), QStringLiteral("*.xml"), run.settings.value("Adres"),
                                          run.settings.value("Login"), run.settings.value("Pass"), true,
                                          run.settings.isUnreadable("Pass"));
  // An automatic run opens no dialog: failures go to the log and a full success passes silently.
  if (run.FlagAutoRep) {
    if (r.failed) LogInfoLine(QStringLiteral("КРЖК: ") + FtpOutboxText(r));
    return;
  }
  ShowMessage({QStringLiteral("Сообщение."), FtpOutboxText(r), MsgIcon::Information});
}

}  // namespace lmw::maker
