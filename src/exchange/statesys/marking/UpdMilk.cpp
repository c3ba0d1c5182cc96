// The transfer document of milk and water: the plain document with the
// marked lines' codes (or their barcode and count) under ДопСведТов, into
// the dated exchange folder or, as a package with its description, into the
// folder the operator's connector sends from.
#include <QDir>
#include <cmath>
#include <pugixml.hpp>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/messages/MessageCatalog.h"
#include "common/Dictionaries.h"
#include "common/text/Pcre.h"
#include "common/text/Xml1251.h"
#include "docs/cash/journal/Edi.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/edoc/EdocBasis.h"
#include "exchange/statesys/edoc/EdocMilk.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "exchange/statesys/marking/MarkElements.h"
#include "kkm/KkmFamily.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"

namespace lmw::edoc {

namespace {

bool markedLine(const Prihod_2& t) { return t.art3() == 2 || t.art3() == 3; }

// A milk code of the usual form keeps its first 26 characters, any other
// 24; a water code 31.
QString cutCode(const Prihod_2& line, const QString& code) {
  if (line.art3() == 3) return code.left(31);
  return code.left(PcreMatches(QStringLiteral("^01\\d{14}21........93...."), code) ? 26 : 24);
}

// Without codes: "020" + barcode + "37" + count; a weighed line counts its
// packages.
void byBarcode(pugi::xml_node dop, const Prihod_2& t) {
  const QString bar = t.name6().remove(QLatin1Char('\\')).trimmed();
  if (bar.size() != 13) return;
  double count = std::trunc(t.kol());
  if (MeraCodeStr796(t.name7()) == QLatin1String("166") && t.mip61() != 0) count = std::round(t.kol() / t.mip61());
  Text(dop.append_child("НомСредИдентТов").append_child("НомУпак"),
       QStringLiteral("020") + bar + QStringLiteral("37") + QString::number(qint64(count)));
}

void packageDescription(const QString& dir, const QString& idFile, const TEdocSnapshot& s, const TUpdSettings& set) {
  pugi::xml_document pack;
  pugi::xml_node list = pack.append_child("СписокДокумент").append_child("Документ");
  pugi::xml_node f = list.append_child("СписокВложение").append_child("Вложение").append_child("Файл");
  Attr(f, "Имя", idFile + QStringLiteral(".xml"));
  Attr(f, "СсылкаНаФайл", idFile + QStringLiteral(".xml"));
  pugi::xml_node who = list.append_child("Контрагент");
  exchange::StateSysStorage& store = stateSysStorage();
  const QString unit = store.clientTag(s.client.kod(), 1001), branch = store.clientTag(s.client.kod(), 1002);
  if (!unit.isEmpty()) Attr(who.append_child("Подразделение"), "Идентификатор", unit);
  if (!branch.isEmpty()) {
    const QString inn = (set.UseInvers ? s.client.DopInn() : s.client.inn()).trimmed();
    const QString kpp = (set.UseInvers ? s.client.DopKpp() : s.client.kpp()).trimmed();
    if (s.client.inn().trimmed().size() == 12) {
      pugi::xml_node ip = who.append_child("СвИП");
      Attr(ip, "ИНН", inn);
      Attr(ip, "КодФилиала", branch);
    } else {
      pugi::xml_node ul = who.append_child("СвЮЛ");
      Attr(ul, "ИНН", inn);
      Attr(ul, "КПП", kpp);
      Attr(ul, "КодФилиала", branch);
    }
  }
  SaveFileAtomically(dir + QLatin1Char('/') + idFile + QStringLiteral(".native.xml"), Xml1251Bytes(pack));
}

}  // namespace

QString BuildUpdMilk(const TEdocSnapshot& s, const TUpdSettings& set, const TUpdExtra& x,
                     const std::vector<TNkElem>& codes, int Code, const TEdocRun& run, pugi::xml_document& doc) {
  Pk c = s.client;
  NormaliseCard(c);
  const QString idFile = IdFile(QStringLiteral("ON_NSCHFDOPPRMARK_"), c.inn(), s.org.inn(), run);
  pugi::xml_node d = UpdHeader(doc, idFile, s.org.inn().trimmed(), c.inn(),
                               {QStringLiteral("5.01"), QStringLiteral("1115131"), QStringLiteral("СЧФДОП"),
                                QString::fromUtf8(kPoFactUpd), QString::fromUtf8(kNaimDokUpd)},
                               s.org, run)
                           .dom();
  const QString number = QString::number(set.MainNum || s.zn.dop_sf_n() < 1 ? s.zn.n() : s.zn.dop_sf_n());
  const QString date = Dmy(DocDate(s.zn));
  UpdInvoiceInfo(d, s, c, set, number);

  pugi::xml_node tab = d.append_child("ТаблСчФакт");
  TUpdSums sums;
  int row = 0;
  const LineCodes byLine(codes);
  for (const Prihod_2& t : s.lines) {
    pugi::xml_node tov = UpdGoodsLine(tab, t, ++row, set.NotNDS, sums).dom();
    pugi::xml_node dop = tov.append_child("ДопСведТов");
    Attr(dop, "КрНаимСтрПр", OriginName(t));
    // No unit of its own: no default here, and no empty attribute, which
    // the published schema refuses (it may be left out).
    if (!t.name7().trimmed().isEmpty()) Attr(dop, "НаимЕдИзм", t.name7().trimmed());
    if (markedLine(t)) {
      if (Code == 0) {
        byBarcode(dop, t);
      } else {
        const std::vector<const TNkElem*> mine = byLine.of(t);
        if (!mine.empty()) WriteMixedCodes(dop, mine, [&t](const QString& code) { return cutCode(t, code); });
      }
    }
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

QString ExpUPDXMLMilk(TNakl& nk, int Code, bool FlagAuto, bool FlagPaket) {
  const TEdocRun run = TEdocRun::Fresh();
  const QString dir = FlagPaket ? EdiAutoSendDir() : EdiOutDir(fromQDateTime(run.now));
  if (!QDir().mkpath(dir)) {
    MesError(QStringLiteral("Не удалось создать папку ") + dir);
    return {};
  }
  const TEdocSnapshot s = Snapshot(nk);
  const TUpdSettings set = ReadUpdSettings(UpdIni(), OrgSuffix(s.org));
  if (!NothingMissing(UpdMissing(s, set))) return {};
  TUpdExtra x;  // the delivery point is not taken here; the group contract is
  TEdocSnapshot noPoint = s;
  if (noPoint.config == QStringLiteral("Delgor")) noPoint.config.clear();
  x = LookUpExtra(noPoint);
  std::vector<TNkElem> codes;
  if (Code == 1) {
    const TDateTime day = EncodeDateSafe(s.zn.d(), s.zn.m(), s.zn.g());
    codes = marking::CodeItems(s.lines, stateSysStorage().storedCodes(0, day, s.zn.n()), marking::MarkKind::Milk);
  }
  pugi::xml_document doc;
  const QString idFile = BuildUpdMilk(s, set, x, codes, Code, run, doc);

  // The journals send many invoices in a row: a file that cannot be saved
  // is told and counted, not raised.
  QString path;
  try {
    path = SaveEdoc(doc, dir, idFile);
    if (FlagPaket) packageDescription(dir, idFile, s, set);
  } catch (const fs::IoError& e) {
    MesError(e.text());
    return {};
  }
  if (!FlagAuto) ShowMessCode(214);
  return path;
}

}  // namespace lmw::edoc
