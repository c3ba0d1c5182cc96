/*
 * Keeps a server's serial number tables filled from the local store, looks up single numbers
 * there, and holds the found ones in a list that can be saved as XML. TBDSrNum sends its requests
 * through one post method, which reports failures to the protocol. A reply to Find becomes a
 * TRecSNInfo, and TSNFindSet keeps such records with the highest Ind first, whether they were
 * added or loaded. SNFindSetValue gives the fields of a record as text by name.
 */
#include "exchange/web/cloud/SrNumBase.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <pugixml.hpp>
#include <sstream>

#include "base/Globals.h"
#include "exchange/web/cloud/CloudStorage.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/fs/Path.h"

namespace lmw::web {

namespace {
const QString kSnScript = QStringLiteral("save-snum.php");
}

QStringList ReplyIds(const QString& reply) {
  QStringList out;
  // Blank pieces are skipped, so " 5;;7;" gives just "5" and "7".
  for (const QString& s : reply.split(QLatin1Char(';')))
    if (!s.trimmed().isEmpty()) out << s.trimmed();
  return out;
}

std::optional<TRecSNInfo> ParseSNInfo(const QString& reply, TDateTime now) {
  const QString t = reply.trimmed();
  if (t.isEmpty() || t == QLatin1String("-")) return std::nullopt;
  QHash<QString, QString> v;
  // Pairs are split at a ";" that begins a key of the reply: an entity the
  // server left in a name ("&amp;") ends with a ";" of its own.
  static const QRegularExpression kPairEnd(
      QStringLiteral(";(?=\\s*(name|nom|dat|info|prim|gtd|region|art3|sn)=)"));
  // The lookahead leaves the key in the next piece: "name=A&amp;B;nom=5" splits only before "nom",
  // because "B" does not begin a known key. A new key in the reply must be added to the pattern,
  // or it stays part of the value before it.
  for (const QString& pair : EntityPass(reply).split(kPairEnd)) {
    // Only the first equals sign divides the pair, so a value may contain more of them. A piece
    // without one is dropped.
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    QString value = pair.mid(eq + 1);
    if (value.endsWith(QLatin1Char(';'))) value.chop(1);  // the reply's last separator
    v.insert(pair.left(eq).trimmed(), value);
  }
  const auto num = [](const QString& s) {
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : 0;
  };
  // Absent keys read as empty texts, and numbers that are absent or unreadable become 0, so a
  // partial reply still gives a record.
  return TRecSNInfo::CreateNew(v.value(QStringLiteral("sn")).left(255), v.value(QStringLiteral("name")).left(255),
                               num(v.value(QStringLiteral("nom"))), ReadDate(v.value(QStringLiteral("dat")), now),
                               v.value(QStringLiteral("info")).left(255), v.value(QStringLiteral("prim")).left(255),
                               v.value(QStringLiteral("gtd")).left(255), v.value(QStringLiteral("region")).left(255),
                               uint8_t(num(v.value(QStringLiteral("art3")))));
}

QString TBDSrNum::post(const ServiceForm& f, bool* ok) {
  const PostResult r = post_.post(kSnScript, f);
  if (!r.error.isEmpty()) note(r.error);
  else if (!r.ok) note(ConnectionMessage());
  // The flag is optional; callers that only log the reply text leave it out.
  if (ok) *ok = r.ok;
  return r.text;
}

int TBDSrNum::SendToServer() {
  // The three sets follow the order of the selects: 0 for documents, 1 for items, 2 for serial
  // numbers. The loops below rely on these indexes.
  QSet<QString> have[3];
  const char* const selects[] = {"select_doc", "select_items", "select_srnum"};
  QStringList counts;
  for (int i = 0; i < 3; ++i) {
    ServiceForm f;
    f.action(selects[i]);
    bool ok = false;
    const QString reply = post(f, &ok);
    if (ok)
      for (const QString& id : ReplyIds(reply)) have[i].insert(id);
    counts << QString::number(have[i].size());
  }
  // The line shows how many different IDs the server already holds, for example "12 / 40 / 95".
  note(counts.join(QStringLiteral(" / ")));
  std::vector<TSnDocRow> docs;
  std::vector<TSnItemRow> items;
  std::vector<TSnNumRow> nums;
  cloudStorage().SnRows(docs, items, nums);
  int sent = 0;
  for (const TSnDocRow& d : docs) {
    // Rows are matched by ID alone, so a row changed locally after it was sent is not sent again.
    if (have[0].contains(QString::number(d.ID))) continue;
    ServiceForm f;
    f.action("insert_doc").plain("ID", FieldInt(d.ID)).plain("dat", FieldDate(d.DAT)).plain("nom", FieldInt(d.NOM));
    f.text("info", d.INFO).text("prim", d.PRIM);
    note(post(f));
    ++sent;
  }
  // Documents go first, then items, then numbers, so that a row is sent after the one its ID_DOC
  // or ID_SKU refers to.
  for (const TSnItemRow& it : items) {
    if (have[1].contains(QString::number(it.ID))) continue;
    ServiceForm f;
    f.action("insert_items").plain("ID_DOC", FieldInt(it.ID_DOC)).plain("ID", FieldInt(it.ID)).text("name", it.NAME);
    f.plain("code", FieldInt(it.CODE)).plain("art3", FieldInt(it.ART3)).text("gtd", it.GTD).text("region", it.REGION);
    note(post(f));
    ++sent;
  }
  for (const TSnNumRow& n : nums) {
    if (have[2].contains(QString::number(n.ID))) continue;
    ServiceForm f;
    f.action("insert_srnum").plain("ID_SKU", FieldInt(n.ID_SKU)).plain("ID", FieldInt(n.ID)).text("sn", n.SN);
    note(post(f));
    ++sent;
  }
  // This is the number of insert requests made, whatever the server answered; the selects are not
  // counted.
  return sent;
}

std::optional<TRecSNInfo> TBDSrNum::Find(const QString& text, TDateTime now) {
  ServiceForm f;
  f.action("select_info").text("find", text.trimmed());
  bool ok = false;
  const QString reply = post(f, &ok);
  // The caller gets the same empty result for a failed request as for a number not found; only the
  // failure leaves a line in the protocol.
  if (!ok) return std::nullopt;
  return ParseSNInfo(reply, now);
}

void TSNFindSet::insert(TRecSNInfo row) {
  // Finds the first row with a smaller Ind and inserts before it, keeping the list in descending
  // order: 4 put into 5, 3 gives 5, 4, 3. A row with an equal Ind goes after those already there.
  auto at = std::find_if(rows_.begin(), rows_.end(), [&](const TRecSNInfo& r) { return r.Ind < row.Ind; });
  rows_.insert(at, std::move(row));
}

bool TSNFindSet::Add(TRecSNInfo row) {
  if (row.SN.isEmpty()) return false;
  int32_t top = 0;
  for (const TRecSNInfo& r : rows_) top = std::max(top, r.Ind);
  // One above the highest number in use, so the new row lands at the front: with 5 and 3 present
  // it gets 6, and in an empty list 1. The number must be set before insert, which sorts by it.
  row.Ind = top + 1;
  insert(std::move(row));
  return true;
}

void TSNFindSet::Remove(size_t i) {
  // An index past the end is ignored. The other rows keep their Ind, so gaps may remain.
  if (i < rows_.size()) rows_.erase(rows_.begin() + std::ptrdiff_t(i));
}

bool TSNFindSet::Save(const QString& path) const {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node list = doc.append_child("list");
  const auto add = [](pugi::xml_node rec, const char* name, const QString& value) {
    rec.append_child(name).text().set(value.toUtf8().constData());
  };
  for (const TRecSNInfo& r : rows_) {
    pugi::xml_node rec = list.append_child("rec");
    add(rec, "Ind", QString::number(r.Ind));
    add(rec, "SN", r.SN);
    add(rec, "SKUName", r.SKUName);
    add(rec, "DocN", QString::number(r.DocN));
    add(rec, "DocDat", QString::fromLatin1(FieldDate(r.DocDat)));
    add(rec, "Info", r.Info);
    add(rec, "Prim", r.Prim);
    add(rec, "GTD", r.GTD);
    add(rec, "Region", r.Region);
    add(rec, "FlagDK", r.FlagDK ? QStringLiteral("true") : QStringLiteral("false"));
    add(rec, "FlagDM", r.FlagDM ? QStringLiteral("true") : QStringLiteral("false"));
  }
  std::ostringstream out;
  // The encoding given here has to match the one named in the declaration above, as the texts are
  // handed over in UTF-8.
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  const std::string s = out.str();
  QSaveFile f(fs::resolveNoCase(path));
  // Success needs all three steps; until commit the earlier file stays as it was.
  return f.open(QIODevice::WriteOnly) && f.write(s.data(), qint64(s.size())) == qint64(s.size()) && f.commit();
}

bool TSNFindSet::Load(const QString& path) {
  pugi::xml_document doc;
  const QByteArray p = fs::resolveNoCase(path).toLocal8Bit();
  // The existence check uses the name after its trip through the local 8-bit encoding, which is
  // the name pugixml will open.
  if (!QFile::exists(QString::fromLocal8Bit(p))) return false;
  if (!doc.load_file(p.constData(), pugi::parse_default, pugi::encoding_utf8)) return false;
  // Reached only after the file was parsed, so a missing or damaged file leaves the current rows
  // alone.
  rows_.clear();
  const auto txt = [](pugi::xml_node rec, const char* name) { return QString::fromUtf8(rec.child(name).text().get()); };
  for (pugi::xml_node rec : doc.document_element().children("rec")) {
    TRecSNInfo r;
    r.SKUName = txt(rec, "SKUName");
    r.DocN = txt(rec, "DocN").toInt();
    r.DocDat = ReadDate(txt(rec, "DocDat"), 0);
    r.Info = txt(rec, "Info");
    r.Prim = txt(rec, "Prim");
    r.GTD = txt(rec, "GTD");
    r.Region = txt(rec, "Region");
    r.SN = txt(rec, "SN");
    r.Ind = txt(rec, "Ind").toInt();
    r.FlagDK = txt(rec, "FlagDK") == QLatin1String("true");
    r.FlagDM = txt(rec, "FlagDM") == QLatin1String("true");
    // Going through insert restores the descending order whatever the order in the file; a record
    // with no readable Ind counts as 0.
    insert(std::move(r));
  }
  return true;
}

QString SNFindSetValue(const TRecSNInfo& r, const QString& var) {
  if (var == QLatin1String("Ind")) return QString::number(r.Ind);
  if (var == QLatin1String("SN")) return r.SN;
  if (var == QLatin1String("SKUName")) return r.SKUName;
  if (var == QLatin1String("DocN")) return QString::number(r.DocN);
  if (var == QLatin1String("DocDat")) return toQDate(r.DocDat).toString(QStringLiteral("dd.MM.yyyy"));
  if (var == QLatin1String("Info")) return r.Info;
  if (var == QLatin1String("Prim")) return r.Prim;
  if (var == QLatin1String("GTD")) return r.GTD;
  if (var == QLatin1String("Region")) return r.Region;
  // A flag that is not set gives an empty text rather than a word for no.
  if (var == QLatin1String("FlagDK")) return r.FlagDK ? QStringLiteral("Да") : QString();
  if (var == QLatin1String("FlagDM")) return r.FlagDM ? QStringLiteral("Да") : QString();
  // This name has no field of its own: it is composed from the two flags, and is empty when
  // neither is set.
  if (var == QLatin1String("InfoD"))
    return r.FlagDK && r.FlagDM ? QStringLiteral("ДК+ДМ") : r.FlagDK ? QStringLiteral("ДК") : r.FlagDM ? QStringLiteral("ДМ") : QString();
  return {};
}

QString SNWorkDir() {
  const QString dir = fs::resolveNoCase(fs::joinPath(globals().DirBase, QStringLiteral("\\SNFiles")));
  // The folder is created on request, so even asking for the current search file's path makes it
  // exist; the file itself is not created.
  QDir().mkpath(dir);
  return dir;
}

QString SNCurrentFile() { return QDir(SNWorkDir()).filePath(QStringLiteral("Текущий_поиск.xml")); }

}  // namespace lmw::web
