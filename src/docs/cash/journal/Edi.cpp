#include "docs/cash/journal/Edi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <map>
#include <pugixml.hpp>

#include "base/CodePage.h"
#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "common/text/Xml1251.h"
#include "db/dm/Trade.h"
#include "platform/ini/IniFile.h"
#include "db/QueryWalk.h"
#include "docs/cash/NaklNal.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/docs/ZagNkl.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "store/RecordsClient.h"

namespace lmw {

namespace {

QString root() {
  return GlobalIni().readString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
}

QString under(const QString& relative) {
  const QString r = root();
  return fs::joinPath(r.isEmpty() ? QStringLiteral(".") : r, relative);
}

// Written under a temporary name first, so the connector never picks up a
// half-written document.
bool saveFile(const QString& path, const QByteArray& bytes) {
  const QString tmp = path + QStringLiteral(".part");
  QFile f(tmp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool ok = f.write(bytes) == bytes.size() && f.flush();
  f.close();
  if (!ok) {
    QFile::remove(tmp);
    return false;
  }
  QFile::remove(path);
  return QFile::rename(tmp, path);
}

void attr(pugi::xml_node n, const char* name, const QString& v) {
  n.append_attribute(name).set_value(v.toUtf8().constData());
}

QString ediMoney(double v) { return QString::number(v, 'f', 2); }

}  // namespace

QString EdiOutDir(TDateTime day) {
  QString rel = QStringLiteral("Out\\") + toQDate(day).toString(QStringLiteral("yyyy-MM-dd"));
  if (globals().ConfigCode == QStringLiteral("Tarin")) rel += QStringLiteral("\\Молоко и вода");
  return under(rel);
}

QString EdiAutoSendDir() { return under(QStringLiteral("Auto\\Отправляемые")); }

QString EdiStateDir() { return under(QStringLiteral("Auto\\Состояние")); }

QString ExpUPDXMLMilk(TNaklNal& nk, int Code, bool FlagAuto, bool FlagPaket) {
  const Naklad_1& z = nk.zn;
  const QDateTime now = sys::clock().now();
  const QString dir = FlagPaket ? EdiAutoSendDir() : EdiOutDir(fromQDateTime(now));
  if (!QDir().mkpath(dir)) {
    MesError(QStringLiteral("Не удалось создать папку ") + dir);
    return {};
  }
  Pk client, org;
  AttrKS(z.kod(), client);
  org = KlientDir().AttrOrg(z.org_code());
  // The identifiers name the file: a typed separator must not make a path.
  const auto plain = [](QString v) {
    return v.trimmed().remove(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]"))).remove(QStringLiteral(".."));
  };
  const QString idPol = plain(client.inn()), idOtpr = plain(org.inn());
  const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  const QString idFile = QStringLiteral("ON_NSCHFDOPPRMARK_") + idPol + QLatin1Char('_') + idOtpr + QLatin1Char('_') +
                         now.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + guid;
  const bool mainNum = GlobalIni().readBool(QStringLiteral("UPD"), QStringLiteral("MainNum"), false);
  const int32_t number = mainNum || z.dop_sf_n() < 1 ? z.n() : z.dop_sf_n();

  pugi::xml_document doc;
  pugi::xml_node file = doc.append_child("Файл");
  attr(file, "ИдФайл", idFile);
  attr(file, "ВерсПрог", QStringLiteral("СБиС3"));
  attr(file, "ВерсФорм", QStringLiteral("5.01"));
  pugi::xml_node uch = file.append_child("СвУчДокОбор");
  attr(uch, "ИдОтпр", idOtpr);
  attr(uch, "ИдПол", idPol);
  pugi::xml_node d = file.append_child("Документ");
  attr(d, "КНД", QStringLiteral("1115131"));
  attr(d, "Функция", QStringLiteral("СЧФДОП"));
  attr(d, "ДатаИнфПр", now.date().toString(QStringLiteral("dd.MM.yyyy")));
  attr(d, "ВремИнфПр", now.time().toString(QStringLiteral("HH.mm.ss")));
  attr(d, "НаимЭконСубСост", org.FullName().trimmed());
  pugi::xml_node sf = d.append_child("СвСчФакт");
  attr(sf, "НомерСчФ", QString::number(number));
  attr(sf, "ДатаСчФ", QString::asprintf("%02d.%02d.%04d", z.d(), z.m(), 2000 + z.g()));
  attr(sf, "КодОКВ", QStringLiteral("643"));
  pugi::xml_node tab = d.append_child("ТаблСчФакт");
  double total = 0;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const Prihod_2& t = nk.BodyItem(i)->tl;
    const double sum = t.kol() * t.czg();
    total += sum;
    pugi::xml_node tov = tab.append_child("СведТов");
    attr(tov, "НомСтр", QString::number(i + 1));
    attr(tov, "НаимТов", t.name().trimmed());
    attr(tov, "КолТов", QString::number(t.kol(), 'f', 3));
    attr(tov, "ЦенаТов", ediMoney(t.czg()));
    attr(tov, "СтТовУчНал", ediMoney(sum));
    pugi::xml_node dop = tov.append_child("ДопСведТов");
    if (!t.name7().trimmed().isEmpty()) attr(dop, "НаимЕдИзм", t.name7().trimmed());
    const bool marked = t.art3() == 2 || t.art3() == 3;
    // Without codes a marked line names its goods by barcode and count.
    if (marked && Code == 0) {
      const QString bar = t.name6().remove(QLatin1Char('\\')).trimmed();
      if (bar.size() == 13) {
        const qint64 count = static_cast<qint64>(std::trunc(t.kol()));
        dop.append_child("НомСредИдентТов")
            .append_child("НомУпак")
            .text()
            .set((QStringLiteral("020") + bar + QStringLiteral("37") + QString::number(count)).toUtf8().constData());
      }
    }
  }
  pugi::xml_node all = tab.append_child("ВсегоОпл");
  attr(all, "СтТовУчНалВсего", ediMoney(total));

  const QString path = dir + QLatin1Char('/') + idFile + QStringLiteral(".xml");
  if (!saveFile(path, Xml1251Bytes(doc))) {
    MesError(QStringLiteral("Ошибка записи файла ") + path);
    return {};
  }
  if (FlagPaket) {
    pugi::xml_document pack;
    pugi::xml_node list = pack.append_child("СписокДокумент").append_child("Документ");
    pugi::xml_node f = list.append_child("СписокВложение").append_child("Вложение").append_child("Файл");
    attr(f, "Имя", idFile + QStringLiteral(".xml"));
    attr(f, "СсылкаНаФайл", idFile + QStringLiteral(".xml"));
    list.append_child("Контрагент");
    if (!saveFile(dir + QLatin1Char('/') + idFile + QStringLiteral(".native.xml"), Xml1251Bytes(pack))) {
      MesError(QStringLiteral("Ошибка записи файла ") + idFile + QStringLiteral(".native.xml"));
      return {};
    }
  }
  if (!FlagAuto) ShowMessCode(214);
  return path;
}

EdiExportFn& ediExport() {
  static EdiExportFn fn;
  return fn;
}

bool ExportInvoiceEdi(int32_t n, int Code, bool FlagAuto, bool FlagPaket) {
  if (ediExport()) return ediExport()(n, Code, FlagAuto, FlagPaket);
  TNaklNal nk(QStringLiteral("FormNaklNalEdi"));
  nk.Find(3, n);
  if (nk.zn.n() != n) return false;
  return !ExpUPDXMLMilk(nk, Code, FlagAuto, FlagPaket).isEmpty();
}

namespace {

QString attrText(const pugi::xml_node& n, const char* name) {
  return QString::fromUtf8(n.attribute(name).value());
}

// The program's date and date-time texts; 0 when the text is none.
TDateTime parseDateTime(const QString& s) {
  const QString t = s.trimmed();
  for (const char* f : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy H:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy H:mm"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
    if (dt.isValid()) return fromQDateTime(dt);
  }
  for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) {
      if (d.year() < 1950) d = d.addYears(100);
      return fromQDate(d);
    }
  }
  return 0;
}

}  // namespace

TSbisStateFile ReadSbisStateFile(const QString& path) {
  TSbisStateFile out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  QByteArray bytes = f.readAll();
  f.close();
  // Without a declared encoding the connector writes the Windows code page.
  const QByteArray utf8 = XmlAsUtf8(bytes, XmlUndeclared::Cp1251);
  pugi::xml_document doc;
  const pugi::xml_parse_result res = doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()));
  if (!res) return out;
  const pugi::xml_node r = doc.document_element();
  out.Read = true;
  out.Direction = attrText(r, "Направление");
  bool ok = false;
  out.Rec.DocN = attrText(r, "Номер").trimmed().toInt(&ok);
  if (!ok) out.Rec.DocN = 0;
  out.Rec.DocDat = parseDateTime(attrText(r, "Дата"));
  if (!out.Storable()) return out;
  for (const pugi::xpath_node& x : doc.select_nodes("//Событие")) {
    const pugi::xml_node e = x.node();
    out.Rec.DatEvent = parseDateTime(attrText(e, "ДатаВремя"));
    out.Rec.NameEvent = attrText(e, "Название");
    const pugi::xml_node st = e.child("Состояние");
    if (st && st.attribute("Код")) out.Rec.CodeStatus = attrText(st, "Код").toInt();
  }
  for (const pugi::xpath_node& x : doc.select_nodes("//Состояние")) {
    const pugi::xml_node s = x.node();
    int attrs = 0;
    for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) ++attrs;
    if (attrs <= 1) continue;
    out.Rec.CodeStatus = attrText(s, "Код").toInt();
    out.Rec.NameStatus = attrText(s, "Название");
  }
  return out;
}

int TakeSbisStateFiles() {
  const QDir dir(EdiStateDir());
  int stored = 0;
  auto& dm = DataModTrade();
  for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files, QDir::Name)) {
    const TSbisStateFile s = ReadSbisStateFile(fi.absoluteFilePath());
    if (s.Storable()) {
      dm.UpdateSbisStatus(s.Rec);
      // A failed write keeps the file, so the event is not lost.
      if (!dm.lastError().isEmpty()) continue;
      ++stored;
    }
    QFile::remove(fi.absoluteFilePath());
  }
  return stored;
}

void ApplySbisStatus(std::vector<TZagNkl>& rows, TDateTime datb, TDateTime date) {
  for (TZagNkl& r : rows) {
    r.SbisInfo1.clear();
    r.SbisInfo2.clear();
    r.SbisCode = 0;
  }
  std::multimap<double, TZagNkl*> byDate;
  for (TZagNkl& r : rows) byDate.emplace(std::trunc(r.GetDocDat()), &r);
  forEachRow(DataModTrade().SelectSbisStatus(std::trunc(datb), std::trunc(date)), nullptr, [&](fb::Query& q) {
    const int32_t n = q.asInt(QStringLiteral("DOC_N"));
    const TDateTime dd = std::trunc(q.asDateTime(QStringLiteral("DOC_DAT")));
    auto [lo, hi] = byDate.equal_range(dd);
    for (auto it = lo; it != hi; ++it) {
      TZagNkl& r = *it->second;
      if (r.Rec.n() != n && r.Rec.dop_sf_n() != n) continue;
      const TDateTime ev = q.asDateTime(QStringLiteral("DT_EVENT"));
      r.SbisInfo1 = q.asText(QStringLiteral("NAME_STATUS"));
      r.SbisInfo2 = q.asText(QStringLiteral("NAME_EVENT")) + QStringLiteral(" (") +
                    toQDateTime(ev).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(")");
      r.SbisCode = q.asInt(QStringLiteral("CODE_STATUS"));
      break;
    }
  });
}

}  // namespace lmw
