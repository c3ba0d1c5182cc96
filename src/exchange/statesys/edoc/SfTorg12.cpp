#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <pugixml.hpp>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageCatalog.h"
#include "base/money/MoneyWords.h"
#include "base/money/Vat.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::edoc {

namespace {

// The operator of the older formats.
const char* const kOperatorName = "Оператор электронного документооборота";

// Файл, СвУчДокОбор with the operator (element and id attribute of the
// format) and Документ with its КНД; returns Документ.
pugi::xml_node olderHeader(pugi::xml_document& doc, const QString& idFile, const char* version, const char* opElement,
                           const char* opId, const Pk& org, const Pk& buyer, const char* knd) {
  pugi::xml_node file = doc.append_child("Файл");
  Attr(file, "ИдФайл", idFile);
  Attr(file, "ВерсПрог", QStringLiteral("Лисмар 2024 R3"));
  Attr(file, "ВерсФорм", QString::fromLatin1(version));
  pugi::xml_node uch = file.append_child("СвУчДокОбор");
  Attr(uch, "ИдОтпр", org.inn());
  Attr(uch, "ИдПок", buyer.inn());
  pugi::xml_node op = uch.append_child(opElement);
  Attr(op, "НаимОрг", QString::fromUtf8(kOperatorName));
  Attr(op, "ИННЮЛ", QStringLiteral("6663003127"));
  Attr(op, opId, QStringLiteral("2bm"));
  pugi::xml_node d = file.append_child("Документ");
  Attr(d, "КНД", QString::fromLatin1(knd));
  return d;
}

// A line's values at its own rate, each money value at 2 decimals, so that
// a receiver finds net + VAT = gross in every line and the totals equal the
// sums of the lines as written.
struct TSfLine {
  double price = 0, net = 0, gross = 0, vat = 0;
};
// The line's values, added to the totals.
TSfLine lineValues(const Prihod_2& t, int variant, TSfLine& total) {
  const double Q = t.kol(), R = t.pnds();
  TSfLine v;
  if (variant == 1) {
    const double P = t.snac(3);
    v.price = P;
    v.net = RoundDigitsDbl(2, Q * P);
    v.vat = RoundDigitsDbl(2, v.net * R / 100);
    v.gross = v.net + v.vat;
  } else {
    const double P = t.czg();
    v.price = SumWithoutNDSRound2(P, R);
    v.gross = RoundDigitsDbl(2, Q * P);
    v.vat = SumNDSRound2(v.gross, R);
    v.net = v.gross - v.vat;
  }
  total.net += v.net;
  total.gross += v.gross;
  total.vat += v.vat;
  return v;
}

// The region of a card: the first two digits of its INN (the tax office's
// region); the fallback's when the card has none.
QString regionOf(const Pk& c, const Pk& fallback) {
  const QString inn = c.inn().trimmed();
  static const QRegularExpression two(QStringLiteral("^[0-9]{2}"));
  if (two.match(inn).hasMatch()) return inn.left(2);
  return fallback.inn().trimmed().left(2);
}

// The consignee and buyer cards: an empty full name takes the first 100
// characters of the name.
Pk named(Pk c) {
  if (c.FullName().trimmed().isEmpty()) c.setFullName(c.name().left(100));
  return c;
}

void fioIp(pugi::xml_node n, const char* element, const TIpInfo& ip) {
  pugi::xml_node f = n.append_child(element);
  Attr(f, "Фамилия", ip.Fam.trimmed());
  Attr(f, "Имя", ip.Im.trimmed());
  if (!ip.Otch.trimmed().isEmpty()) Attr(f, "Отчество", ip.Otch.trimmed());
}

void svFl(pugi::xml_node parent, const Pk& org, const TIpInfo& ip) {
  pugi::xml_node fl = parent.append_child("ИдСв").append_child("СвФЛ");
  Attr(fl, "ИННФЛ", org.inn().trimmed());
  fioIp(fl, "ФИОИП", ip);
}

// An organisation participant; the INN and KPP only when the card has them
// (a receiver refuses them empty).
void svUl(pugi::xml_node parent, const Pk& c) {
  pugi::xml_node ul = parent.append_child("ИдСв").append_child("СвЮЛ");
  Attr(ul, "НаимОрг", c.FullName());
  if (!c.inn().trimmed().isEmpty()) Attr(ul, "ИННЮЛ", c.inn().trimmed());
  if (!c.kpp().trimmed().isEmpty()) Attr(ul, "КПП", c.kpp().trimmed());
}

void region(pugi::xml_node parent, const QString& code) {
  Attr(parent.append_child("Адрес").append_child("АдрРФ"), "КодРегион", code);
}

// A party's address as its card keeps it, one text: the tax invoice's
// format has no text form of a Russian address but the foreign one, which
// takes the country's code 643; the waybill's has its own. A card without an
// address (the run refuses it) gives the region of its INN.
void sfAddress(pugi::xml_node parent, const Pk& c, const QString& regionCode) {
  const QString a = c.adress().trimmed().left(255);
  if (a.isEmpty()) return region(parent, regionCode);
  pugi::xml_node ino = parent.append_child("Адрес").append_child("АдрИно");
  Attr(ino, "КодСтр", QStringLiteral("643"));
  Attr(ino, "АдрТекст", a);
}
void torgAddress(pugi::xml_node parent, const Pk& c, const QString& regionCode) {
  const QString a = c.adress().trimmed().left(255);
  if (a.isEmpty()) return region(parent, regionCode);
  Text(parent.append_child("Адрес").append_child("АдрТекст"), a);
}

void signerIp(pugi::xml_node d, const Pk& org, const TIpInfo& ip) {
  pugi::xml_node p = d.append_child("Подписант").append_child("ИП");
  Attr(p, "ИННФЛ", org.inn().trimmed());
  Attr(p, "СвГосРегИП", ip.SvGosReg.trimmed());
  fioIp(p, "ФИО", ip);
}

// Places right-aligned with blanks, a half away from zero.
QString places(double q, int width) {
  return QString::number(static_cast<qint64>(RoundDigitsDbl(0, q))).rightJustified(width, QLatin1Char(' '));
}

int32_t wholeForWords(double q) {
  const double w = std::trunc(q);
  if (w > 2147483647.0 || w < -2147483648.0)
    throw std::range_error("Количество мест вне допустимого диапазона");
  return static_cast<int32_t>(w);
}

}  // namespace

TIpInfo ReadIpInfo() {
  const ini::IniFile ini(CommonFile(QStringLiteral("ip.ini")));
  const QString sec = QStringLiteral("ИП");
  return {ini.readString(sec, QStringLiteral("Фамилия"), {}), ini.readString(sec, QStringLiteral("Имя"), {}),
          ini.readString(sec, QStringLiteral("Отчество"), {}), ini.readString(sec, QStringLiteral("СвГосРегИП"), {})};
}

QString BuildSF(const TEdocSnapshot& s, int variant, const TIpInfo& ip, const TEdocRun& run, pugi::xml_document& doc) {
  const Pk cons = named(s.client), buyer = named(s.group);
  const QString idFile = IdFile(QStringLiteral("ON_SFAKT_"), buyer.inn(), s.org.inn(), run);
  pugi::xml_node d = olderHeader(doc, idFile, "5.02", "СвОЭДОтпр", "ИдЭДО", s.org, buyer, "1115101");
  pugi::xml_node sf = d.append_child("СвСчФакт");
  Attr(sf, "НомерСчФ", QString::number(DocNumber(s.zn)));
  Attr(sf, "ДатаСчФ", Dmy(DocDate(s.zn)));
  Attr(sf, "КодОКВ", QStringLiteral("643"));
  pugi::xml_node prod = sf.append_child("СвПрод");
  svFl(prod, s.org, ip);
  sfAddress(prod, s.org, regionOf(s.org, s.org));
  pugi::xml_node otpr = sf.append_child("ГрузОт").append_child("ГрузОтпр");
  Text(otpr.append_child("НаимГОП").append_child("НаимОрг"), s.org.FullName());
  sfAddress(otpr, s.org, regionOf(s.org, s.org));
  pugi::xml_node pol = sf.append_child("ГрузПолуч");
  Text(pol.append_child("НаимГОП").append_child("НаимОрг"), cons.FullName());
  sfAddress(pol, cons, regionOf(cons, buyer));
  pugi::xml_node pok = sf.append_child("СвПокуп");
  svUl(pok, buyer);
  sfAddress(pok, buyer, regionOf(buyer, buyer));
  // The order noted on the invoice; none written empty.
  if (!s.zn.prim().trimmed().isEmpty()) {
    pugi::xml_node inf = sf.append_child("ИнфПол").append_child("ТекстИнф");
    Attr(inf, "Идентиф", QStringLiteral("ИдЗаказ"));
    Attr(inf, "Значен", s.zn.prim().trimmed());
  }

  pugi::xml_node tab = d.append_child("ТаблСчФакт");
  TSfLine total;
  int row = 0;
  for (const Prihod_2& t : s.lines) {
    const TSfLine v = lineValues(t, variant, total);
    pugi::xml_node tov = tab.append_child("СведТов");
    Attr(tov, "НомСтр", QString::number(++row));
    Attr(tov, "НаимТов", GoodsName(t));
    Attr(tov, "ОКЕИ_Тов", QStringLiteral("796"));
    Attr(tov, "КолТов", Kol3(t.kol()));
    Attr(tov, "ЦенаТов", Money2(v.price));
    Attr(tov, "СтТовБезНДС", Money2(v.net));
    Attr(tov, "СтТовУчНал", Money2(v.gross));
    Attr(tov, "НалСт", Rate0(t.pnds()) + QLatin1Char('%'));
    Text(tov.append_child("Акциз").append_child("БезАкциз"), QStringLiteral("без акциза"));
    Text(tov.append_child("СумНал").append_child("СумНДС"), Money2(v.vat));
    pugi::xml_node td = tov.append_child("СвТД");
    Attr(td, "КодПроисх", QStringLiteral("643"));
    Attr(td, "НомерТД", QStringLiteral(" "));
    pugi::xml_node code = tov.append_child("ИнфПолСтр");
    Attr(code, "Идентиф", QStringLiteral("КодТов"));
    Attr(code, "Значен", GoodsCode(t));
  }
  pugi::xml_node all = tab.append_child("ВсегоОпл");
  Attr(all, "СтТовБезНДСВсего", Money2(total.net));
  Attr(all, "СтТовУчНалВсего", Money2(total.gross));
  Text(all.append_child("СумНалВсего").append_child("СумНДС"), Money2(total.vat));
  signerIp(d, s.org, ip);
  return idFile;
}

QString BuildTorg12(const TEdocSnapshot& s, int variant, const TIpInfo& ip, const TEdocRun& run,
                    pugi::xml_document& doc) {
  const Pk cons = named(s.client), buyer = named(s.group);
  const QString idFile = IdFile(QStringLiteral("DP_OTORG12_"), buyer.inn(), s.org.inn(), run);
  pugi::xml_node d = olderHeader(doc, idFile, "5.01", "СвОЭДОтпрСФ", "ИдЭДОСФ", s.org, buyer, "1175004");
  const QString date = Dmy(DocDate(s.zn));
  Attr(d, "ДатаДок", date);
  Attr(d, "ВремДок", Hms(run.now.time()));
  pugi::xml_node tno = d.append_child("СвТНО");
  Attr(tno, "НаимПервДок", QStringLiteral("Товарная накладная"));
  Attr(tno, "ОКУДПервДок", QStringLiteral("0330212"));
  Attr(tno, "НомФорм", QStringLiteral("ТОРГ-12"));
  pugi::xml_node otpr = tno.append_child("ГрузОт").append_child("ГрузОтпр");
  svFl(otpr, s.org, ip);
  torgAddress(otpr, s.org, regionOf(s.org, s.org));
  pugi::xml_node pol = tno.append_child("ГрузПолуч");
  svUl(pol, cons);
  torgAddress(pol, cons, regionOf(cons, buyer));
  pugi::xml_node post = tno.append_child("Поставщик");
  svFl(post, s.org, ip);
  torgAddress(post, s.org, regionOf(s.org, s.org));
  pugi::xml_node pl = tno.append_child("Плательщик");
  svUl(pl, buyer);
  torgAddress(pl, buyer, regionOf(buyer, buyer));
  // The buyer's contract; a card without one gives no empty number and no
  // zero date, which a receiver refuses, but "Без документа-основания".
  pugi::xml_node osn = tno.append_child("Основание");
  const QString dogNum = buyer.DogNum().trimmed();
  Attr(osn, "НаимОсн", dogNum.isEmpty() ? QStringLiteral("Без документа-основания") : QStringLiteral("Договор"));
  if (!dogNum.isEmpty()) Attr(osn, "НомОсн", dogNum);
  if (!dogNum.isEmpty() && buyer.DogDateBegin() >= 1) Attr(osn, "ДатаОсн", DmyOf(buyer.DogDateBegin()));
  if (!buyer.okkod01().trimmed().isEmpty()) Attr(osn, "ДопСвОсн", buyer.okkod01().trimmed());

  pugi::xml_node tn = tno.append_child("ТН");
  Attr(tn, "НомТН", QString::number(DocNumber(s.zn)));
  Attr(tn, "ДатаТН", date);
  pugi::xml_node table = tn.append_child("Таблица");
  TSfLine total;
  double sumQ = 0;
  int row = 0;
  for (const Prihod_2& t : s.lines) {
    const TSfLine v = lineValues(t, variant, total);
    sumQ += t.kol();
    pugi::xml_node tov = table.append_child("СвТов");
    Attr(tov, "НомТов", QString::number(++row));
    Attr(tov, "НаимТов", GoodsName(t));
    Attr(tov, "КодТов", GoodsCode(t));
    Attr(tov, "НаимЕдИзм", QStringLiteral("шт"));
    Attr(tov, "ОКЕИ_Тов", QStringLiteral("796"));
    Attr(tov, "Место", QStringLiteral("1"));
    Attr(tov, "КолМест", places(t.kol(), 5));
    Attr(tov, "Нетто", Kol3(t.kol()));
    Attr(tov, "Цена", Money2(v.price));
    Attr(tov, "СумБезНДС", Money2(v.net));
    Attr(tov, "СтавкаНДС", Rate0(t.pnds()));
    Attr(tov, "СумНДС", Money2(v.vat));
    Attr(tov, "СумУчНДС", Money2(v.gross));
  }
  pugi::xml_node all = table.append_child("ВсегоНакл");
  Attr(all, "КолМестВс", places(sumQ, 4));
  Attr(all, "СумБезНДСВс", Money2(total.net));
  Attr(all, "СумНДСВс", Money2(total.vat));
  Attr(all, "СумУчНДСВс", Money2(total.gross));
  pugi::xml_node obsh = tn.append_child("ТНОбщ");
  Attr(obsh, "КолНомЗап", QString::number(s.lines.size()));
  Attr(obsh, "КолНомЗапПр", IntToWordsRu(static_cast<int64_t>(s.lines.size())).trimmed());
  Attr(obsh, "ВсМест", places(sumQ, 4));
  Attr(obsh, "ВсМестПр", IntToWordsRu(wholeForWords(sumQ)).trimmed());
  Attr(tno.append_child("ОтпускГруз"), "СумОтпуск", Money2(total.gross));
  Attr(tno.append_child("ИнфПол"), "ТекстИнф", s.zn.prim().trimmed());
  signerIp(d, s.org, ip);
  return idFile;
}

namespace {

using TBuilder = QString (*)(const TEdocSnapshot&, int, const TIpInfo&, const TEdocRun&, pugi::xml_document&);

// Both formats write each line at its own rate from a snapshot: the export
// never changes the open invoice.
QString runTax(TNakl& nk, int variant, TBuilder build) {
  const TEdocSnapshot s = Snapshot(nk);
  const TIpInfo ip = ReadIpInfo();
  if (!NothingMissing(TaxMissing(s, ip, variant))) return {};
  const QString folder = AskFolder(nullptr, QStringLiteral("Папка для файла"), DirXML());
  if (folder.isEmpty()) return {};
  WorkstationIni().writeString(QStringLiteral("Dirs"), QStringLiteral("DirXML"), folder);
  pugi::xml_document doc;
  const QString idFile = build(s, variant, ip, TEdocRun::Fresh(), doc);
  return SaveAndTell(doc, folder, idFile);
}

}  // namespace

// The price of a line the variant takes: with VAT (czg) or without (snac[3]).
static double variantPrice(const Prihod_2& t, int variant) { return variant == 1 ? t.snac(3) : t.czg(); }

QStringList TaxMissing(const TEdocSnapshot& s, const TIpInfo& ip, int variant) {
  // The seller is the entrepreneur (a 12-digit INN), the buyer the client's
  // group card written as an organisation (10 digits).
  const QString orgCard = CardOf(QStringLiteral("карточке организации"), s.org);
  QStringList out;
  const QString inn = InnProblem(QStringLiteral("продавца-предпринимателя"), s.org.inn(), orgCard, 12);
  if (!inn.isEmpty()) out << inn;
  const QString file = CommonFile(QStringLiteral("ip.ini"));
  if (ip.Fam.trimmed().isEmpty() || ip.Im.trimmed().isEmpty())
    out << QStringLiteral("Не заполнены фамилия и имя продавца-предпринимателя в файле ") + file +
               QStringLiteral(" (раздел [ИП]).");
  if (ip.SvGosReg.trimmed().isEmpty())
    out << QStringLiteral("Не заполнены реквизиты свидетельства о регистрации предпринимателя (СвГосРегИП) в файле ") +
               file + QStringLiteral(" (раздел [ИП]).");
  const QString buyer = InnProblem(QStringLiteral("покупателя"), s.group.inn(),
                                   CardOf(QStringLiteral("карточке группы клиента"), s.group), 10);
  if (!buyer.isEmpty()) out << buyer;
  // The parties' addresses, which a tax invoice must name.
  const struct {
    const char* role;
    const char* card;
    const Pk& c;
  } parties[] = {{"продавца", "карточке организации", s.org},
                 {"грузополучателя", "карточке клиента", s.client},
                 {"покупателя", "карточке группы клиента", s.group}};
  for (const auto& p : parties)
    if (p.c.adress().trimmed().isEmpty())
      out << QStringLiteral("Не заполнен адрес ") + QString::fromUtf8(p.role) + QStringLiteral(" в ") +
                 CardOf(QString::fromUtf8(p.card), p.c) + QLatin1Char('.');
  // A line without the price the variant takes would go out as zeros.
  int row = 0;
  for (const Prihod_2& t : s.lines) {
    ++row;
    if (variantPrice(t, variant) != 0) continue;
    out << QStringLiteral("Строка %1 «%2» (код %3): ").arg(row).arg(GoodsName(t), GoodsCode(t)) +
               (variant == 1 ? QStringLiteral("не заполнена цена без НДС (дополнительная цена 3).")
                             : QStringLiteral("не заполнена цена."));
  }
  return out;
}

QString ExpSFXML(TNakl& nk, int variant) { return runTax(nk, variant, BuildSF); }
QString ExpTORG12XML(TNakl& nk, int variant) { return runTax(nk, variant, BuildTorg12); }

}  // namespace lmw::edoc
