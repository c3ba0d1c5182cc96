/*
 * Writes a correction of an earlier invoice as XML, stating each line before and after the change.
 * ExpUKDXMLMilk loads the original document, takes a snapshot, checks it and hands it to BuildUkd,
 * which fills the pugixml tree; the file is then saved in the dated EDI folder. In the snapshot
 * the lines carry changes of quantity, while prime and primeZn hold the original, so both sides of
 * a line come from pairing the two lists. The helpers above BuildUkd split sums into net and VAT
 * and write differences by sign. An empty result means that a check stopped the export, while a
 * folder or range failure is thrown.
 */
#include <QDir>
#include <cmath>
#include <pugixml.hpp>
#include <stdexcept>
#include <tuple>

#include "base/dates/DateTime.h"
#include "base/messages/MessageCatalog.h"
#include "base/Rounding.h"
#include "base/money/Vat.h"
#include "common/Dictionaries.h"
#include "docs/cash/journal/Edi.h"
#include "docs/invoices/Nakl.h"
#include "exchange/statesys/edoc/EdocBasis.h"
#include "platform/fs/IoError.h"

namespace lmw::edoc {

namespace {

const char* const kPoFactUkd =
    "Документ, подтверждающий согласие (факт уведомления) покупателя на изменение стоимости отгруженных товаров "
    "(выполненных работ, оказанных услуг), переданных имущественных прав";

// A sum split at a rate, or taken whole without VAT.
struct TSplit {
  // The gross is the sum given to split; without VAT the net equals it and the VAT is 0. BuildUkd
  // also uses the type for its running totals.
  double gross = 0, net = 0, vat = 0;
};
// The sum already includes VAT, so the tax is taken out of it and not added: 120 at 20 % gives net
// 100 and VAT 20. With notNds the rate is ignored.
TSplit split(double sum, double rate, bool notNds) {
  if (notNds) return {sum, sum, 0};
  return {sum, SumWithoutNDSRound2(sum, rate), SumNDSRound2(sum, rate)};
}

// Cuts the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. A value outside the 32-bit
// range throws, which ends the whole export before anything is saved.
int64_t whole32(double v) {
  const double w = std::trunc(v);
  if (w > 2147483647.0 || w < -2147483648.0) throw std::range_error("Количество вне допустимого диапазона");
  return static_cast<int64_t>(w);
}

// Works on a copy, because QString::remove changes the string it is called on. The result is used
// for the 13-character test and the composed codes; the plain barcode entry keeps its backslashes.
QString plainBarcode(const QString& name6) { return QString(name6).remove(QLatin1Char('\\')).trimmed(); }

// The element is written in both cases and just its child differs, so a line or total without VAT
// carries words in place of a zero amount.
void vatOrNone(pugi::xml_node parent, const char* element, bool notNds, double vat) {
  pugi::xml_node n = parent.append_child(element);
  if (notNds)
    Text(n.append_child("БезНДС"), QStringLiteral("без НДС"));
  else
    Text(n.append_child("СумНДС"), Money2(vat));
}

// The change's attribute: after - before as an increase or a decrease, none
// when the value stays (a receiver checks each against the two values).
void changeAttr(pugi::xml_node n, double before, double after) {
  // Rounding the difference first keeps binary noise from showing as a change. Before 100 and
  // after 80 give -20, written as СтоимУм 20.00; a difference that rounds to 0 writes neither
  // attribute.
  const double d = RoundDigitsDbl(2, after - before);
  if (d > 0) Attr(n, "СтоимУвел", Money2(d));
  if (d < 0) Attr(n, "СтоимУм", Money2(-d));
}

// A difference of tax (or of excise): always written, as an increase or a
// decrease of after - before.
void taxChange(pugi::xml_node parent, const char* element, double before, double after) {
  // A zero difference is not above 0, so it goes out as СумУм with 0.00. The sign lives in the
  // element name and the amount is written without it.
  const double d = RoundDigitsDbl(2, after - before);
  Text(parent.append_child(element).append_child(d > 0 ? "СумУвел" : "СумУм"), Money2(std::fabs(d)));
}

// The basis as one text: "Договор № 5 от 10.01.2023", or the name alone.
QString basisText(pugi::xml_node osn) {
  // pugixml gives an empty string for an absent attribute, so a missing number or date simply
  // drops its part of the text.
  QString t = QString::fromUtf8(osn.attribute("НаимОсн").value());
  const QString num = QString::fromUtf8(osn.attribute("НомОсн").value());
  const QString date = QString::fromUtf8(osn.attribute("ДатаОсн").value());
  if (!num.isEmpty()) t += QStringLiteral(" № ") + num;
  if (!date.isEmpty()) t += QStringLiteral(" от ") + date;
  return t;
}

}  // namespace

QString BuildUkd(const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x, int code, const TEdocRun& run,
                 pugi::xml_document& doc) {
  // The snapshot is const, so the card is trimmed in a copy; the file name, header and buyer below
  // all use that copy.
  Pk c = s.client;
  TrimCard(c);
  // The correction document of format 5.01 as the tax service publishes it
  // (ON_KORSCHFDOPPR, КНД 1115127).
  const QString idFile = IdFile(QStringLiteral("ON_KORSCHFDOPPR_"), c.inn(), s.org.inn(), run);
  pugi::xml_node d =
      UpdHeader(doc, idFile, s.org.inn().trimmed(), c.inn(),
                {QStringLiteral("5.01"), QStringLiteral("1115127"), QStringLiteral("КСЧФДИС"),
                 QString::fromUtf8(kPoFactUkd), QStringLiteral("Корректировочный счет-фактура")},
                s.org, run)
          .dom();
  pugi::xml_node k = d.append_child("СвКСчФ");
  Attr(k, "НомерКСчФ", QString::number(DocNumber(s.zn)));
  Attr(k, "ДатаКСчФ", Dmy(DocDate(s.zn)));
  Attr(k, "КодОКВ", QStringLiteral("643"));
  // The document being corrected is named from primeZn, while the number and date above are those
  // of the correction itself.
  pugi::xml_node src = k.append_child("СчФ");
  Attr(src, "НомерСчФ", QString::number(DocNumber(s.primeZn)));
  Attr(src, "ДатаСчФ", Dmy(DocDate(s.primeZn)));
  Participant(k.append_child("СвПрод"), s.org.inn(), s.org.kpp(), s.org.FullName(), s.org.adress(), s.org.inn());
  // With UseInvers the buyer is written from the card's additional details, yet the last argument
  // stays the main INN in both branches.
  if (set.UseInvers)
    Participant(k.append_child("СвПокуп"), c.DopInn(), c.DopKpp(), c.DopName(), c.DopAdres(), c.inn());
  else
    Participant(k.append_child("СвПокуп"), c.inn(), c.kpp(), c.FullName(), c.adress(), c.inn());

  pugi::xml_node tab = d.append_child("ТаблКСчФ");
  // Totals of increases and decreases over all lines. Both are kept as positive amounts.
  TSplit up, down;
  const bool notNds = set.NotNDS;
  for (size_t i = 0; i < s.lines.size(); ++i) {
    const Prihod_2& t = s.lines[i];
    // Lines are matched to the original by position alone, so both lists must keep the same order.
    // The bounds test guards the index when prime is shorter.
    const Prihod_2& p = i < s.prime.size() ? s.prime[i] : t;
    const double Q0 = p.kol(), P0 = p.czg(), R0 = p.pnds(), Q = t.kol(), P = t.czg(), R = t.pnds();
    // The line's quantity is the change, not the new count: an original 10 with a line of -3 gives
    // 7 after. The price and rate of the line, in contrast, are the new values themselves.
    const double Q1 = Q0 + Q;
    // Each side is rounded to 2 decimals before the split and uses its own price and rate. With 10
    // at 120 before and 7 at 120 after, the gross values are 1200 and 840.
    const TSplit before = split(RoundDigitsDbl(2, Q0 * P0), R0, notNds), after = split(RoundDigitsDbl(2, Q1 * P), R, notNds);
    // Each difference is after - before, as a receiver recomputes it; the
    // totals split them by sign.
    for (auto [b, a, up1, down1] : {std::tuple{before.gross, after.gross, &up.gross, &down.gross},
                                    std::tuple{before.net, after.net, &up.net, &down.net},
                                    std::tuple{before.vat, after.vat, &up.vat, &down.vat}}) {
      // Gross, net and VAT are sorted by their own signs, so one line may raise one total and
      // lower another, as when the rate changes. For gross 1200 and 840, dd is -360 and down.gross
      // grows by 360.
      const double dd = RoundDigitsDbl(2, a - b);
      if (dd > 0)
        *up1 += dd;
      else
        *down1 -= dd;
    }

    pugi::xml_node tov = tab.append_child("СведТов");
    Attr(tov, "НомСтр", QString::number(i + 1));
    Attr(tov, "НаимТов", GoodsName(t));
    const QString okei = MeraCodeStr796(t.name7());
    Attr(tov, "ОКЕИ_ТовДо", okei);
    Attr(tov, "ОКЕИ_ТовПосле", okei);
    Attr(tov, "КолТовДо", Kol3(Q0));
    Attr(tov, "КолТовПосле", Kol3(Q1));
    Attr(tov, "ЦенаТовДо", Money2(notNds ? P0 : SumWithoutNDSRound2(P0, R0)));
    Attr(tov, "ЦенаТовПосле", Money2(notNds ? P : SumWithoutNDSRound2(P, R)));
    Attr(tov, "НалСтДо", notNds ? QStringLiteral("без НДС") : Rate0(R0) + QLatin1Char('%'));
    Attr(tov, "НалСтПосле", notNds ? QStringLiteral("без НДС") : Rate0(R) + QLatin1Char('%'));

    pugi::xml_node net = tov.append_child("СтТовБезНДС");
    Attr(net, "СтоимДоИзм", Money2(before.net));
    Attr(net, "СтоимПослеИзм", Money2(after.net));
    changeAttr(net, before.net, after.net);
    Text(tov.append_child("АкцизДо").append_child("БезАкциз"), QStringLiteral("без акциза"));
    Text(tov.append_child("АкцизПосле").append_child("БезАкциз"), QStringLiteral("без акциза"));
    // No excise is handled here; equal arguments make the required difference element come out as
    // a zero decrease.
    taxChange(tov, "АкцизРазн", 0, 0);
    vatOrNone(tov, "СумНалДо", notNds, before.vat);
    vatOrNone(tov, "СумНалПосле", notNds, after.vat);
    taxChange(tov, "СумНалРазн", before.vat, after.vat);
    pugi::xml_node gross = tov.append_child("СтТовУчНал");
    Attr(gross, "СтоимДоИзм", Money2(before.gross));
    Attr(gross, "СтоимПослеИзм", Money2(after.gross));
    changeAttr(gross, before.gross, after.gross);
    const QString bar = t.name6().trimmed();
    if (!bar.isEmpty()) {
      pugi::xml_node inf = tov.append_child("ИнфПолФХЖ2");
      Attr(inf, "Идентиф", QStringLiteral("штрихкод"));
      Attr(inf, "Значен", bar);
    }
    // Milk and water by barcode and count: the volume-sort codes, as the
    // line's information (format 5.01 has no element of its own for them).
    const QString code13 = plainBarcode(t.name6()), src13 = plainBarcode(p.name6());
    // Both barcodes must have exactly 13 characters once backslashes and outer blanks are gone;
    // otherwise the line goes out without these two codes.
    if (code == 0 && (t.art3() == 2 || t.art3() == 3) && code13.size() == 13 && src13.size() == 13) {
      const int64_t B = whole32(Q0);
      int64_t afterCount = whole32(Q1);
      if (okei == QStringLiteral("166")) {
        const int64_t C = t.mip61() != 0 ? whole32(RoundDigitsDbl(0, Q / t.mip61())) : whole32(Q);
        afterCount = B + C;
      }
      // The value is 020, the barcode, 37 and the count without padding: a count of 7 ends the
      // text in 377. The before code uses the original line's barcode and the after code the
      // current one's.
      const QString pre = QStringLiteral("020"), mid = QStringLiteral("37");
      for (const auto& [id, value] : {std::pair{"НомСредИдентТовДо", pre + src13 + mid + QString::number(B)},
                                      std::pair{"НомСредИдентТовПосле", pre + code13 + mid + QString::number(afterCount)}}) {
        pugi::xml_node inf = tov.append_child("ИнфПолФХЖ2");
        Attr(inf, "Идентиф", QString::fromUtf8(id));
        Attr(inf, "Значен", value);
      }
    }
  }
  // Both totals are written even when zero, increases first. The pairs copy up and down, so this
  // must stay after the line loop.
  for (const auto& [element, total] : {std::pair{"ВсегоУвел", up}, std::pair{"ВсегоУм", down}}) {
    pugi::xml_node all = tab.append_child(element);
    Attr(all, "СтТовБезНДСВсего", Money2(total.net));
    Attr(all, "СтТовУчНалВсего", Money2(total.gross));
    vatOrNone(all, "СумНал", notNds, total.vat);
  }
  pugi::xml_node fhj = d.append_child("СодФХЖ3");
  Attr(fhj, "СодОпер", QStringLiteral("Корректировка"));
  // The transfer basis as the format's text; the basis of the correction.
  pugi::xml_document scratch;
  // WriteBasis produces attributes, but this format wants one text, so they are written to a
  // throwaway document and read back by basisText. A node is just a handle into its document, so
  // scratch must live until the text is built.
  pugi::xml_node basis = scratch.append_child("ОснПер");
  WriteBasis(basis, s, set, x, run);
  Attr(fhj, "ПередатДокум", basisText(basis));
  Attr(fhj.append_child("ОснКор"), "НаимОсн", QStringLiteral("Без документа-основания"));
  Signer(d, s.org, set, QStringLiteral("6"));
  return idFile;
}

// Returns the path of the saved file, or an empty string when the original cannot be loaded or
// required details are missing. quiet silences the final success message alone; the message about
// a missing original still appears.
QString ExpUKDXMLMilk(TNakl& nk, int code, bool quiet) {
  if (!nk.LoadPrimeDoc()) {
    MesInfo(QStringLiteral("Исходный документ отсутствует либо в нем товарных позиций для коррекции !"));
    return {};
  }
  // Taken after LoadPrimeDoc has succeeded, since BuildUkd needs the original's header and lines
  // from the snapshot.
  const TEdocSnapshot s = Snapshot(nk);
  const TUpdSettings set = ReadUpdSettings(UpdIni(), OrgSuffix(s.org));
  if (!NothingMissing(UpdMissing(s, set))) return {};
  // One run serves both the folder's date and the document, so the two cannot fall on different
  // days around midnight.
  const TEdocRun run = TEdocRun::Fresh();
  const QString folder = EdiOutDir(fromQDateTime(run.now));
  // mkpath also succeeds when the folder already exists, so the throw means that it could not be
  // created.
  if (!QDir().mkpath(folder)) throw fs::IoError(QStringLiteral("Не удалось создать папку ") + folder, folder, 0);
  pugi::xml_document doc;
  const QString idFile = BuildUkd(s, set, LookUpExtra(s), code, run, doc);
  const QString path = SaveEdoc(doc, folder, idFile);
  if (!quiet) ShowMessCode(214);
  return path;
}

}  // namespace lmw::edoc
