/*
 * Builds the plain transfer document from a snapshot of the invoice and saves it in a folder the
 * user picks. BuildUpd appends the header, invoice block, goods lines, totals, basis and signer in
 * that order, to a tree or straight into a writer. Over a writer the goods lines go out as
 * prepared pieces with holes for the values, otherwise node by node, and both ways have to give
 * the same bytes. TUpdSums runs through the lines with the totals and the last unit and country
 * codes, so the totals can be written only after the last line.
 */
#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "clients/KlientTerms.h"
#include "common/Dictionaries.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/edoc/EdocBasis.h"
#include "exchange/statesys/edoc/UpdLinePieces.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::edoc {

namespace {

// The default is needed twice: readString gives it for a missing key, and the last line for a key
// stored empty. It is DirExport, or EXPORT under DirBase when that is empty.
QString dirSetting(const char* key) {
  const Globals& g = globals();
  const QString def = g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport;
  const QString v = WorkstationIni().readString(QStringLiteral("Dirs"), QString::fromLatin1(key), def);
  return v.isEmpty() ? def : v;
}

}  // namespace

QString DirXMLUPD() { return dirSetting("DirXMLUPD"); }

// The chosen folder is stored under the key DirXMLUPD reads, so it is offered next time; a
// cancelled dialog returns empty and leaves the setting alone.
QString AskDirXMLUPD() {
  const QString folder = AskFolder(nullptr, QStringLiteral("Папка для файла УПД"), DirXMLUPD());
  if (!folder.isEmpty()) WorkstationIni().writeString(QStringLiteral("Dirs"), QStringLiteral("DirXMLUPD"), folder);
  return folder;
}

QString SaveAndTell(const QByteArray& bytes, const QString& folder, const QString& idFile) {
  const QString path = SaveEdoc(bytes, folder, idFile);
  ShowMessCode(214);
  return path;
}
QString SaveAndTell(const pugi::xml_document& doc, const QString& folder, const QString& idFile) {
  return SaveAndTell(Xml1251Bytes(doc), folder, idFile);
}
QString DirXML() { return dirSetting("DirXML"); }

// The whole trimmed text has to be a date; 0 means it is not, and callers test for that.
double OrderDate(const QString& text) {
  const QString t = text.trimmed();
  for (const char* f : {"d.M.yyyy", "d.M.yy"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (!d.isValid()) continue;
    // Qt reads a two-digit year as 19yy, so 5.3.24 comes out as 1924 and is moved to 2024. The dot
    // in ".yy" keeps the four-digit format out of this: 5.3.1999 stays 1999.
    if (d.year() < 2000 && QString::fromLatin1(f).endsWith(QStringLiteral(".yy"))) d = d.addYears(100);
    return fromQDate(d);
  }
  return 0;
}

// The group contract is looked up by the first line alone, and front() needs the check for an
// empty list. For other configurations both parts keep their defaults, which the later steps take
// as nothing found.
TUpdExtra LookUpExtra(const TEdocSnapshot& s) {
  TUpdExtra x;
  if (s.config == QStringLiteral("Varnet") && !s.lines.empty())
    x.groupContract = stateSysStorage().groupContract(s.client.GrKod(), s.lines.front().s());
  if (s.config == QStringLiteral("Delgor")) x.tt = LoadInfoTT(s.zn.kod(), s.zn.code_tt());
  return x;
}

// The first basis that applies wins: group contract, order, client's contract, and last the
// wording for none, which has no date or number.
void WriteBasis(XmlNode osn, const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x,
                const TEdocRun& run) {
  auto basis = [&](const QString& name, double date, const QString& number) {
    Attr(osn, "НаимОсн", name);
    Attr(osn, "ДатаОсн", DmyOf(date));
    Attr(osn, "НомОсн", number);
  };
  const auto dashed = [](const QString& v) { return v.isEmpty() ? QStringLiteral("-") : v; };
  if (s.config == QStringLiteral("Varnet") && !s.lines.empty() && x.groupContract.DogDat != 0)
    return basis(QStringLiteral("Договор"), x.groupContract.DogDat, dashed(x.groupContract.DogN));
  if (set.UsePrim) {
    // A prim that does not parse as a date is an ordinary note, and the choice falls through to
    // the contract.
    const double d = OrderDate(s.zn.prim());
    if (d != 0) return basis(QStringLiteral("Заказ"), d, dashed(s.zn.prim2().trimmed()));
  }
  if (set.UseDog) {
    const QString num = s.client.DogNum().trimmed();
    // Contracts begun ten years or more before the run are passed over: a run on 1 June 2024 takes
    // those begun after 1 June 2014. An unset date of 0 fails the same test.
    const double limit = fromQDateTime(run.now.addMonths(-120));
    if (!num.isEmpty() && s.client.DogDateBegin() > limit)
      return basis(QStringLiteral("Договор"), s.client.DogDateBegin(), num);
  }
  Attr(osn, "НаимОсн", QStringLiteral("Без документа-основания"));
}

QString OriginName(const Prihod_2& t) {
  return t.name3().trimmed().isEmpty() ? QStringLiteral("-") : t.name3().trimmed();
}

// The raw field bytes are the key, so a run of lines with the same unit costs one conversion and
// lookup. known is needed beside them: without it an empty field on the first line would equal the
// empty key and take a code that was never looked up.
void UpdCodeLookUp(TUpdSums::Code& c, std::string_view field, QString (*lookup)(const QString&)) {
  c.of.assign(field);
  c.code = lookup(cp::fromCp1251(field.data(), qsizetype(field.size())));
  c.known = true;
  // A code of ASCII (digits) is written as its bytes, the same text.
  c.ascii = std::all_of(c.code.cbegin(), c.code.cend(), [](QChar ch) { return ch.unicode() < 0x80; });
  // Emptied for other codes, so the previous code's bytes do not linger.
  c.bytes = c.ascii ? c.code.toLatin1().toStdString() : std::string();
}

XmlNode UpdGoodsLine(XmlNode tab, const Prihod_2& t, int row, bool notNds, TUpdSums& sums) {
  // Constructing this also adds the line to sums, so it must happen once per line. With kol 3, czg
  // 120 and a tax of 60 within the 360, S is 360, T is 60 and the cost without tax 300. The unit
  // price takes off the tax rounded on one unit, so kol times price need not equal S - T exactly.
  const TUpdLineSums l(t, notNds, sums);
  const double S = l.S, T = l.T, price = l.price;
  const auto codeAttr = [](XmlNode n, const char* name, const TUpdSums::Code& c) {
    if (c.ascii)
      AttrCp(n, name, c.bytes);
    else
      Attr(n, name, c.code);
  };
  XmlNode tov = tab.append_child("СведТов");
  AttrInt(tov, "НомСтр", row);
  AttrCp(tov, "НаимТов", GoodsNameCp(t));
  codeAttr(tov, "ОКЕИ_Тов", UpdCodeOf(sums.mera, t.name7View(), MeraCodeStr796));
  // As Kol3 and Money2 write them.
  AttrNum(tov, "КолТов", 5, 3, t.kol());
  AttrNum(tov, "ЦенаТов", 4, 2, price);
  AttrNum(tov, "СтТовБезНДС", 4, 2, S - T);
  AttrNum(tov, "СтТовУчНал", 4, 2, S);
  if (notNds)
    AttrLit(tov, "НалСт", "без НДС");
  else
    AttrNum(tov, "НалСт", 1, 0, t.pnds(), '%');  // Rate0 and "%"
  LeafLit(tov.append_child("Акциз"), "БезАкциз", "без акциза");
  if (notNds)
    LeafLit(tov.append_child("СумНал"), "БезНДС", "без НДС");
  else
    LeafNum(tov.append_child("СумНал"), "СумНал", 4, 2, T);  // Money2
  XmlNode td = tov.append_child("СвТД");
  codeAttr(td, "КодПроисх", UpdCodeOf(sums.country, t.name3View(), CountryCodeStr643));
  const std::string_view td4 = TrimmedCp(t.name4View());
  if (td4.empty())
    AttrLit(td, "НомерТД", "-");
  else
    AttrCp(td, "НомерТД", td4);
  // Returned open to additions: the caller still appends ДопСведТов and the barcode block.
  return tov;
}

// The holes have to stand in the order UpdLineHead fills them: 12 with VAT, 10 without, where the
// rate and the tax are fixed text.
void UpdLineHeadSample(Xml1251Writer& x, bool notNds) {
  const char* const h = Xml1251Writer::hole();
  x.open("СведТов");
  for (const char* a : {"НомСтр", "НаимТов", "ОКЕИ_Тов", "КолТов", "ЦенаТов", "СтТовБезНДС", "СтТовУчНал"})
    x.attrPlain(a, h, 1);
  if (notNds)
    x.attrLiteral("НалСт", "без НДС");
  else
    x.attrPlain("НалСт", h, 1);
  x.open("Акциз");
  x.leafLiteral("БезАкциз", "без акциза");
  x.close();
  x.open("СумНал");
  if (notNds) {
    x.leafLiteral("БезНДС", "без НДС");
  } else {
    x.open("СумНал");
    x.textPlain(h, 1);
    x.close();
  }
  x.close();
  x.open("СвТД");
  x.attrPlain("КодПроисх", h, 1);
  x.attrPlain("НомерТД", h, 1);
  x.close();
  // ДопСведТов and СведТов stay open here; whoever continues the sample adds its own attributes
  // and closes both.
  x.open("ДопСведТов");
  x.attrPlain("КрНаимСтрПр", h, 1);
}


void UpdTotals(XmlNode tab, const TUpdSums& sums, bool notNds) {
  XmlNode all = tab.append_child("ВсегоОпл");
  Attr(all, "СтТовБезНДСВсего", Money2(notNds ? sums.S : sums.net));
  Attr(all, "СтТовУчНалВсего", Money2(sums.S));
  if (notNds)
    Text(all.append_child("СумНалВсего").append_child("БезНДС"), QStringLiteral("без НДС"));
  else
    Text(all.append_child("СумНалВсего").append_child("СумНал"), Money2(sums.T));
}

void UpdInvoiceInfo(XmlNode d, const TEdocSnapshot& s, const Pk& c, const TUpdSettings& set,
                    const QString& number) {
  const QString date = Dmy(DocDate(s.zn));
  XmlNode sf = d.append_child("СвСчФакт");
  Attr(sf, "НомерСчФ", number);
  Attr(sf, "ДатаСчФ", date);
  Attr(sf, "КодОКВ", QStringLiteral("643"));
  UpdParticipants(sf, s.org, c, set.UseInvers);
  XmlNode otgr = sf.append_child("ДокПодтвОтгр");
  // Twelve lines give "№ 1-12".
  Attr(otgr, "НаимДокОтгр", QStringLiteral("№ 1-") + QString::number(s.lines.size()));
  Attr(otgr, "НомДокОтгр", number);
  Attr(otgr, "ДатаДокОтгр", date);
  ConsigneeGln(sf, c);
}

// A blank barcode leaves out the whole element, unlike the origin, where a dash stands in.
void BarcodeInfo(XmlNode tov, const Prihod_2& t) {
  const std::string_view bar = TrimmedCp(t.name6View());
  if (bar.empty()) return;
  XmlNode inf = tov.append_child("ИнфПолФХЖ2");
  AttrLit(inf, "Идентиф", "штрихкод");
  AttrCp(inf, "Значен", bar);
}

void OriginAttr(XmlNode dop, const Prihod_2& t) {
  const std::string_view name = TrimmedCp(t.name3View());
  if (name.empty())
    AttrLit(dop, "КрНаимСтрПр", "-");
  else
    AttrCp(dop, "КрНаимСтрПр", name);
}

namespace {

// The plain document's goods lines into a writer: the bytes UpdGoodsLine,
// ДопСведТов and BarcodeInfo give a tree, each line's shape made once.
void UpdLinesInto(Xml1251Writer& w, const std::vector<Prihod_2>& lines, bool notNds, TUpdSums& sums) {
  const char* const h = Xml1251Writer::hole();
  const Xml1251Writer::Pieces P = w.pieces([&](Xml1251Writer& x) {
    UpdLineHeadSample(x, notNds);
    x.attrPlain("НаимЕдИзм", h, 1);
    x.attrPlain("КодТов", h, 1);
    x.close();
    // This mark and the one after the block take no value; they cut the shape around ИнфПолФХЖ2 so
    // that a line without a barcode can skip it.
    x.holeHere();
    x.open("ИнфПолФХЖ2");
    x.attrLiteral("Идентиф", "штрихкод");
    x.attrPlain("Значен", h, 1);
    x.close();
    x.holeHere();
    x.close();
  });
  // The pieces are one more than the holes: 12 from the head, two attributes, the barcode and the
  // two marks make 17 holes and 18 pieces, or 15 and 16 without VAT. A field added to the sample
  // changes these numbers and the loop below.
  if (P.count() != (notNds ? 16u : 18u)) throw std::logic_error("UpdLinesInto: the line's shape has other holes");
  static const QByteArray kPcs = cp::toCp1251(QStringLiteral("шт"));
  const std::string_view pcs(kPcs.constData(), size_t(kPcs.size()));
  int row = 0;
  for (const Prihod_2& t : lines) {
    // The fields a line reads span most of a record: the next records'
    // are asked for ahead (a large invoice is several MB of lines).
    if (size_t(row) + 3 < lines.size()) {
      // row is not yet raised here, so it is this line's index, and the check above keeps row + 3
      // inside the vector.
      const char* const ahead = reinterpret_cast<const char*>(&lines[size_t(row) + 3]);
      for (size_t at = 242; at < 772; at += 64) __builtin_prefetch(ahead + at);
    }
    size_t k = UpdLineHead(w, P, t, ++row, notNds, sums);
    w.piece(P, k++);
    const std::string_view unit = TrimmedCp(t.name7View());
    w.holeBytes(unit.empty() ? pcs : unit, true);
    w.piece(P, k++);
    w.holeInt(static_cast<qint64>(std::trunc(t.nn())));  // GoodsCode
    w.piece(P, k++);
    const std::string_view bar = TrimmedCp(t.name6View());
    if (!bar.empty()) {
      // k is not advanced, so the closing piece is k + 2 with or without a barcode. With VAT k is
      // 15 here: 15 and 16 wrap the barcode, 17 closes the line.
      w.piece(P, k);
      w.holeBytes(bar, true);
      w.piece(P, k + 1);
    }
    w.piece(P, k + 2);
    w.endPieces(P, bar.empty() ? -1 : 0);
  }
}

}  // namespace

QString BuildUpd(const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x, const TEdocRun& run,
                 XmlNode doc) {
  Pk c = s.client;
  NormaliseCard(c);
  // Set after normalising, so a found address or KPP replaces the card's; empty ones leave it as
  // it is.
  if (!x.tt.InfoAdres.isEmpty()) c.setDopAdres(x.tt.InfoAdres);
  if (!x.tt.InfoKPP.isEmpty()) c.setDopKpp(x.tt.InfoKPP);
  const QString idFile = IdFile(QStringLiteral("ON_NSCHFDOPPR_"), c.inn(), s.org.inn(), run);
  doc.reserve(8192 + s.lines.size() * 640);  // about 500 bytes a line
  XmlNode d = UpdHeader(doc, idFile, s.org.inn().trimmed(), c.inn(),
                                     {QStringLiteral("5.01"), QStringLiteral("1115131"), QStringLiteral("СЧФДОП"),
                                      QString::fromUtf8(kPoFactUpd), QString::fromUtf8(kNaimDokUpd)},
                                     s.org, run);
  const QString number = QString::number(DocNumber(s.zn));
  const QString date = Dmy(DocDate(s.zn));
  UpdInvoiceInfo(d, s, c, set, number);

  XmlNode tab = d.append_child("ТаблСчФакт");
  TUpdSums sums;
  // A change to a line's fields belongs in both branches and in the sample; the piece count check
  // notices a different number of holes, but not two swapped ones.
  if (Xml1251Writer* w = tab.childStream()) {
    UpdLinesInto(*w, s.lines, set.NotNDS, sums);
  } else {
    int row = 0;
    for (const Prihod_2& t : s.lines) {
      XmlNode tov = UpdGoodsLine(tab, t, ++row, set.NotNDS, sums);
      XmlNode dop = tov.append_child("ДопСведТов");
      OriginAttr(dop, t);
      const std::string_view unit = TrimmedCp(t.name7View());
      if (unit.empty())
        AttrLit(dop, "НаимЕдИзм", "шт");
      else
        AttrCp(dop, "НаимЕдИзм", unit);
      AttrInt(dop, "КодТов", static_cast<qint64>(std::trunc(t.nn())));  // GoodsCode
      BarcodeInfo(tov, t);
    }
  }
  UpdTotals(tab, sums, set.NotNDS);

  XmlNode per = d.append_child("СвПродПер").append_child("СвПер");
  Attr(per, "ДатаПер", date);
  Attr(per, "СодОпер", QStringLiteral("Реализация"));
  WriteBasis(per.append_child("ОснПер"), s, set, x, run);
  Signer(d, s.org, set, QStringLiteral("2"));
  return idFile;
}

QStringList UpdMissing(const TEdocSnapshot& s, const TUpdSettings& set, int sellerDigits) {
  Pk buyer = s.client;
  TrimCard(buyer);
  // The check looks at the INN from DopInn when UseInvers is on and it is filled; the copy keeps
  // the snapshot's card untouched.
  if (set.UseInvers && !buyer.DopInn().isEmpty()) buyer.setInn(buyer.DopInn());
  return MissingParties(s.org, sellerDigits, buyer, CardOf(QStringLiteral("карточке клиента"), s.client)) +
         MissingSigner(set);
}

QString ExpUPDXML(TNakl& nk) {
  const TEdocSnapshot s = Snapshot(nk);
  const TUpdSettings set = ReadUpdSettings(UpdIni(), OrgSuffix(s.org));
  // Checked before the folder is asked for, so nobody picks a folder for a document that cannot be
  // made. Both early returns write nothing.
  if (!NothingMissing(UpdMissing(s, set))) return {};
  const QString folder = AskDirXMLUPD();
  if (folder.isEmpty()) return {};
  Xml1251Writer w;
  // The node writes into w, so w has to outlive it, and finish() comes after the whole document is
  // built.
  const QString idFile = BuildUpd(s, set, LookUpExtra(s), TEdocRun::Fresh(), XmlNode(w));
  return SaveAndTell(w.finish(), folder, idFile);
}

}  // namespace lmw::edoc
