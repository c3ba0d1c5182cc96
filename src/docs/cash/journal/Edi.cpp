/*
 * Covers both directions of the electronic document exchange: sending invoices out and taking the
 * connector's state files in. Export goes through one of two installable functions, either a full
 * replacement or a writer that gets the loaded invoice. Incoming XML files are parsed into a
 * status record and stored in the database, and the file is removed after a successful write.
 * ApplySbisStatus later reads those stored statuses back and attaches them to journal rows by day
 * and number.
 */
#include "docs/cash/journal/Edi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <pugixml.hpp>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/text/Xml1251.h"
#include "db/dm/Trade.h"
#include "platform/ini/IniFile.h"
#include "db/QueryWalk.h"
#include "docs/cash/NaklNal.h"
#include "model/docs/ZagNkl.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"

namespace lmw {

namespace {

QString root() {
  return GlobalIni().readString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
}

QString under(const QString& relative) {
  const QString r = root();
  // With no DirEDI configured the folders fall under the current directory of the process.
  return fs::joinPath(r.isEmpty() ? QStringLiteral(".") : r, relative);
}

}  // namespace

// For 5 March 2024 the folder is Out\2024-03-05 under the exchange root; the "Tarin" configuration
// adds one more level for the given folder.
QString EdiOutDir(TDateTime day, const QString& tarinFolder) {
  QString rel = QStringLiteral("Out\\") + toQDate(day).toString(QStringLiteral("yyyy-MM-dd"));
  if (globals().ConfigCode == QStringLiteral("Tarin")) rel += QLatin1Char('\\') + tarinFolder;
  return under(rel);
}

QString EdiAutoSendDir() { return under(QStringLiteral("Auto\\Отправляемые")); }

QString EdiStateDir() { return under(QStringLiteral("Auto\\Состояние")); }

EdiMilkWriter& ediMilkWriter() {
  static EdiMilkWriter fn;
  return fn;
}

// When set, this function replaces the whole export, and neither the invoice lookup nor
// ediMilkWriter is used.
EdiExportFn& ediExport() {
  static EdiExportFn fn;
  return fn;
}

bool ExportInvoiceEdi(int32_t n, int Code, bool FlagAuto, bool FlagPaket) {
  if (ediExport()) return ediExport()(n, Code, FlagAuto, FlagPaket);
  TNaklNal nk(QStringLiteral("FormNaklNalEdi"));
  nk.Find(3, n);
  // The number is compared after Find to make sure the wanted invoice was really loaded before
  // anything is written.
  if (nk.zn.n() != n || !ediMilkWriter()) return false;
  // The writer reports success by a non-empty result.
  return !ediMilkWriter()(nk, Code, FlagAuto, FlagPaket).isEmpty();
}

namespace {

// pugixml yields an empty text for a missing attribute or node, so callers need no check of their
// own.
QString attrText(const pugi::xml_node& n, const char* name) {
  return QString::fromUtf8(n.attribute(name).value());
}

// The program's date and date-time texts; 0 when the text is none.
TDateTime parseDateTime(const QString& s) {
  const QString t = s.trimmed();
  // Formats with a time go first, and the date-only ones are tried when none of them fits the
  // whole text.
  for (const char* f : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy H:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy H:mm"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
    if (dt.isValid()) return fromQDateTime(dt);
  }
  for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) {
      // Qt reads a two-digit year as 19xx: "05.03.24" parses as 1924 and becomes 2024, while
      // "05.03.60" stays 1960.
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
  // Set only after the XML has parsed, so Read tells an unreadable file from one that merely lacks
  // a usable number or date.
  out.Read = true;
  out.Direction = attrText(r, "Направление");
  bool ok = false;
  out.Rec.DocN = attrText(r, "Номер").trimmed().toInt(&ok);
  if (!ok) out.Rec.DocN = 0;
  out.Rec.DocDat = parseDateTime(attrText(r, "Дата"));
  if (!out.Storable()) return out;
  // Each event overwrites the one before, so the record ends with the last one visited. The status
  // code changes only when the event's state carries one.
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
    // A state with a single attribute or none carries no code and name together, so it must not
    // wipe what was found. Fuller ones override the code taken from the events, which is why this
    // loop runs second.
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
  // The list is complete before the loop starts, so removing files does not disturb it; the name
  // order fixes the order in which statuses are written.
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
  // Cleared first, so a row that has no stored status does not keep an earlier one.
  for (TZagNkl& r : rows) {
    r.SbisInfo1.clear();
    r.SbisInfo2.clear();
    r.SbisCode = 0;
  }
  // The map points into rows, so the vector must not grow or be reordered until the query is done.
  // Keys are whole days: an invoice of 14:30 is found under its date.
  std::multimap<double, TZagNkl*> byDate;
  for (TZagNkl& r : rows) byDate.emplace(std::trunc(r.GetDocDat()), &r);
  forEachRow(DataModTrade().SelectSbisStatus(std::trunc(datb), std::trunc(date)), nullptr, [&](fb::Query& q) {
    const int32_t n = q.asInt(QStringLiteral("DOC_N"));
    const TDateTime dd = std::trunc(q.asDateTime(QStringLiteral("DOC_DAT")));
    auto [lo, hi] = byDate.equal_range(dd);
    for (auto it = lo; it != hi; ++it) {
      TZagNkl& r = *it->second;
      // A status for number 57 fits a row whose own number or dop_sf_n is 57 on that day.
      if (r.Rec.n() != n && r.Rec.dop_sf_n() != n) continue;
      const TDateTime ev = q.asDateTime(QStringLiteral("DT_EVENT"));
      r.SbisInfo1 = q.asText(QStringLiteral("NAME_STATUS"));
      r.SbisInfo2 = q.asText(QStringLiteral("NAME_EVENT")) + QStringLiteral(" (") +
                    toQDateTime(ev).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(")");
      r.SbisCode = q.asInt(QStringLiteral("CODE_STATUS"));
      // Each status goes to the first fitting row only; a later status for the same row overwrites
      // the earlier, so the query's order decides which one is shown.
      break;
    }
  });
}

}  // namespace lmw
