// The Pers exchange document: "V8Exch:_1CV8DtUD" with its nine blocks, every
// value an attribute; blocks 2 to 8 gathered from the database.
#include <QDate>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientDir.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/xml/ReadableXml.h"
#include "exchange/makers/xml/XmlSets.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::maker {

// The format leaves the host of its namespace to the vendor's site; this
// is the one the exchange's readers know.
const char* const kPersNamespace = "http://v8.1c.ru/V8/1CV8DtUD/";

namespace pers_set {

using F = XmlRowForm;
// AddXmlRow pairs values with these keys by position, so a key moved, added or dropped in any of
// these tables needs the same change in the value list that WritePersSet passes for it.
const XmlRowShape kData{"СтрокаДанные", F::Attributes,
                        {"IDДистрибъютора", "НаименованиеОрганизации", "АдресОрганизации",
                         "ДатаНачалаФормированияФайла", "ДатаКонецФормированияФайла"}};
const XmlRowShape kGoods{"СтрокаНоменклатура", F::Attributes, {"Код", "Наименование", "ПолноеНаименование"}};
const XmlRowShape kParty{"СтрокаКонтрагент", F::Attributes,
                         {"Код", "Наименование", "ПолноеНаименование", "ЮрНазвание", "ФактАдрес", "Канал", "ИНН", "КПП",
                          "ЮрАдрес"}};
const XmlRowShape kSuper{"СтрокаСупервайзер", F::Attributes, {"Код", "Наименование", "Фамилия", "Имя", "Отчество"}};
const XmlRowShape kManager{"СтрокаМенеджер", F::Attributes,
                           {"Код", "Наименование", "СупервайзерКод", "Тип", "Статус", "Фамилия", "Имя", "Отчество"}};
const XmlRowShape kSale{"СтрокаПродажи", F::Attributes,
                        {"ДатаДокумента", "НомерДокумента", "СупервайзерКод", "ТПКод", "КонтрагентКод", "ВидПродажи",
                         "НоменклатураКод", "Колво", "ЦенаЗаОднуШтукуСНДС", "ЦенаЗаОднуШтукуБезНДС", "Статус"}};
const XmlRowShape kStock{"СтрокаОстатки", F::Attributes, {"ДатаВыгрузки", "НоменклатураКод", "Колво"}};
const XmlRowShape kIntake{"СтрокаПриемка", F::Attributes,
                          {"ДатаДокумента", "НомерВашегоДокумента", "НомерНашегоДокумента", "Статус", "НоменклатураКод",
                           "Колво"}};
// The position here is the index WritePersSet uses on its node vector: 1 goods, 2 clients, 5
// sales, 6 stock, 7 receipts. Reordering the names would send rows into the wrong block. The last
// block is created and gets no rows.
const char* const kBlocks[] = {"ДанныеДокумента",      "БлокНоменклатура", "БлокКонтрагенты",
                               "БлокСупервайзеры",     "БлокМенеджеры",    "БлокПродажи",
                               "БлокОстаткиНаСкладах", "БлокПриемкиНашегоТовараНаСклад", "БлокИнвентаризация"};

QString ymd(TDateTime d) { return toQDate(d).toString(QStringLiteral("yyyyMMdd")); }
// Drops the fraction and goes through a whole number, so the text has neither a point nor an
// exponent: 1234.9 gives "1234".
QString code(double x) { return QString::number(static_cast<long long>(std::trunc(x))); }
QString qty(double x) { return FmtNumPoint(1, 0, x); }
QString price(double x) { return FmtNumPoint(4, 2, x); }

}  // namespace pers_set

// Judges the INN by its length alone, then fits the KPP to the INN that results. A client with INN
// "123" and a nine-character KPP gets ten zeros and keeps the KPP; with both empty it gets twelve
// zeros and no KPP.
PersParty PersPartyOf(const Pk& k) {
  PersParty p;
  p.address = k.adress().trimmed();
  if (p.address.isEmpty()) p.address = QStringLiteral("(нет)");
  p.inn = k.inn().trimmed().left(20);
  p.kpp = k.kpp().trimmed().left(20);
  if (p.inn.size() != 10 && p.inn.size() != 12)
    p.inn = p.kpp.isEmpty() ? QStringLiteral("000000000000") : QStringLiteral("0000000000");
  // These two tests read the INN after its replacement above, so they have to stay below it:
  // twelve characters go without a KPP, ten need one of nine characters or get nine zeros.
  if (p.inn.size() == 12) p.kpp.clear();
  if (p.inn.size() == 10 && p.kpp.size() != 9) p.kpp = QStringLiteral("000000000");
  return p;
}

// Creates the empty blocks in document order first, then fills them in the order the data allows:
// sales and receipts collect client codes in run.LK, and the clients pass afterwards writes the
// cards found there.
void WritePersSet(MakerRun& run) {
  using namespace pers_set;
  // Sets run.date and run.datb, which the header row below already prints.
  SetDayCountPeriod(run);
  const QString id = run.settings.value("ID").trimmed().left(255);
  ReadableXml doc(QStringLiteral("V8Exch:_1CV8DtUD"));
  doc.root().attr(QStringLiteral("xmlns:V8Exch"), QString::fromLatin1(kPersNamespace));
  std::vector<XmlElem> node;
  // The handles are kept because the blocks are filled out of order; the order in the file is
  // settled here.
  for (const char* b : kBlocks) node.push_back(doc.root().add(QString::fromUtf8(b)));
  const Pk org = KlientDir().AttrOrg(globals().DefOrgCode);
  AddXmlRow(node[0], kData, {id, org.name(), org.adress(), ymd(run.datb), ymd(run.date)});
  MakerRepStorage& st = makerRepStorage();
  auto progress = [&run](int pos, int count, int stage) {
    if (run.progress) run.progress(pos, count, stage, 5);
  };
  // The blocks are the database's: in file mode they stay empty.
  st.RunTwin([] {}, [&] {
    progress(10, 100, 1);
    st.Goods([&](const Baz& b) {
      // Written as a negated "greater than", the test also drops a model that is not a number.
      if (!(b.model() > 1) || !GroupPasses(run.GrSet, b.s())) return;
      const QString c = code(b.model());
      // Several batches can carry one product code. The first one met gives the row, and add
      // reports the later ones as already present.
      if (!run.LT.add(c, true).second) return;
      const QString name = TrimStrMode(b.name(), 5);
      AddXmlRow(node[1], kGoods, {c, name, name});
    });
    progress(40, 100, 2);
    st.ForEachSaleHead(run, [&](TDateTime T, const Naklad_1& z, const Prihod_2& t) {
      const QString kod = QString::number(z.kod());
      // The supervisor code "0" refers to the one row written to the supervisors' block below. The
      // price without VAT is derived from the line's price and its rate.
      AddXmlRow(node[5], kSale,
                {ymd(T), QString::number(z.n()), QStringLiteral("0"), QString::number(GrupOfKl(z.kod())), kod,
                 QStringLiteral("П"), code(t.nn()), qty(t.kol()), price(t.czg()),
                 price(SumWithoutNDS(false, t.czg(), t.pnds())), QStringLiteral("П")});
      // Stored as the same decimal text that the clients pass looks up; a client met again changes
      // nothing that matters here.
      run.LK.add(kod, true);
    });
    progress(50, 100, 2);
    st.ForEachReceiptHead(run, [&](TDateTime T, const Prihod_1& z, const Prihod_2& t) {
      AddXmlRow(node[7], kIntake,
                {ymd(T), QString::number(z.n()), z.prim(), QStringLiteral("П"), code(t.nn()), qty(t.kol())});
      // The receipt's party joins the buyers, so its card is written to the clients' block too.
      run.LK.add(QString::number(z.k_p()), true);
    });
    int pos = 0;
    st.Clients([&](const Pk& k, int) {
      progress(++pos, 1000, 3);
      // LK must be complete by now, so this pass has to follow both the sales and the receipts.
      if (!run.LK.contains(QString::number(k.kod()))) return;
      const PersParty p = PersPartyOf(k);
      // The one address serves as both the actual and the legal one, the name fills three
      // attributes, and the channel stays empty.
      AddXmlRow(node[2], kParty,
                {QString::number(k.kod()), k.name(), k.name(), k.name(), p.address, QString(), p.inn, p.kpp, p.address});
    });
    AddXmlRow(node[3], kSuper,
              {QStringLiteral("0"), QStringLiteral("(нет)"), QStringLiteral("(нет)"), QString(), QString()});
    // Both ends are included. Codes without a name, or named "Все", give no row, and the whole
    // name goes into the surname attribute.
    for (int c = 101; c <= 450; ++c) {
      progress(c, 300, 4);
      const QString name = NameKl(c, false).trimmed().left(255);
      if (name.isEmpty() || name == QStringLiteral("Все")) continue;
      AddXmlRow(node[4], kManager,
                {QString::number(c), name, QString(), QString(), QStringLiteral("P"), name, QString(), QString()});
    }
    ForEachRunStockDay(run, st, RunStockOptions(run, st), [&](const TRecMarvik& r) {
      // The row is dated the day before r.Dat, so a Dat of 5 March is written as 4 March; the
      // quantity loses its fraction, 7.8 becoming "7".
      AddXmlRow(node[6], kStock, {ymd(r.Dat - 1), QString::number(r.Code), code(r.Kol)});
    });
  });
  // The name carries the day of the run, not of the period, so a second run on the same day
  // replaces the first one's file.
  const QString dir = fs::resolveNoCase(run.ExpDir());
  const QString path =
      dir + QLatin1Char('/') + id + QLatin1Char('_') + sys::clock().now().toString(QStringLiteral("yyyyMMdd")) +
      QStringLiteral(".xml");
  // save raises an error on failure, so run.written lists the file only once it is in place.
  doc.save(path);
  run.written << path;
}

}  // namespace lmw::maker
