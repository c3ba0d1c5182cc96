#include <QDate>
#include <QFileInfo>
#include <pugixml.hpp>

#include "base/DateTime.h"
#include "base/FileDialog.h"
#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "base/money/Vat.h"
#include "clients/KlientTerms.h"
#include "common/Dictionaries.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/edoc/EdocBasis.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::edoc {

namespace {

QString dirSetting(const char* key) {
  const Globals& g = globals();
  const QString def = g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport;
  const QString v = WorkstationIni().readString(QStringLiteral("Dirs"), QString::fromLatin1(key), def);
  return v.isEmpty() ? def : v;
}

}  // namespace

QString DirXMLUPD() { return dirSetting("DirXMLUPD"); }

QString AskDirXMLUPD() {
  const QString folder = AskFolder(nullptr, QStringLiteral("Папка для файла УПД"), DirXMLUPD());
  if (!folder.isEmpty()) WorkstationIni().writeString(QStringLiteral("Dirs"), QStringLiteral("DirXMLUPD"), folder);
  return folder;
}

QString SaveAndTell(const pugi::xml_document& doc, const QString& folder, const QString& idFile) {
  const QString path = SaveEdoc(doc, folder, idFile);
  ShowMessCode(214);
  return path;
}
QString DirXML() { return dirSetting("DirXML"); }

double OrderDate(const QString& text) {
  const QString t = text.trimmed();
  for (const char* f : {"d.M.yyyy", "d.M.yy"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (!d.isValid()) continue;
    if (d.year() < 2000 && QString::fromLatin1(f).endsWith(QStringLiteral(".yy"))) d = d.addYears(100);
    return fromQDate(d);
  }
  return 0;
}

TUpdExtra LookUpExtra(const TEdocSnapshot& s) {
  TUpdExtra x;
  if (s.config == QStringLiteral("Varnet") && !s.lines.empty())
    x.groupContract = stateSysStorage().groupContract(s.client.GrKod(), s.lines.front().s());
  if (s.config == QStringLiteral("Delgor")) x.tt = LoadInfoTT(s.zn.kod(), s.zn.code_tt());
  return x;
}

void WriteBasis(pugi::xml_node osn, const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x,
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
    const double d = OrderDate(s.zn.prim());
    if (d != 0) return basis(QStringLiteral("Заказ"), d, dashed(s.zn.prim2().trimmed()));
  }
  if (set.UseDog) {
    const QString num = s.client.DogNum().trimmed();
    const double limit = fromQDateTime(run.now.addMonths(-120));
    if (!num.isEmpty() && s.client.DogDateBegin() > limit)
      return basis(QStringLiteral("Договор"), s.client.DogDateBegin(), num);
  }
  Attr(osn, "НаимОсн", QStringLiteral("Без документа-основания"));
}

QString OriginName(const Prihod_2& t) {
  return t.name3().trimmed().isEmpty() ? QStringLiteral("-") : t.name3().trimmed();
}

pugi::xml_node UpdGoodsLine(pugi::xml_node tab, const Prihod_2& t, int row, bool notNds, TUpdSums& sums) {
  const double rate = notNds ? 0 : t.pnds();
  const double S = t.kol() * t.czg();
  const double T = notNds ? 0 : SumNDSRound2(S, rate);
  const double price = notNds ? t.czg() : t.czg() - SumNDSRound2(t.czg(), rate);
  sums.S += S;
  sums.T += T;
  sums.net += S - T;
  pugi::xml_node tov = tab.append_child("СведТов");
  Attr(tov, "НомСтр", QString::number(row));
  Attr(tov, "НаимТов", GoodsName(t));
  Attr(tov, "ОКЕИ_Тов", MeraCodeStr796(t.name7()));
  Attr(tov, "КолТов", Kol3(t.kol()));
  Attr(tov, "ЦенаТов", Money2(price));
  Attr(tov, "СтТовБезНДС", Money2(S - T));
  Attr(tov, "СтТовУчНал", Money2(S));
  Attr(tov, "НалСт", notNds ? QStringLiteral("без НДС") : Rate0(t.pnds()) + QLatin1Char('%'));
  Text(tov.append_child("Акциз").append_child("БезАкциз"), QStringLiteral("без акциза"));
  if (notNds)
    Text(tov.append_child("СумНал").append_child("БезНДС"), QStringLiteral("без НДС"));
  else
    Text(tov.append_child("СумНал").append_child("СумНал"), Money2(T));
  pugi::xml_node td = tov.append_child("СвТД");
  Attr(td, "КодПроисх", CountryCodeStr643(t.name3()));
  Attr(td, "НомерТД", t.name4().trimmed().isEmpty() ? QStringLiteral("-") : t.name4().trimmed());
  return tov;
}

void UpdTotals(pugi::xml_node tab, const TUpdSums& sums, bool notNds) {
  pugi::xml_node all = tab.append_child("ВсегоОпл");
  Attr(all, "СтТовБезНДСВсего", Money2(notNds ? sums.S : sums.net));
  Attr(all, "СтТовУчНалВсего", Money2(sums.S));
  if (notNds)
    Text(all.append_child("СумНалВсего").append_child("БезНДС"), QStringLiteral("без НДС"));
  else
    Text(all.append_child("СумНалВсего").append_child("СумНал"), Money2(sums.T));
}

void UpdInvoiceInfo(pugi::xml_node d, const TEdocSnapshot& s, const Pk& c, const TUpdSettings& set,
                    const QString& number) {
  const QString date = Dmy(DocDate(s.zn));
  pugi::xml_node sf = d.append_child("СвСчФакт");
  Attr(sf, "НомерСчФ", number);
  Attr(sf, "ДатаСчФ", date);
  Attr(sf, "КодОКВ", QStringLiteral("643"));
  UpdParticipants(sf, s.org, c, set.UseInvers);
  pugi::xml_node otgr = sf.append_child("ДокПодтвОтгр");
  Attr(otgr, "НаимДокОтгр", QStringLiteral("№ 1-") + QString::number(s.lines.size()));
  Attr(otgr, "НомДокОтгр", number);
  Attr(otgr, "ДатаДокОтгр", date);
  ConsigneeGln(sf, c);
}

void BarcodeInfo(pugi::xml_node tov, const Prihod_2& t) {
  const QString bar = t.name6().trimmed();
  if (bar.isEmpty()) return;
  pugi::xml_node inf = tov.append_child("ИнфПолФХЖ2");
  Attr(inf, "Идентиф", QStringLiteral("штрихкод"));
  Attr(inf, "Значен", bar);
}

QString BuildUpd(const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x, const TEdocRun& run,
                 pugi::xml_document& doc) {
  Pk c = s.client;
  NormaliseCard(c);
  if (!x.tt.InfoAdres.isEmpty()) c.setDopAdres(x.tt.InfoAdres);
  if (!x.tt.InfoKPP.isEmpty()) c.setDopKpp(x.tt.InfoKPP);
  const QString idFile = IdFile(QStringLiteral("ON_NSCHFDOPPR_"), c.inn(), s.org.inn(), run);
  pugi::xml_node d = UpdHeader(doc, idFile, s.org.inn().trimmed(), c.inn(),
                                     {QStringLiteral("5.01"), QStringLiteral("1115131"), QStringLiteral("СЧФДОП"),
                                      QString::fromUtf8(kPoFactUpd), QString::fromUtf8(kNaimDokUpd)},
                                     s.org, run);
  const QString number = QString::number(DocNumber(s.zn));
  const QString date = Dmy(DocDate(s.zn));
  UpdInvoiceInfo(d, s, c, set, number);

  pugi::xml_node tab = d.append_child("ТаблСчФакт");
  TUpdSums sums;
  int row = 0;
  for (const Prihod_2& t : s.lines) {
    pugi::xml_node tov = UpdGoodsLine(tab, t, ++row, set.NotNDS, sums);
    pugi::xml_node dop = tov.append_child("ДопСведТов");
    Attr(dop, "КрНаимСтрПр", OriginName(t));
    Attr(dop, "НаимЕдИзм", t.name7().trimmed().isEmpty() ? QStringLiteral("шт") : t.name7().trimmed());
    Attr(dop, "КодТов", GoodsCode(t));
    BarcodeInfo(tov, t);
  }
  UpdTotals(tab, sums, set.NotNDS);

  pugi::xml_node per = d.append_child("СвПродПер").append_child("СвПер");
  Attr(per, "ДатаПер", date);
  Attr(per, "СодОпер", QStringLiteral("Реализация"));
  WriteBasis(per.append_child("ОснПер"), s, set, x, run);
  Signer(d, s.org, set, QStringLiteral("2"));
  return idFile;
}

QStringList UpdMissing(const TEdocSnapshot& s, const TUpdSettings& set, int sellerDigits) {
  Pk buyer = s.client;
  TrimCard(buyer);
  if (set.UseInvers && !buyer.DopInn().isEmpty()) buyer.setInn(buyer.DopInn());
  return MissingParties(s.org, sellerDigits, buyer, CardOf(QStringLiteral("карточке клиента"), s.client)) +
         MissingSigner(set);
}

QString ExpUPDXML(TNakl& nk) {
  const TEdocSnapshot s = Snapshot(nk);
  const TUpdSettings set = ReadUpdSettings(UpdIni(), OrgSuffix(s.org));
  if (!NothingMissing(UpdMissing(s, set))) return {};
  const QString folder = AskDirXMLUPD();
  if (folder.isEmpty()) return {};
  pugi::xml_document doc;
  const QString idFile = BuildUpd(s, set, LookUpExtra(s), TEdocRun::Fresh(), doc);
  return SaveAndTell(doc, folder, idFile);
}

}  // namespace lmw::edoc
