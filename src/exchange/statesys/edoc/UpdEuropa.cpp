/*
 * Exports an invoice as a transfer document for a buyer who needs its own goods codes, its GLN and
 * an order number and date. ExpUPDXMLEuropa loads the code list from a text file, and EuropaChecks
 * then reports what is absent from the invoice or the list. BuildUpdEuropa relies on those checks
 * having passed, as it writes the codes and order details without testing them again. The folder
 * is asked for after the checks, and the finished tree goes to SaveAndTell.
 */
#include <QFile>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageCatalog.h"
#include "base/money/Vat.h"
#include "common/Dictionaries.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::edoc {

QString EuropaCodesPath() { return CommonFile(QStringLiteral("EuropaCode.txt")); }

// Reads one pair per line, our goods code, then =, then the buyer's code. The order of the file is
// kept, which matters to the lookup when a code is repeated.
TCodeList LoadEuropaCodes() {
  TCodeList out;
  QFile f(EuropaCodesPath());
  // A file that cannot be opened gives an empty list and no message here; EuropaChecks then
  // reports every goods line as lacking a code.
  if (!f.open(QIODevice::ReadOnly)) return out;
  QByteArray bytes = f.readAll();
  // The UTF-8 mark at the start decides the encoding and is cut off, or it would become part of
  // the first code. A file without the mark is read as CP1251, even if it was saved as UTF-8.
  const QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : cp::fromCp1251(bytes);
  for (QString line : text.split(QLatin1Char('\n'))) {
    // Splitting on the line feed leaves the carriage return of Windows line ends, which would
    // otherwise stick to the buyer's code.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.isEmpty()) continue;
    // The first = divides the line and later ones stay in the value: A1=77=B gives A1 and 77=B.
    // Blanks are kept on both sides. A line without = gets an empty value, which the checks treat
    // as a missing code.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
      out.emplace_back(line, QString());
    else
      out.emplace_back(line.left(eq), line.mid(eq + 1));
  }
  return out;
}

// Compares without regard to case and returns the first match, so a later duplicate has no effect.
// An unknown code and a code with an empty value both give an empty string.
QString EuropaCodeOf(const TCodeList& codes, const QString& goodsCode) {
  for (const auto& [k, v] : codes)
    if (k.compare(goodsCode, Qt::CaseInsensitive) == 0) return v;
  return {};
}

// Collects the messages without showing them, and an empty list means the export may go on. The
// order number is read from prim2 and the order date from prim, as BuildUpdEuropa does.
QStringList EuropaChecks(const TEdocSnapshot& s, const TCodeList& codes) {
  const QString head = QStringLiteral("Ошибка.\n");
  QStringList out;
  if (s.client.barcode().trimmed().isEmpty()) out << head + QStringLiteral("Отсутствует GLN покупателя.");
  if (s.zn.prim2().trimmed().isEmpty()) out << head + QStringLiteral("Отсутствует номер заказа.");
  if (s.zn.prim().trimmed().isEmpty()) out << head + QStringLiteral("Отсутствует дата заказа.");
  // Goods that stand in several lines are reported once per line. The cut at 255 characters
  // applies to the whole message, so a very long name can push the goods code off its end.
  for (const Prihod_2& t : s.lines)
    if (EuropaCodeOf(codes, GoodsCode(t)).trimmed().isEmpty())
      out << (head + QStringLiteral("Отсутствует код покупателя для товара.\n") + GoodsName(t) + QStringLiteral(" [") +
              GoodsCode(t) + QLatin1Char(']'))
                 .left(255);
  return out;
}

QString BuildUpdEuropa(const TEdocSnapshot& s, const TUpdSettings& set, const TCodeList& codes, const TEdocRun& run,
                       pugi::xml_document& doc) {
  Pk c = s.client;
  // A new card's additional details are empty: the consignee is then the
  // buyer, each empty detail taking the main one (an empty INN or name is
  // refused by the receiver).
  NormaliseCard(c);
  // Uses the normalised copy of the card, so this has to follow NormaliseCard.
  const QString idFile = IdFile(QStringLiteral("ON_SCHFDOPPR_"), c.inn(), s.org.inn(), run);
  pugi::xml_node d = UpdHeader(doc, idFile, s.org.inn().trimmed(), c.inn().trimmed(),
                                     {QStringLiteral("5.01"), QStringLiteral("1115125"), QStringLiteral("СЧФДОП"),
                                      QString::fromUtf8(kPoFactUpd), QString::fromUtf8(kNaimDokUpd)},
                                     s.org, run)
                           .dom();
  pugi::xml_node sf = d.append_child("СвСчФакт");
  Attr(sf, "НомерСчФ", QString::number(DocNumber(s.zn)));
  Attr(sf, "ДатаСчФ", Dmy(DocDate(s.zn)));
  Attr(sf, "КодОКВ", QStringLiteral("643"));
  Participant(sf.append_child("СвПрод"), s.org.inn(), s.org.kpp(), s.org.FullName(), s.org.adress(), {}, true);
  Text(sf.append_child("ГрузОт").append_child("ОнЖе"), QStringLiteral("он же"));
  Participant(sf.append_child("ГрузПолуч"), c.DopInn(), c.DopKpp(), c.DopName(), c.DopAdres(), {}, true);
  Participant(sf.append_child("СвПокуп"), c.inn(), c.kpp(), c.FullName(), c.adress(), {}, true);
  // The GLN comes from the card's barcode field, which EuropaChecks requires to be filled.
  pugi::xml_node gln = sf.append_child("ИнфПолФХЖ1").append_child("ТекстИнф");
  Attr(gln, "Идентиф", QStringLiteral("GLNГрузПолуч"));
  Attr(gln, "Значен", c.barcode().trimmed());

  pugi::xml_node tab = d.append_child("ТаблСчФакт");
  double sumS = 0, sumT = 0;
  int row = 0;
  for (const Prihod_2& t : s.lines) {
    // The price includes VAT, so S is the gross value and T the tax contained in it: 3 at 120 with
    // 20 % gives S 360, T 60 and a net value of 300.
    const double S = t.kol() * t.czg();
    const double T = SumNDSRound2(S, t.pnds());
    sumS += S;
    sumT += T;
    pugi::xml_node tov = tab.append_child("СведТов");
    Attr(tov, "НомСтр", QString::number(++row));
    Attr(tov, "НаимТов", GoodsName(t));
    Attr(tov, "ОКЕИ_Тов", MeraCodeStr796(t.name7()));
    Attr(tov, "КолТов", Kol3(t.kol()));
    // The net price is found from the price itself, not by dividing the line's net value by the
    // quantity: 120 at 20 % gives 100.
    Attr(tov, "ЦенаТов", Money2(t.czg() - SumNDSRound2(t.czg(), t.pnds())));
    Attr(tov, "СтТовБезНДС", Money2(S - T));
    Attr(tov, "СтТовУчНал", Money2(S));
    Attr(tov, "НалСт", Rate0(t.pnds()) + QLatin1Char('%'));
    Text(tov.append_child("Акциз").append_child("БезАкциз"), QStringLiteral("без акциза"));
    Text(tov.append_child("СумНал").append_child("СумНал"), Money2(T));
    pugi::xml_node td = tov.append_child("СвТД");
    Attr(td, "КодПроисх", CountryCodeStr643(t.name3()));
    // An empty declaration number is replaced by a dash, so this attribute is never empty, unlike
    // the two optional ones below that are left out.
    Attr(td, "НомерТД", t.name4().trimmed().isEmpty() ? QStringLiteral("-") : t.name4().trimmed());
    pugi::xml_node inf = tov.append_child("ИнфПолФХЖ2");
    Attr(inf, "Идентиф", QStringLiteral("КодПокупателя"));
    Attr(inf, "Значен", EuropaCodeOf(codes, GoodsCode(t)));
    pugi::xml_node dop = tov.append_child("ДопСведТов");
    // No defaults here; an empty value is left out, as the published
    // schema refuses an empty attribute (both may be left out).
    if (!t.name3().trimmed().isEmpty()) Attr(dop, "КрНаимСтрПр", t.name3().trimmed());
    if (!t.name7().trimmed().isEmpty()) Attr(dop, "НаимЕдИзм", t.name7().trimmed());
  }
  pugi::xml_node all = tab.append_child("ВсегоОпл");
  // Net is again gross less tax, taken from the running sums, so the three totals agree with each
  // other before formatting.
  Attr(all, "СтТовБезНДСВсего", Money2(sumS - sumT));
  Attr(all, "СтТовУчНалВсего", Money2(sumS));
  Text(all.append_child("СумНалВсего").append_child("СумНал"), Money2(sumT));

  pugi::xml_node per = d.append_child("СвПродПер").append_child("СвПер");
  Attr(per, "ДатаПер", Dmy(DocDate(s.zn)));
  Attr(per, "СодОпер", QStringLiteral("Реализация"));
  // The order date is text from the invoice's note and is copied as typed, with no parsing or
  // reformatting; the number and date appear both inside the name and as separate attributes.
  const QString num = s.zn.prim2().trimmed(), date = s.zn.prim().trimmed();
  pugi::xml_node osn = per.append_child("ОснПер");
  Attr(osn, "ДатаОсн", date);
  Attr(osn, "НаимОсн", QStringLiteral("Заказ № ") + num + QStringLiteral(" от ") + date);
  Attr(osn, "НомОсн", num);
  Signer(d, s.org, set, QStringLiteral("2"), true);
  return idFile;
}

// Returns an empty string when a check fails or the folder dialog is cancelled, and in those cases
// no file is written.
QString ExpUPDXMLEuropa(TNakl& nk) {
  const TEdocSnapshot s = Snapshot(nk);
  const TCodeList codes = LoadEuropaCodes();
  const QStringList missing = EuropaChecks(s, codes);
  // All messages are shown one after another before the export stops, so the user learns of every
  // gap in one attempt.
  for (const QString& m : missing) MesInfo(m);
  if (!missing.isEmpty()) return {};
  // The chain's document reads the signer without the organisation suffix.
  const TUpdSettings set = ReadUpdSettings(UpdIni(), QString());
  // Seller and buyer are written as organisations: 10-digit INNs.
  Pk buyer = s.client;
  // The INN is checked on a trimmed copy, so blanks around it do not count against the 10 digits.
  TrimCard(buyer);
  // The gaps of the parties and the signer are joined into one list, so they are reported
  // together.
  if (!NothingMissing(MissingParties(s.org, 10, buyer, CardOf(QStringLiteral("карточке клиента"), s.client), 10) +
                      MissingSigner(set)))
    return {};
  const QString folder = AskDirXMLUPD();
  if (folder.isEmpty()) return {};
  pugi::xml_document doc;
  const QString idFile = BuildUpdEuropa(s, set, codes, TEdocRun::Fresh(), doc);
  return SaveAndTell(doc, folder, idFile);
}

}  // namespace lmw::edoc
