/*
 * Turns a sales selection into the declaration's XML and a tab-separated copy of the same rows.
 * CollectDeclRows first sums the selection's lines under their keys and notes which buyers and
 * producers occur; RunXML then writes the reference lists from those sets and walks the summed
 * rows to build the nested turnover tree. The walk compares each row only with the one before it,
 * so the tree depends on the key order of the row map. InstallDeclaration puts RunXML behind the
 * report's hook and has to run before the report uses it.
 */
#include "exchange/statesys/alco/Declaration.h"

#include <QDir>
#include <QStringList>
#include <QUuid>
#include <cmath>
#include <stdexcept>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "common/text/Xml1251.h"
#include "exchange/statesys/alco/DopInfKl.h"
#include "exchange/statesys/edoc/EdocFrame.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/sales/selections/SelectSale.h"
#include "store/NamedLists.h"

namespace lmw::alco {

namespace {

// Attributes are appended, so the order of the calls is their order in the XML. An empty value
// still leaves the attribute in place.
void attr(pugi::xml_node n, const char* name, const QString& v) { n.append_attribute(name) = v.toUtf8().constData(); }
void text(pugi::xml_node n, const char* name, const QString& v) {
  n.append_child(name).text().set(v.toUtf8().constData());
}

QString dmy(TDateTime d) { return toQDate(d).toString(QStringLiteral("dd.MM.yyyy")); }

// The names and slots 1 to 11 of f are tied by position: the first name takes f[1] and the last
// f[11]. Slot 0 is the name, which callers write themselves.
void address(pugi::xml_node n, const TDopInf& f) {
  const char* names[] = {"КодСтраны", "Индекс", "КодРегион", "Район", "Город", "НаселПункт",
                         "Улица",     "Дом",    "Корпус",    "Литера", "Кварт"};
  for (int i = 0; i < 11; ++i) text(n, names[i], f[size_t(i + 1)]);
}

// A producer's name and legal details; empty outside 1..200.
struct Producer {
  QString name, inn, kpp;
};
// Codes count from 1 and the lists from 0, so code 1 reads slot 0 and code 200 slot 199.
Producer producer(int p) {
  if (p < 1 || p > 200) return {};
  const NamedLists& l = namedLists();
  return {l.FacetNames[size_t(p - 1)].Name(), l.FacetINN[size_t(p - 1)].StINN(), l.FacetINN[size_t(p - 1)].StKPP()};
}

// The sign is dropped because the element's name already tells a supply from a return: -1.5 gives
// "1.50000". The width 7 is a minimum, so 12.5 gives "12.50000" uncut.
QString volume(double v) { return QStringLiteral("%1").arg(std::fabs(v), 7, 'f', 5); }
// A document 57 dated in March gives "3-57", the month without a leading zero.
QString monthAndNumber(const TRecAlc& r) {
  return QString::number(toQDate(r.Dat).month()) + QLatin1Char('-') + QString::number(r.DocNom);
}

}  // namespace

TDeclRows CollectDeclRows(const reports::TSelectSale& sel) {
  TDeclRows d;
  for (const TSelSaleRow& r : sel.StGRep) {
    const int pr = r.RecT.sub_gr();
    d.buyers.add(QString::number(r.Kod), r.Kod);
    d.producers.add(QString::number(pr), pr);
    // A vol of 0.5 with a kol of 24 adds 1.2 to the row; a negative kol takes away from it.
    const double vol = r.RecT.vol() * r.RecT.kol() / 10;
    const QString key = reports::TSelectSale::GetKey(r);
    // The first line with a key creates the row and later ones add only their volume, so the other
    // fields stay those of the first line.
    if (TRecAlc* row = d.rows.value(key))
      row->Vol += vol;
    else
      d.rows.add(key, TRecAlc::Create(reports::TSelectSale::GetCode(r.RecT.s()), pr, r.Kod, r.Dat, r.N, vol));
  }
  // The flags are set from the finished sums: 10 and -3 under one key leave 7, a supply and no
  // return. A sum of zero counts as a supply, as it does in RunXML.
  for (const auto& [key, row] : d.rows) (row.Vol >= 0 ? d.supplies : d.returns) = true;
  return d;
}

// Only the month is looked at, so a period starting in February gets the same "0" as one starting
// in October.
QString PeriodCode(const QDate& periodStart) {
  switch (periodStart.month()) {
    case 1:
      return QStringLiteral("3");
    case 4:
      return QStringLiteral("6");
    case 7:
      return QStringLiteral("9");
    default:
      return QStringLiteral("0");
  }
}

// With INN 1234567890, a period from 1 April 2024 and today 5 July 2024, the stem is
// "D6_1234567890_064_05072024_" and the GUID. The cut leaves room for 20 characters of INN.
QString DeclStem(const QString& inn, const QDate& periodStart, const QDate& today, const QString& guid) {
  return (QStringLiteral("D6_") + inn).left(23) + QStringLiteral("_0") + PeriodCode(periodStart) +
         QString::number(periodStart.year() % 10) + QLatin1Char('_') + today.toString(QStringLiteral("ddMMyyyy")) +
         QLatin1Char('_') + guid;
}

QString RunXML(const reports::TSelectSale& sel, const QString& folder, const QDateTime& now, const QString& guid) {
  KlientCardsKept cards;  // each client's card read once for the run
  const TDeclRows d = CollectDeclRows(sel);
  TKlientDir& dir = KlientDir();
  const int32_t orgNo = globals().DefOrgCode;
  const Pk org = dir.AttrOrg(orgNo);
  // The organisation's own details are stored under its code plus 100, while buyers are looked up
  // by their plain code.
  const TDopInf orgInf = LoadDopInfKl(orgNo + 100);
  const QDate start = toQDate(sel.datb);
  const QString dirPath = folder.trimmed();
  if (!QDir().mkpath(dirPath)) throw std::runtime_error("cannot make the declaration's folder");
  const QString stem = DeclStem(org.inn(), start, now.date(), guid);

  pugi::xml_document doc;
  pugi::xml_node file = doc.append_child("Файл");
  attr(file, "НаимПрог", QStringLiteral("Лисмар 2024 R3"));
  attr(file, "ВерсФорм", QStringLiteral("4.30"));
  attr(file, "ДатаДок", now.date().toString(QStringLiteral("dd.MM.yyyy")));
  pugi::xml_node refs = file.append_child("Справочники");
  for (const auto& [key, kod] : d.buyers) {
    Pk c = Pk::empty();
    AttrKS(kod, c);
    const TDopInf inf = LoadDopInfKl(kod);
    pugi::xml_node k = refs.append_child("Контрагенты");
    attr(k, "ИдКонтр", key);
    // The name from the additional details wins, and the card's name stands in when that one is
    // blank. The companion file uses the card's name in either case.
    attr(k, "П000000000007", inf[0].trimmed().isEmpty() ? c.name() : inf[0]);
    pugi::xml_node res = k.append_child("Резидент");
    address(res.append_child("П000000000008"), inf);
    // A filled KPP makes the buyer a legal entity with both codes; without one it is written as a
    // person with the INN alone.
    if (!c.kpp().trimmed().isEmpty()) {
      pugi::xml_node ul = res.append_child("ЮЛ");
      attr(ul, "П000000000009", c.inn());
      attr(ul, "П000000000010", c.kpp());
    } else {
      attr(res.append_child("ФЛ"), "П000000000009", c.inn());
    }
  }
  // A producer code outside 1..200 still gets its entry, with empty details, so the rows that
  // refer to it find their identifier.
  for (const auto& [key, p] : d.producers) {
    const Producer pr = producer(p);
    pugi::xml_node n = refs.append_child("ПроизводителиИмпортеры");
    attr(n, "ИдПроизвИмп", key);
    attr(n, "П000000000004", pr.name);
    attr(n, "П000000000005", pr.inn);
    attr(n, "П000000000006", pr.kpp);
  }
  pugi::xml_node form = file.append_child("ФормаОтч");
  attr(form, "НомФорм", QStringLiteral("06"));
  attr(form, "ПризПериодОтч", PeriodCode(start));
  attr(form, "ГодПериодОтч", QString::number(start.year()));
  form.append_child("Первичная");
  pugi::xml_node docNode = file.append_child("Документ");
  pugi::xml_node orgNode = docNode.append_child("Организация");
  pugi::xml_node req = orgNode.append_child("Реквизиты");
  attr(req, "EmailОтпр", orgInf[19]);
  attr(req, "ТелОрг", orgInf[18]);
  attr(req, "КППЮЛ", org.kpp());
  attr(req, "ИННЮЛ", org.inn());
  attr(req, "НаимЮЛ", orgInf[0]);
  address(req.append_child("АдрОрг"), orgInf);
  pugi::xml_node who = orgNode.append_child("ОтветЛицо");
  pugi::xml_node head = who.append_child("Руководитель");
  text(head, "Фамилия", orgInf[12]);
  text(head, "Имя", orgInf[13]);
  text(head, "Отчество", orgInf[14]);
  pugi::xml_node acc = who.append_child("Главбух");
  text(acc, "Фамилия", orgInf[15]);
  text(acc, "Имя", orgInf[16]);
  text(acc, "Отчество", orgInf[17]);
  attr(orgNode.append_child("Деятельность").append_child("Нелицензируемая"), "ВидДеят", QStringLiteral("09"));
  pugi::xml_node turnover = docNode.append_child("ОбъемОборота");
  attr(turnover, "КППЮЛ", org.kpp());
  attr(turnover, "НаимЮЛ", orgInf[0]);
  attr(turnover, "НаличиеВозврата", d.returns ? QStringLiteral("true") : QStringLiteral("false"));
  attr(turnover, "НаличиеПоставки", d.supplies ? QStringLiteral("true") : QStringLiteral("false"));
  address(turnover.append_child("АдрОрг"), orgInf);

  QByteArray companion;
  pugi::xml_node ob, pi, po;
  int obCount = 0, prCount = 0, buyerCount = 0;
  // Points into d.rows, which must stay unchanged while the loop runs.
  const TRecAlc* prev = nullptr;
  for (const auto& [key, r] : d.rows) {
    // A new kind resets both counters, which forces new producer and buyer nodes below even when
    // those codes repeat. Going from kind A, producer 5, buyer 7 to kind B with the same two opens
    // three nodes, the inner ones numbered 1 again.
    if (!prev || r.Code != prev->Code) {
      ob = turnover.append_child("Оборот");
      attr(ob, "П000000000003", r.Code);
      attr(ob, "ПN", QString::number(++obCount));
      prCount = 0;
      buyerCount = 0;
    }
    // A zero count means the current kind has no producer node yet, so pi still belongs to the
    // kind before.
    if (!prev || prCount == 0 || r.CodePr != prev->CodePr) {
      pi = ob.append_child("СведПроизвИмпорт");
      attr(pi, "ПN", QString::number(++prCount));
      attr(pi, "ИдПроизвИмп", QString::number(r.CodePr));
      buyerCount = 0;
    }
    // Numbering of buyers restarts within each producer, since both outer levels zero this
    // counter.
    if (!prev || buyerCount == 0 || r.CodeKl != prev->CodeKl) {
      po = pi.append_child("Получатель");
      attr(po, "ПN", QString::number(++buyerCount));
      attr(po, "ИдПолучателя", QString::number(r.CodeKl));
    }
    const bool supply = r.Vol >= 0;
    pugi::xml_node row = po.append_child(supply ? "Поставка" : "Возврат");
    attr(row, "П000000000018", dmy(r.Dat));
    attr(row, "П000000000019", monthAndNumber(r));
    attr(row, "П000000000020", QString());
    attr(row, "П000000000021", volume(r.Vol));
    const Producer pr = producer(r.CodePr);
    Pk c = Pk::empty();
    AttrKS(r.CodeKl, c);
    // Thirteen columns in a fixed order, repeating kind, producer and buyer on every row where the
    // XML nests them. A tab follows the last column too.
    const QStringList fields{r.Code,     QString::number(r.CodePr), pr.name, pr.inn, pr.kpp,
                             QString::number(r.CodeKl), c.name(), c.inn(), c.kpp(),
                             supply ? QStringLiteral("Поставка") : QStringLiteral("Возврат"), dmy(r.Dat),
                             monthAndNumber(r), volume(r.Vol)};
    for (const QString& f : fields) companion += cp::toCp1251(f) + '\t';
    companion += "\r\n";
    prev = &r;
  }
  Xml1251Format fmt;
  // Both contents are complete before the first save, so an exception while building them leaves
  // neither file written.
  edoc::SaveFileAtomically(dirPath + QLatin1Char('/') + stem + QStringLiteral(".xml"), Xml1251Bytes(doc, fmt));
  edoc::SaveFileAtomically(dirPath + QLatin1Char('/') + stem + QStringLiteral(".csv"), companion);
  return stem;
}

// The hook's caller supplies only the selection and folder; the returned stem is dropped, while
// exceptions pass through to that caller.
void InstallDeclaration() {
  reports::TSelectSale::RunXML() = [](const reports::TSelectSale& sel, const QString& folder) {
    RunXML(sel, folder, sys::clock().now(), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
  };
}

}  // namespace lmw::alco
