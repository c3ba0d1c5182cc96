/*
 * Gathers the goods lines of a period from the storage into an XML tree in memory and then writes
 * the tree out as one file. The storage query filters by document organisation, while the callback
 * filters by account and goods item and adds one element for each line that passes. Nothing is
 * written until the query has run to its end. The saved settings hold the folder, codes and flags;
 * the direction and the two dates have to be set by the caller before an export.
 */
#include "exchange/outside/ExpXML.h"

#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "exchange/outside/OutsideStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace lmw::outside {

namespace {

const QString kSection = QStringLiteral("ExpXML");

ini::IniFile expXmlIni() { return ini::IniFile(globals().DirCommon + QStringLiteral("/ExpXML.ini")); }

// The folder from the globals, or EXPORT under the base folder when none is set. It is the default
// for a FileName that was never saved.
QString exportFolder() {
  return globals().DirExport.isEmpty() ? globals().DirBase + QStringLiteral("/EXPORT") : globals().DirExport;
}

// pugixml copies the value, so the temporary UTF-8 bytes may go right after the assignment; it
// escapes special characters when the document is saved.
void attr(pugi::xml_node e, const char* name, const QString& value) {
  e.append_attribute(name) = value.toUtf8().constData();
}

}  // namespace

// Sales, datb and date are not read and keep the struct's own defaults. A missing key gives 0 for
// OrgItem and Sh, not the 1000 and -1 that mean "all".
TExpXMLConditions LoadExpXMLSettings() {
  const ini::IniFile ini = expXmlIni();
  TExpXMLConditions c;
  c.FileName = ini.readString(kSection, QStringLiteral("FileName"), exportFolder());
  c.OrgItem = ini.readInteger(kSection, QStringLiteral("OrgCode"), 0);
  c.Sh = ini.readInteger(kSection, QStringLiteral("ShCode"), 0);
  c.TypeCode = ini.readInteger(kSection, QStringLiteral("TypeCode"), -1);
  c.FlagDoc = ini.readBool(kSection, QStringLiteral("FlagDoc"), false);
  c.FlagSh = ini.readBool(kSection, QStringLiteral("FlagSh"), true);
  c.FlagTov = ini.readBool(kSection, QStringLiteral("FlagTov"), false);
  return c;
}

// The writes are chained, so the first that fails skips the rest and gives false.
bool SaveExpXMLSettings(const TExpXMLConditions& c) {
  ini::IniFile ini = expXmlIni();
  return ini.writeString(kSection, QStringLiteral("FileName"), c.FileName.trimmed()) &&
         ini.writeInteger(kSection, QStringLiteral("OrgCode"), c.OrgItem) &&
         ini.writeInteger(kSection, QStringLiteral("ShCode"), c.Sh) &&
         ini.writeInteger(kSection, QStringLiteral("TypeCode"), c.TypeCode) &&
         ini.writeBool(kSection, QStringLiteral("FlagDoc"), c.FlagDoc) &&
         ini.writeBool(kSection, QStringLiteral("FlagSh"), c.FlagSh) &&
         ini.writeBool(kSection, QStringLiteral("FlagTov"), c.FlagTov);
}

// Sales from 1 to 31 March 2024 exported on 5 April at 14:07:09 give
// "Продажи_с_01_03_2024_по_31_03_2024_05_04_2024_14_07_09.xml" in the folder. The closing time
// stamp keeps repeated exports of one period apart, down to the second.
QString ExpXMLFileName(const TExpXMLConditions& c, const QDateTime& now) {
  const QString f = QStringLiteral("dd_MM_yyyy");
  return c.FileName.trimmed() + (c.Sales ? QStringLiteral("/Продажи_с_") : QStringLiteral("/Покупки_с_")) +
         toQDate(c.datb).toString(f) + QStringLiteral("_по_") + toQDate(c.date).toString(f) +
         now.toString(QStringLiteral("_dd_MM_yyyy_hh_mm_ss")) + QStringLiteral(".xml");
}

QString ExportPurchasesSales(const TExpXMLConditions& c, const QDateTime& now, int* lines) {
  KlientCardsKept cards;  // each client's card read once for the run
  // Organisation numbers in documents lie 101 below the client code: code 103 becomes 2, while
  // 1000 stays as the mark for all.
  const int32_t org = c.OrgItem == 1000 ? 1000 : c.OrgItem - 101;
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("DataSet");
  int count = 0;
  const bool ok = outsideStorage().DocumentLines(
      c.Sales, std::trunc(c.datb), std::trunc(c.date), c.FlagDoc ? org : 1000,
      [&](const TDocLine& d, const Prihod_2& t) {
        Pk sh;
        AttrKS(d.h, sh);
        if (c.Sh != -1 && d.h != c.Sh) return;
        // "(все)" lets every account and goods item through, as it does
        // every document.
        if (c.FlagSh && org != 1000 && sh.OrgCode() - 101 != org) return;
        if (c.FlagTov && org != 1000 && t.org_code() != org) return;
        pugi::xml_node e = root.append_child(c.Sales ? "Sale" : "Buy");
        attr(e, "Date", toQDate(EncodeDateSafe(d.d, d.m, d.g)).toString(QStringLiteral("yyyyMMdd")));
        attr(e, "Num", QString::number(d.n));
        attr(e, "SCode", QString::number(d.h));
        attr(e, "SName", NameKl(d.h, false).trimmed());
        // The three organisation codes are written on one scale, counted from 1: a card code of
        // 103 gives 3, as do a document or goods number of 2. An account whose code is 100 or less
        // gets an empty name.
        attr(e, "SOrgCode", QString::number(sh.OrgCode() - 100));
        attr(e, "SOrgName", sh.OrgCode() > 100 ? NameOrg(sh.OrgCode() - 100) : QString());
        attr(e, "KlCode", QString::number(d.kl));
        attr(e, "KlName", NameKl(d.kl, false));
        attr(e, "OrgCode", QString::number(d.org + 1));
        attr(e, "OrgName", NameOrg(d.org + 1));
        attr(e, "SKUCode", QString::number(int64_t(std::trunc(t.nn()))));
        attr(e, "SKUName", TrimStrMode(t.name(), 5));
        attr(e, "SKUCount", FmtNumPoint(1, 0, t.kol()));
        // A sale shows the line's czg price, a purchase its cz price.
        attr(e, "SKUCen", FmtNumPoint(4, 2, c.Sales ? t.czg() : t.cz()).trimmed());
        attr(e, "SKUOrgCode", QString::number(t.org_code() + 1));
        attr(e, "SKUOrgName", DocOrgName(t.org_code()));
        ++count;
      });
  // A query that breaks off midway has already added elements, so the throw must come before the
  // tree is saved.
  if (!ok) throw FileIoError("Ошибка чтения данных из базы данных.");
  std::ostringstream out;
  // The tree has its own declaration node, so pugixml adds no second one.
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string s = out.str();
  const QString path = ExpXMLFileName(c, now);
  WriteFileReplacing(path, QByteArray(s.data(), qsizetype(s.size())));
  // Set after the file is written; when an exception is thrown the caller's variable keeps its
  // value.
  if (lines) *lines = count;
  return path;
}

}  // namespace lmw::outside
