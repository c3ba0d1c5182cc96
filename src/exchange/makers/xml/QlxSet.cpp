// The QLX exchange: "Exchange.Data" documents of the goods in stock and of
// the period's sales, every object named by a lasting identifier kept in
// the database, each document zipped and removed once its archive is made.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <stdexcept>
#include <vector>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "db/dm/Options.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/SaleGather.h"
#include "exchange/makers/xml/XmlSets.h"
#include "platform/fs/Path.h"
#include "platform/proc/Archiver.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace lmw::maker {

// The format's namespace: its path is fixed, the host is the sales-force
// system's site.
const char* const kQlxNamespace = "http://www.agentplus.ru/UD/FromDistributors";

// Looks in the cache, then in the database, and makes a new identifier only when the database has
// none. The kind is part of the cache key, as in "2005/17", so equal codes of different kinds stay
// apart.
QString QlxGuids::Get(int kind, const QString& key) {
  const QString k = QString::number(kind) + QLatin1Char('/') + key;
  if (auto it = cache_.constFind(k); it != cache_.constEnd()) return *it;
  TDmOptions& dm = DataModOptions();
  // A failed read shows only in the error count, so the count is taken before the read and
  // compared after it.
  const int errors = dm.errorCount();
  ++reads_;
  QString id = dm.SelectInfoValString(kind, key).trimmed();
  // This must come before the test for an empty text: a failed read may also look empty, and a new
  // identifier would then overwrite the lasting one.
  if (dm.errorCount() != errors)
    throw std::runtime_error(
        (QStringLiteral("Не прочитан идентификатор обмена: ") + dm.lastError()).toStdString());
  if (id.isEmpty()) {
    id = NewGuidStr();
    dm.UpdateInfoVal(kind, key, id);
    // An identifier that is not kept would be a new one on every run.
    if (dm.errorCount() != errors || dm.SelectInfoValString(kind, key).trimmed() != id)
      throw std::runtime_error(
          (QStringLiteral("Не сохранен идентификатор обмена: ") + dm.lastError()).toStdString());
  }
  // Reached only by an identifier read from the database or read back after storing, so a failure
  // above leaves nothing in the cache.
  cache_.insert(k, id);
  return id;
}

// Fetches in one request the identifiers of the keys not yet cached, so that later calls of Get
// need no read of their own. It creates nothing: a key without a stored value stays out of the
// cache and is left to Get.
void QlxGuids::ReadAhead(int kind, const QStringList& keys) {
  const QString prefix = QString::number(kind) + QLatin1Char('/');
  QStringList unknown;
  for (const QString& key : keys)
    if (!cache_.contains(prefix + key)) unknown << key;
  if (unknown.isEmpty()) return;
  TDmOptions& dm = DataModOptions();
  const int errors = dm.errorCount();
  // An empty one is made and stored by Get, as when it has no row.
  const int read = dm.SelectInfoValStrings(kind, unknown, [&](const QString& key, const QString& value) {
    const QString id = value.trimmed();
    if (!id.isEmpty()) cache_.insert(prefix + key, id);
  });
  // A negative result means failure and must not lower the count of reads.
  reads_ += std::max(read, 0);
  if (read < 0 || dm.errorCount() != errors)
    throw std::runtime_error((QStringLiteral("Не прочитан идентификатор обмена: ") + dm.lastError()).toStdString());
}

// A second cache that spares building the text key for numeric codes. The kind takes the upper 32
// bits and the code the lower ones; the cast to unsigned keeps a code of -1 from spreading its
// sign over the kind.
QString QlxGuids::Get(int kind, int32_t n) {
  const qint64 k = (qint64(kind) << 32) | quint32(n);
  if (auto it = byNumber_.constFind(k); it != byNumber_.constEnd()) return *it;
  // Goes through the text form, so a code asked for as a number and as text has one identifier.
  return *byNumber_.insert(k, Get(kind, QString::number(n)));
}

// Invoice 15 of 5 March 2024 gives "15/20240305". Identifiers are stored in the database under
// this text, so another form of it would give invoices already sent new identifiers.
QString QlxSaleKey(int32_t n, TDateTime T) {
  return QString::number(n) + QLatin1Char('/') + toQDate(T).toString(QStringLiteral("yyyyMMdd"));
}

namespace qlx_set {

// The time is always midnight, whatever time of day the value holds.
QString isoDay(TDateTime d) { return toQDate(d).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00"); }
QString num(int32_t n) { return QString::number(n); }
const QString kFalse = QStringLiteral("false");

// Builds both documents over one run, one identifier store and one goods list, which it holds by
// reference and which must outlive it. It is filled by position in braces, so the order of its
// fields matters to QlxSalesBytes and WriteQlxSet.
struct Writer {
  MakerRun& run;
  QlxGuids& ids;
  const MakerGoodsList& list;
  QString DCode, dir;

  QString guid(int kind, int32_t n) { return ids.Get(kind, n); }

  // Creates the document in the caller's pointer, which owns it; the returned pointer is a plain
  // view of the same object.
  ReadableXml* skeleton(std::unique_ptr<ReadableXml>& d, const char* contents) {
    d = std::make_unique<ReadableXml>(QStringLiteral("Exchange.Data"));
    d->root()
        .attr(QStringLiteral("FileContents"), QString::fromLatin1(contents))
        .attr(QStringLiteral("DistributorCode"), DCode)
        .attr(QStringLiteral("Date"), sys::clock().now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
        .attr(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"))
        .attr(QStringLiteral("xmlns:xs"), QStringLiteral("http://www.w3.org/2001/XMLSchema"))
        .attr(QStringLiteral("xmlns"), QString::fromLatin1(kQlxNamespace));
    return d.get();
  }
  // Adds a new element at each call, so a caller keeps the handle for its rows instead of asking
  // for the list again.
  XmlElem list_(ReadableXml& d, const QString& name) { return d.root().add(QStringLiteral("List.") + name); }

  // Describes one fixed manager and one fixed store, both under code 0. Stock rows, invoices and
  // outlets refer to them through the same kind and code, so a change here must be made there as
  // well.
  void managersAndStores(ReadableXml& d) {
    XmlElem m = list_(d, QStringLiteral("Менеджеры")).add(QStringLiteral("Object"));
    m.field(QStringLiteral("УникальныйИдентификатор"), guid(2004, 0));
    m.field(QStringLiteral("Наименование"), QStringLiteral("нет"));
    m.field(QStringLiteral("ПометкаУдаления"), kFalse);
    XmlElem s = list_(d, QStringLiteral("Склады")).add(QStringLiteral("Object"));
    s.field(QStringLiteral("УникальныйИдентификатор"), guid(2001, 0));
    s.field(QStringLiteral("Наименование"), QStringLiteral("склад"));
    s.field(QStringLiteral("ПометкаУдаления"), kFalse);
  }

  // Returns the new element so that a caller can append to it, as the sales document does with the
  // barcode.
  XmlElem goods(XmlElem l, int32_t code, const QString& name) {
    XmlElem o = l.add(QStringLiteral("Object"));
    o.field(QStringLiteral("УникальныйИдентификатор"), guid(2005, code));
    o.field(QStringLiteral("Код"), num(code));
    o.field(QStringLiteral("Наименование"), name);
    o.field(QStringLiteral("Артикул"), QString());
    o.field(QStringLiteral("БазоваяЕдиницаИзмерения"), QStringLiteral("шт"));
    o.field(QStringLiteral("НаименованиеПолное"), name);
    o.field(QStringLiteral("ПометкаУдаления"), kFalse);
    return o;
  }

  // Saved, zipped by the archiver once it has exited well, then removed.
  void archive(const ReadableXml& d, const char* prefix) {
    // The prefix tells the two documents of a run apart, and the time down to the second tells the
    // runs apart, as in "Sale_", the code, then "_05032024_143010".
    const QString stem = QLatin1String(prefix) + DCode + QLatin1Char('_') +
                         sys::clock().now().toString(QStringLiteral("ddMMyyyy_HHmmss"));
    const QString xml = dir + QLatin1Char('/') + stem + QStringLiteral(".xml");
    const QString zip = dir + QLatin1Char('/') + stem + QStringLiteral(".zip");
    d.save(xml);
    QString error;
    // The XML is removed only when the archiver reports success and the archive is really on disk;
    // otherwise the XML is the one copy of the data and stays.
    if (proc::RunArchiver({QStringLiteral("a"), QStringLiteral("-tzip"), zip, xml}, zip, &error, dir) &&
        QFileInfo::exists(zip)) {
      QFile::remove(xml);
      run.written << zip;
    } else {
      // A failed archive does not stop the run: the plain file is listed as the result, and a note
      // gives the reason.
      run.written << xml;
      run.notes << QStringLiteral("Архив %1.zip не создан, файл %1.xml оставлен: ").arg(stem) + error;
    }
  }

  void GoodsInStock() {
    StockRows RepL;
    GatherStock(run, list, StockCodeOf::GoodsCode, false, RepL);
    std::unique_ptr<ReadableXml> d;
    skeleton(d, "Goods");
    XmlElem o = list_(*d, QStringLiteral("ОстаткиТоваров")).add(QStringLiteral("Object"));
    // The balance is dated the day before run.date.
    o.field(QStringLiteral("Период"), isoDay(run.date - 1));
    for (const auto& [key, r] : RepL) {
      // Goods with a zero or negative balance get no balance row, though the goods list below
      // still names them.
      if (!(r.OstKol > 0)) continue;
      XmlElem t = o.add(QStringLiteral("Товары"));
      t.field(QStringLiteral("Номенклатура"), guid(2005, r.Code.toInt()));
      t.field(QStringLiteral("Склад"), guid(2001, 0));
      t.field(QStringLiteral("ИмяВидаОперации"), QString());
      // Opening and closing balances are the same figure with no movement between them, so the row
      // adds up: 10 + 0 - 0 = 10.
      t.field(QStringLiteral("НачальныйОстаток"), XmlDecimal(r.OstKol));
      t.field(QStringLiteral("Приход"), QStringLiteral("0"));
      t.field(QStringLiteral("Расход"), QStringLiteral("0"));
      t.field(QStringLiteral("КонечныйОстаток"), XmlDecimal(r.OstKol));
    }
    XmlElem g = list_(*d, QStringLiteral("Номенклатура"));
    for (const auto& [key, r] : RepL) goods(g, r.Code.toInt(), r.Name);
    managersAndStores(*d);
    archive(*d, "GoodsInStock_");
  }

  // The document returned is a temporary that lives until archive has finished with it.
  void Sales() { archive(*BuildSales(), "Sale_"); }

  // Works in two steps: the walk over the sales lays out every invoice with empty elements where
  // identifiers belong, then the identifiers are read in bulk and filled in. The lists of clients
  // and goods follow from the codes the walk collected.
  std::unique_ptr<ReadableXml> BuildSales() {
    std::unique_ptr<ReadableXml> d;
    skeleton(d, "Sales");
    XmlElem sales = list_(*d, QStringLiteral("Продажи"));
    // One object per invoice (its number and its day, as its key's text
    // tells them apart), in the order first met.
    std::map<std::pair<int32_t, qint64>, XmlElem> docs;
    // Used as an ordered set: the value carries nothing, and the key's text order decides the
    // order of the clients in the file.
    TextKeyMap<bool> ListK;
    std::map<int32_t, std::pair<QString, QString>> ListT;  // code: name, barcode; written in the codes' text order
    TextKeyMap<int32_t> ListTOrder;
    // The codes met before: a text list is asked only of a new one.
    std::unordered_set<int32_t> seenK, seenT;
    const QString store = guid(2001, 0);
    // The lines' identifiers are filled in after the walk, once the kept
    // ones of every object met are read together.
    struct Pending {
      XmlElem at;
      int kind;
      int32_t n;
    };
    std::vector<Pending> pending;
    std::vector<std::pair<XmlElem, QString>> pendingDocs;
    QStringList docKeys;
    makerRepStorage().ForEachSaleHead(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
      const qint64 day = toQDate(T).toJulianDay();
      // Indexing creates an empty handle for an invoice not met before, and valid() tells that
      // case from a further line of a known one.
      XmlElem& doc = docs[{z.n(), day}];
      if (!doc.valid()) {
        doc = sales.add("Object");
        docKeys << QlxSaleKey(z.n(), T);
        pendingDocs.emplace_back(doc.field("СсылкаДокумента", QString()), docKeys.back());
        doc.field("ПометкаУдаления", "false");
        doc.field("Проведен", "true");
        doc.field("ТипДокумента", "РеализацияТоваровУслуг");
        doc.field("Дата", isoDay(T));
        doc.field("Номер", num(z.n()));
        // One client code serves two kinds, so the outlet and the legal party get separate
        // identifiers.
        pending.push_back({doc.field("ТорговаяТочка", QString()), 2003, z.kod()});
        pending.push_back({doc.field("Контрагент", QString()), 2002, z.kod()});
        doc.field("АдресДоставки", "");
        doc.field("Агент", "");
        doc.field("ДокументОснование", "");
        doc.field("СуммаВключаетНДС", "true");
        doc.field("Склад", store);
      }
      double q = t.kol();
      // One negative line marks the whole invoice as a return, and the line itself is written with
      // a positive quantity: -3 at 50 gives 3 and a sum of 150.
      if (q < 0) {
        doc.setField("ТипДокумента", "ВозвратТоваровОтКлиента");
        q = std::fabs(q);
      }
      const int32_t code = static_cast<int32_t>(std::trunc(t.nn()));
      const double sum = q * t.czg(), rate = t.pnds();
      XmlElem g = doc.add("Товары");
      pending.push_back({g.field("Номенклатура", QString()), 2005, code});
      g.numberField("Количество", q);
      g.field("ЕдиницаИзмерения", "шт");
      g.field("Коэффициент", "1");
      g.field("Вес", "0");
      g.numberField("Сумма", sum);
      g.numberField("СтавкаНДС", rate, 0);
      // Takes the tax out of a sum that includes it: 120 at 20 percent gives 120 * 100 / 120 = 100
      // without tax, then 100 * 20 / 100 = 20.
      g.numberField("СуммаНДС", sum * 100 / (100 + rate) * rate / 100);
      g.numberField("Цена", t.czg());
      if (seenK.insert(z.kod()).second) ListK.add(num(z.kod()), true);
      // Both maps get a code in this one step, so each code in ListTOrder has its entry in ListT.
      // The name comes from the first line that carried the code.
      if (seenT.insert(code).second && ListTOrder.add(num(code), code).second)
        ListT.emplace(code, std::make_pair(TrimStrMode(t.name(), 5), list.GetName6(code).trimmed()));
    });
    // These bulk reads must come before the calls of Get below, which would otherwise go to the
    // database once for each new key.
    ids.ReadAhead(2006, docKeys);
    QStringList clients, goodsKeys;
    for (const auto& [key, unused] : ListK) clients << key;
    for (const auto& [key, code] : ListTOrder) goodsKeys << key;
    ids.ReadAhead(2003, clients);
    ids.ReadAhead(2002, clients);
    ids.ReadAhead(2005, goodsKeys);
    // An invoice exported for the first time gets its identifier made and stored here.
    for (auto& [at, key] : pendingDocs) at.text(ids.Get(2006, key));
    for (Pending& p : pending) p.at.text(guid(p.kind, p.n));
    XmlElem points = list_(*d, QStringLiteral("ТорговыеТочки"));
    XmlElem parties = list_(*d, QStringLiteral("Контрагенты"));
    // Each card is fetched once and used for both the outlets and the legal parties, which keeps
    // the two lists in one order.
    std::vector<Pk> cards;
    for (const auto& [key, unused] : ListK) {
      cards.push_back(KlientDir().AttrKS(ClientOfKey(key)));
    }
    for (const Pk& k : cards) {
      XmlElem o = points.add(QStringLiteral("Object"));
      // The kind must be the one used for this field in the invoices, or their references would
      // point at nothing in the list.
      o.field(QStringLiteral("УникальныйИдентификатор"), guid(2003, k.kod()));
      o.field(QStringLiteral("Код"), num(k.kod()));
      o.field(QStringLiteral("Наименование"), k.name());
      o.field(QStringLiteral("НаименованиеПолное"), k.name());
      o.field(QStringLiteral("АдресДоставкиТТ"), k.adress());
      o.field(QStringLiteral("АдресЭлектроннойПочтыТТ"), QString());
      o.field(QStringLiteral("ТелефонТТ"), QString());
      o.field(QStringLiteral("Уровень"), QStringLiteral("0"));
      o.field(QStringLiteral("ПометкаУдаления"), kFalse);
      o.field(QStringLiteral("Менеджер"), guid(2004, 0));
    }
    for (const Pk& k : cards) {
      XmlElem o = parties.add(QStringLiteral("Object"));
      o.field(QStringLiteral("УникальныйИдентификатор"), guid(2002, k.kod()));
      o.field(QStringLiteral("Код"), num(k.kod()));
      o.field(QStringLiteral("Наименование"), k.name());
      o.field(QStringLiteral("ИНН"), k.inn());
      o.field(QStringLiteral("НаименованиеПолное"), k.name());
      o.field(QStringLiteral("Уровень"), QStringLiteral("0"));
      o.field(QStringLiteral("КПП"), k.kpp());
      o.field(QStringLiteral("ПометкаУдаления"), kFalse);
      o.field(QStringLiteral("ЮридическоеФизическоеЛицо"), QStringLiteral("ЮридическоеЛицо"));
    }
    managersAndStores(*d);
    XmlElem g = list_(*d, QStringLiteral("Номенклатура"));
    for (const auto& [key, code] : ListTOrder) {
      const auto& [name, barcode] = ListT.at(code);
      goods(g, code, name).add(QStringLiteral("ШтрихКоды")).field(QStringLiteral("ШтрихКод"), barcode);
    }
    return d;
  }
};

}  // namespace qlx_set

// Gives the sales document as bytes and writes no file, which is why the folder is left empty. It
// does not set the period, so run must arrive with its dates filled. The identifiers belong to the
// caller, and their cache lasts beyond this call.
QByteArray QlxSalesBytes(MakerRun& run, QlxGuids& ids) {
  KlientCardsKept cards;  // each client's card read once for the run
  MakerGoodsList list;
  list.Load();
  qlx_set::Writer w{run, ids, list, run.settings.value("Code").trimmed(), QString()};
  return w.BuildSales()->bytes();
}

// Sets the period first, since both documents read it from run. One identifier store serves both,
// so what the stock document has read or created is taken from the cache by the sales document.
void WriteQlxSet(MakerRun& run) {
  SetConditionsPeriod(run);
  MakerGoodsList list;
  list.Load();
  QlxGuids ids;
  qlx_set::Writer w{run, ids, list, run.settings.value("Code").trimmed(), fs::resolveNoCase(run.ExpDir())};
  w.GoodsInStock();
  w.Sales();
}

}  // namespace lmw::maker
