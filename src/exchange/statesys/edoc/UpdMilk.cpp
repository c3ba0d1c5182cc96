/*
 * Builds the transfer document for marked goods as a pugixml tree from a snapshot of the invoice
 * and saves it, returning the file's path. The invoice block, the goods table with its total and
 * the signer are appended in that order. In packet mode a second small XML naming the document is
 * saved beside it. A folder that cannot be made or a failed save is shown as a message and gives
 * an empty path.
 */
#include <QDir>
#include <cmath>
#include <pugixml.hpp>

#include "base/DateTime.h"
#include "base/MessageCatalog.h"
#include "common/text/Xml1251.h"
#include "docs/cash/journal/Edi.h"
#include "exchange/statesys/edoc/EdocMilk.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"

namespace lmw::edoc {

QString ExpUPDXMLMilk(TNakl& nk, int Code, bool FlagAuto, bool FlagPaket) {
  const TEdocRun run = TEdocRun::Fresh();
  const QString dir = FlagPaket ? EdiAutoSendDir() : EdiOutDir(fromQDateTime(run.now));
  if (!QDir().mkpath(dir)) {
    MesError(QStringLiteral("Не удалось создать папку ") + dir);
    return {};
  }
  const TEdocSnapshot s = Snapshot(nk);
  const TUpdSettings set = ReadUpdSettings(UpdIni(), OrgSuffix(s.org));
  // A copy, so the snapshot keeps the card as it was read; it is normalised before its INN goes
  // into the file's id and the header.
  Pk client = s.client;
  NormaliseCard(client);
  const QString idFile = IdFile(QStringLiteral("ON_NSCHFDOPPRMARK_"), client.inn(), s.org.inn(), run);
  // dop_sf_n is used when MainNum is off and it is at least 1: with n 120 and dop_sf_n 7 the
  // number is 7, with MainNum on or dop_sf_n 0 it is 120.
  const int32_t number = set.MainNum || s.zn.dop_sf_n() < 1 ? s.zn.n() : s.zn.dop_sf_n();

  pugi::xml_document doc;
  pugi::xml_node d = UpdHeader(doc, idFile, s.org.inn().trimmed(), client.inn(),
                                     {QStringLiteral("5.01"), QStringLiteral("1115131"), QStringLiteral("СЧФДОП"),
                                      QString::fromUtf8(kPoFactUpd), QString::fromUtf8(kNaimDokUpd)},
                                     s.org, run);
  pugi::xml_node sf = d.append_child("СвСчФакт");
  Attr(sf, "НомерСчФ", QString::number(number));
  Attr(sf, "ДатаСчФ", Dmy(DocDate(s.zn)));
  Attr(sf, "КодОКВ", QStringLiteral("643"));
  UpdParticipants(sf, s.org, client, set.UseInvers);
  ConsigneeGln(sf, client);
  pugi::xml_node tab = d.append_child("ТаблСчФакт");
  double total = 0;
  int row = 0;
  for (const Prihod_2& t : s.lines) {
    const double sum = t.kol() * t.czg();
    total += sum;
    pugi::xml_node tov = tab.append_child("СведТов");
    Attr(tov, "НомСтр", QString::number(++row));
    Attr(tov, "НаимТов", GoodsName(t));
    Attr(tov, "КолТов", Kol3(t.kol()));
    Attr(tov, "ЦенаТов", Money2(t.czg()));
    Attr(tov, "СтТовУчНал", Money2(sum));
    pugi::xml_node dop = tov.append_child("ДопСведТов");
    if (!t.name7().trimmed().isEmpty()) Attr(dop, "НаимЕдИзм", t.name7().trimmed());
    const bool marked = t.art3() == 2 || t.art3() == 3;
    // Without codes a marked line names its goods by barcode and count.
    if (marked && Code == 0) {
      const QString bar = t.name6().remove(QLatin1Char('\\')).trimmed();
      if (bar.size() == 13) {
        // Fractions are cut, not rounded: a kol of 24.7 counts as 24, and the text is 020, the 13
        // characters of the barcode, then 3724.
        const qint64 count = static_cast<qint64>(std::trunc(t.kol()));
        Text(dop.append_child("НомСредИдентТов").append_child("НомУпак"),
             QStringLiteral("020") + bar + QStringLiteral("37") + QString::number(count));
      }
    }
  }
  Attr(tab.append_child("ВсегоОпл"), "СтТовУчНалВсего", Money2(total));
  Signer(d, s.org, set, QStringLiteral("2"));

  // The journals send many invoices in a row: a file that cannot be saved
  // is told and counted, not raised.
  QString path;
  try {
    path = SaveEdoc(doc, dir, idFile);
    if (FlagPaket) {
      // Saved after the document, so a failed document save leaves no packet file naming it.
      pugi::xml_document pack;
      pugi::xml_node list = pack.append_child("СписокДокумент").append_child("Документ");
      pugi::xml_node f = list.append_child("СписокВложение").append_child("Вложение").append_child("Файл");
      Attr(f, "Имя", idFile + QStringLiteral(".xml"));
      Attr(f, "СсылкаНаФайл", idFile + QStringLiteral(".xml"));
      list.append_child("Контрагент");
      SaveFileAtomically(dir + QLatin1Char('/') + idFile + QStringLiteral(".native.xml"), Xml1251Bytes(pack));
    }
  } catch (const fs::IoError& e) {
    MesError(e.text());
    return {};
  }
  if (!FlagAuto) ShowMessCode(214);
  return path;
}

}  // namespace lmw::edoc
