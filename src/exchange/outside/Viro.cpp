/*
 * Writes invoices, goods and clients from the storage as XML data sets for an outside warehouse,
 * and keeps the profiles in an ini file. ExportToFolder drives a run: it makes the folders,
 * gathers the goods and the clients of the chosen groups, then writes the invoices, the goods and
 * the clients. That order matters, since writing the invoices adds their clients to ListCodeKl, by
 * which the client file is filtered. Invoices are marked only after their file is written, and an
 * ordinary run passes over marked ones. The export takes its conditions from C and does not read
 * the profiles itself.
 */
#include "exchange/outside/Viro.h"

#include <QDir>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "base/Dates.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "common/text/TextKeyMap.h"
#include "exchange/outside/OutsideStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"

namespace lmw::outside {

namespace {

QString trimmed5(const QString& s) { return TrimStrMode(s, 5); }

// The name of entry `code` (1..200) of a named list, empty outside.
QString listName(const TGrupNameList& list, int code) {
  // Codes count from 1, so code 1 is list[0]. The range is tested before the cast, as 0 or a
  // negative code would otherwise wrap to a huge index.
  return code >= 1 && code <= 200 ? list[size_t(code - 1)].Name().trimmed() : QString();
}

// The element is made even for an empty value, so a reader finds the same fields in each record.
void text(pugi::xml_node parent, const char* name, const QString& value) {
  parent.append_child(name).text().set(value.toUtf8().constData());
}

// The document written whole under a temporary name and renamed into place.
void saveXml(const pugi::xml_document& doc, const QString& path) {
  // The text is complete in memory before the target file is touched.
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string s = out.str();
  WriteFileReplacing(path, QByteArray(s.data(), qsizetype(s.size())));
}

// Returns the root that the callers append to; the handle is good only while doc lives.
pugi::xml_node dataSet(pugi::xml_document& doc) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  return doc.append_child("DataSet");
}

void makeFolder(const QString& dir) {
  // mkpath also makes missing parents and succeeds on a folder that is there already, so repeated
  // runs pass here.
  if (!QDir().mkpath(dir)) throw FileIoError(("Не удалось создать папку: " + dir).toStdString());
}

}  // namespace

// ---- Profiles ----

QString TViroProfile::Section(int profile) {
  return profile >= 1 ? QStringLiteral("Config") + QString::number(profile) : QStringLiteral("Config");
}

// A sign is a separator like any other non-digit: "-5;300;4" gives 4 and 5, with 300 dropped as
// out of range. A number too long for an int fails in toInt and is dropped too.
std::set<int> TViroProfile::ParseGroups(const QString& text) {
  std::set<int> out;
  for (const QString& part : text.split(QRegularExpression(QStringLiteral("[^0-9]")), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int c = part.toInt(&ok);
    if (ok && c >= 0 && c <= 200) out.insert(c);
  }
  return out;
}

QString TViroProfile::GroupsText(const std::set<int>& groups) {
  QString out;
  for (int g : groups) out += QString::number(g) + QLatin1Char(';');
  return out;
}

// A missing key takes the default given beside it. The replacement table and OrgCode come from the
// common "Replace" section, so they are the same whichever profile is asked for.
TViroProfile TViroProfile::Load(const ini::IniFile& ini, int profile) {
  const QString s = Section(profile);
  TViroProfile p;
  p.MobDir = ini.readString(s, QStringLiteral("MobDir"), QString());
  p.MobDirIn = ini.readString(s, QStringLiteral("MobDirIn"), QString());
  p.SetGr = ParseGroups(ini.readString(s, QStringLiteral("SetGr"), QString()));
  p.SetGrK = ini.readString(s, QStringLiteral("SetGrK"), QString());
  p.DefNabCode = ini.readInteger(s, QStringLiteral("DefNabCode"), 200);
  // The added semicolons let Accounts find the first and the last number in the same way as those
  // between.
  p.StListSh = QLatin1Char(';') + ini.readString(s, QStringLiteral("StListSh"), QStringLiteral("0;10;21")) +
               QLatin1Char(';');
  p.Replace = ParseReplace(ini.readString(QStringLiteral("Replace"), QStringLiteral("ShName"), QString()));
  p.OrgCode = ini.readString(QStringLiteral("Replace"), QStringLiteral("OrgCode"), QStringLiteral("13"));
  return p;
}

// The chain stops at the first write that fails: false can mean that the earlier keys are already
// written and the later ones are not. Replace and OrgCode go to the common section, so saving one
// profile changes them for the other.
bool TViroProfile::Save(ini::IniFile& ini, int profile) const {
  const QString s = Section(profile);
  return ini.writeString(s, QStringLiteral("MobDir"), MobDir) &&
         ini.writeString(s, QStringLiteral("MobDirIn"), MobDirIn) &&
         ini.writeString(s, QStringLiteral("SetGr"), GroupsText(SetGr)) &&
         ini.writeString(s, QStringLiteral("SetGrK"), SetGrK) &&
         ini.writeString(QStringLiteral("Replace"), QStringLiteral("ShName"), ReplaceText(Replace)) &&
         ini.writeString(QStringLiteral("Replace"), QStringLiteral("OrgCode"), OrgCode.trimmed());
}

std::vector<int> TViroProfile::Accounts() const {
  std::vector<int> out;
  // The number is sought with its semicolons, so that 1 is not found inside ";10;". The result is
  // ascending whatever the order of the text.
  for (int c = 0; c <= 100; ++c)
    if (StListSh.contains(QLatin1Char(';') + QString::number(c) + QLatin1Char(';'))) out.push_back(c);
  if (out.empty()) out.push_back(0);
  return out;
}

// Quotes inside a quoted item are doubled, which ParseReplace undoes: name A "B" with value C is
// written as "A ""B""=C".
QString TViroProfile::ReplaceText(const TReplaceRows& rows) {
  QStringList items;
  for (const auto& [name, value] : rows) {
    QString item = name + QLatin1Char('=') + value;
    if (item.contains(QLatin1Char(',')) || item.contains(QLatin1Char('"')) || item.contains(QLatin1Char(' ')))
      item = QLatin1Char('"') + item.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    items << item;
  }
  return items.join(QLatin1Char(','));
}

// Works in two passes: the text is first cut at the commas outside quotes, then each item at its
// first "=". An item without "=" gives a name with an empty value, and "a=b=c" gives a with "b=c".
TReplaceRows TViroProfile::ParseReplace(const QString& text) {
  TReplaceRows out;
  QStringList items;
  QString cur;
  bool quoted = false, any = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (quoted) {
      // Two quotes in a row inside a quoted item stand for one; the second is stepped over so that
      // it does not close the item.
      if (ch == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        cur += ch;
        ++i;
      } else if (ch == QLatin1Char('"')) {
        quoted = false;
      } else {
        cur += ch;
      }
    } else if (ch == QLatin1Char('"')) {
      quoted = true;
      any = true;
    } else if (ch == QLatin1Char(',')) {
      items << cur;
      cur.clear();
    } else {
      cur += ch;
      any = true;
    }
  }
  // The last item has no comma after it and is added here. An empty one after a closing comma does
  // no harm, as empty items are skipped below.
  if (any || !cur.isEmpty()) items << cur;
  for (const QString& item : items) {
    if (item.isEmpty()) continue;
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    out.emplace_back(eq < 0 ? item : item.left(eq), eq < 0 ? QString() : item.mid(eq + 1));
  }
  return out;
}

// ---- The outgoing data sets ----

bool TViroExport::keyLess(const QString& a, const QString& b) { return KeyTextLess(a, b); }

QString TViroExport::Number3(double x) { return QString::number(x, 'f', 3); }

QString TViroExport::AccountName(int32_t sh, int32_t orgNom) const {
  const QString name = NameKl(sh, false);
  bool ok = false;
  const int32_t replaceOrg = C.ReplaceOrg.trimmed().toInt(&ok);
  // ReplaceOrg counts from 1 and orgNom from 0: "13" matches orgNom 12, the same number that goes
  // out as DocOrgCode. Text that is not a number switches the replacement off.
  if (ok && orgNom + 1 == replaceOrg)
    for (const auto& [key, value] : C.Replace)
      if (key.compare(name, Qt::CaseInsensitive) == 0 || key.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
        // The first row with a matching name decides: if its replacement is blank, the account
        // keeps its own name and later rows are not tried.
        if (!value.trimmed().isEmpty()) return value;
        break;
      }
  return name;
}

void TViroExport::CollectGoods() {
  ListB.clear();
  for (const Baz& b : outsideStorage().GoodsBatches()) {
    // Codes are cut to whole numbers below, so batches 1234.1 and 1234.2 both come under "1234".
    if (b.model() <= 1000) continue;
    if (!C.SetGr.empty() && !C.SetGr.count(b.s())) continue;
    ListB.emplace(QString::number(int64_t(std::trunc(b.model()))), b);  // the first batch of a code stays
  }
}

void TViroExport::CollectClients() {
  // With no groups chosen nothing is added here, and the client file then holds only clients of
  // the invoices written. Clients must be loaded before this call.
  if (C.SetGrK.isEmpty()) return;
  for (const Pk& k : Clients)
    if (TestTopGrupInList(k.kod(), C.SetGrK) && !k.name().trimmed().isEmpty())
      ListCodeKl.insert(QString::number(k.kod()));
}

void TViroExport::WriteDocumentsFile() {
  DocCount = 0;
  DocFile.clear();
  OutsideStorage& st = outsideStorage();
  TInvoiceLineQuery q;
  q.datb = C.datb;
  q.date = C.date;
  q.type = C.Type;
  // The client code of an organisation becomes its number from 0: 113 gives 12, which goes out as
  // 13 in DocOrgCode. 1000 stays as it is, for any organisation.
  q.org = C.Org == 1000 ? 1000 : C.Org - 101;
  q.useDeliveryDate = C.UseDD;
  q.groups = C.SetGr;
  pugi::xml_document doc;
  pugi::xml_node set = dataSet(doc);
  pugi::xml_node items;
  std::vector<int32_t> handed;
  int32_t last = 0;
  // The marks are read once, from the first number asked on: the lines come
  // by number, so that read serves the whole run rather than a read a line.
  std::optional<int32_t> marksFrom;
  std::set<int32_t> marks;
  auto handedOver = [&](int32_t n) {
    if (!marksFrom) marksFrom = n, marks = st.HandedOverFrom(n);
    // The set holds marks from the first number asked on, so absence from it says nothing about a
    // smaller number; that one is asked for singly.
    return n >= *marksFrom ? marks.count(n) > 0 : st.HandedOver(n);
  };
  st.InvoiceLines(q, [&](const Naklad_1& h, const Prihod_2& t) {
    // The query carries no account, so lines of other accounts are dropped here.
    if (h.h() != C.Sh) return;
    if (!C.Full && handedOver(h.n())) return;
    // Reached only for invoices that go out; WriteClientsFile relies on this to describe each
    // client they name, ticked group or not.
    ListCodeKl.insert(QString::number(h.kod()));
    // A change of number opens a new document, and the lines that follow go into its Items. This
    // needs the lines of one invoice to come together; otherwise it would be written as two
    // documents.
    if (h.n() != last) {
      last = h.n();
      handed.push_back(h.n());
      ++DocCount;
      pugi::xml_node d = set.append_child("Docum");
      text(d, "DocNom", QString::number(h.n()));
      text(d, "DocDat", toQDate(EncodeDateSafe(h.d(), h.m(), h.g())).toString(QStringLiteral("dd.MM.yyyy")));
      text(d, "CodeKl", QString::number(h.kod()));
      text(d, "NameKl", trimmed5(NameKl(h.kod(), false)));
      text(d, "CodeSh", QString::number(h.h()));
      text(d, "NameSh", AccountName(h.h(), h.org_code()));
      text(d, "DocOrgCode", QString::number(h.org_code() + 1));
      text(d, "DocOrgName", trimmed5(DocOrgName(h.org_code())));
      text(d, "DocTypeCode", QString::number(h.prov()));
      text(d, "DocTypeName", listName(namedLists().ProvNames, h.prov()));
      text(d, "RouteCode", QString::number(h.car_code()));
      text(d, "RouteName", listName(namedLists().CarNames, h.car_code()));
      text(d, "SFNom", QString::number(h.dop_sf_n()));
      items = d.append_child("Items");
    }
    pugi::xml_node r = items.append_child("Row");
    text(r, "Code", QString::number(int64_t(std::trunc(t.nn()))));
    text(r, "Name", trimmed5(t.name()));
    text(r, "Count", Number3(t.kol()));
    text(r, "Cen", Number3(t.czg()));
  });
  // Without invoices no file is made and DocFile stays empty, which tells the caller so.
  if (DocCount < 1) return;
  // A fresh GUID in the name keeps a new set from replacing one still in the folder.
  DocFile = DocDir + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
            QStringLiteral(".xml");
  saveXml(doc, DocFile);
  // Marked only once the set is in place: a failed write hands nothing over.
  // Handed over again by "полная выгрузка": the mark is there already.
  for (int32_t n : handed)
    if (n >= 1 && !(C.Full && handedOver(n))) {
      st.MarkHandedOver(n);
      // The set is kept in step with the storage, so a number that occurs twice in handed is not
      // marked again in a full run.
      if (marksFrom && n >= *marksFrom) marks.insert(n);
    }
}

// The name is fixed, so each run replaces the whole catalogue; with no goods the file holds just
// an empty DataSet.
void TViroExport::WriteGoodsFile() {
  pugi::xml_document doc;
  pugi::xml_node set = dataSet(doc);
  for (const auto& [code, b] : ListB) {
    pugi::xml_node e = set.append_child("Element");
    text(e, "Code", code);
    text(e, "Name", trimmed5(b.name()));
  }
  saveXml(doc, CatDir + QStringLiteral("/sku.xml"));
}

void TViroExport::WriteClientsFile() {
  KlientCardsKept cards;  // each client's card read once for the run
  pugi::xml_document doc;
  pugi::xml_node set = dataSet(doc);
  for (const Pk& k : Clients) {
    // ListCodeKl by now holds the clients of the chosen groups and those of the invoices just
    // written.
    if (!ListCodeKl.count(QString::number(k.kod()))) continue;
    Pk card;
    AttrKS(k.kod(), card);
    // Where the lookup gives a free card or one of another code, the defaults are taken from the
    // buffered record instead.
    if (card.isFree() || card.kod() != k.kod()) card = k;
    // Here the organisation counts from 1, as in DocOrgCode: 113 gives 13. Codes of 100 or less
    // give 0 and an empty name.
    const int32_t org = std::max(0, card.OrgCode() - 100);
    pugi::xml_node e = set.append_child("Element");
    text(e, "Code", QString::number(k.kod()));
    text(e, "Name", trimmed5(k.name()));
    text(e, "INN", trimmed5(k.inn()));
    text(e, "Adres", trimmed5(k.adress()));
    text(e, "DefOrgCode", QString::number(org));
    text(e, "DefOrgName", org > 0 ? trimmed5(NameOrg(org)) : QString());
    text(e, "DefTypeCode", QString::number(card.DocType()));
    text(e, "DefTypeName", listName(namedLists().ProvNames, card.DocType()));
    text(e, "DefRouteCode", QString::number(card.CarCode()));
    text(e, "DefRouteName", listName(namedLists().CarNames, card.CarCode()));
  }
  saveXml(doc, CatDir + QStringLiteral("/klient.xml"));
}

void TViroExport::ExportToFolder(const QString& mobDir) {
  const QString root = mobDir.trimmed();
  CatDir = root + QStringLiteral("/Catalog");
  DocDir = root + QStringLiteral("/Doc");
  makeFolder(CatDir);
  makeFolder(DocDir);
  // Both lists are emptied first, so a second run on the same object carries nothing over from the
  // first.
  ListB.clear();
  ListCodeKl.clear();
  CollectGoods();
  // Loaded before CollectClients and kept until WriteClientsFile, which both walk this buffer.
  Clients = outsideStorage().Clients();
  CollectClients();
  if (progress) progress(10);
  WriteDocumentsFile();
  if (progress) progress(20);
  WriteGoodsFile();
  if (progress) progress(30);
  WriteClientsFile();
  Clients.clear();
}

}  // namespace lmw::outside
