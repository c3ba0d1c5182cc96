/*
 * Turns semicolon-separated lists into money operations. ConvertList copies an XML list into a
 * work folder and has it rewritten as text; the ExtSum functions then pick fields out of each line
 * by position, and ImportRecord builds the operation that the journal accepts. A sum of 0 is the
 * shared signal that a line is unusable, so the import loops pass over such lines without
 * reporting them. The list and text-file imports count non-blank lines and stored ones separately,
 * and the difference is what was skipped.
 */
#include "docs/money/MoneyImport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <set>

#include "base/text/DataSetXml.h"
#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "clients/KlientDir.h"
#include "common/FileCopy.h"
#include "common/Utilities.h"
#include "docs/money/MoneyJournal.h"
#include "docs/money/MoneyStorage.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::money {

namespace {

bool toInt(const QString& s, int32_t& out) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  if (ok) out = v;
  return ok;
}

bool toSum(const QString& s, double& out) {
  bool ok = false;
  const double v = s.trimmed().toDouble(&ok);
  if (ok) out = v;
  return ok;
}

// "d.m.yy" or "d.m.yyyy".
bool toDate(const QString& s, TDateTime& out) {
  const QStringList p = s.trimmed().split(QLatin1Char('.'));
  if (p.size() != 3) return false;
  int32_t d = 0, m = 0, y = 0;
  if (!toInt(p[0], d) || !toInt(p[1], m) || !toInt(p[2], y)) return false;
  // A year of one or two digits counts from 2000: "5.3.24" is 5 March 2024.
  if (p[2].trimmed().size() <= 2) y += 2000;
  const QDate q(y, m, d);
  if (!q.isValid()) return false;
  out = fromQDate(q);
  return true;
}

// Field indexes count from 0. The three outputs are written only after every check has passed, so
// a rejected line leaves them as the caller set them.
double dolgOrTabCh(const QString& line, int iKl, int iDoc, int iSum, int iOrg, bool docRequired, int32_t& kodKl,
                   int32_t& docNom, int32_t& org) {
  const QString sep = QStringLiteral(";");
  // One separator more than the organisation's index is required, so its field must be closed by a
  // semicolon: with iOrg 5 a line needs at least six.
  if (line.count(QLatin1Char(';')) < iOrg + 1) return 0;
  int32_t kl = 0, doc = 0, o = 0;
  double sum = 0;
  if (!toInt(GetDelimPart(line, iKl, sep), kl)) return 0;
  if (!toInt(GetDelimPart(line, iDoc, sep), doc)) {
    // An unreadable document number rejects the line only where the list must have one; otherwise
    // it becomes 0.
    if (docRequired) return 0;
    doc = 0;
  }
  if (!toSum(GetDelimPart(line, iSum, sep), sum)) return 0;
  // Lists number organisations from 1, operations from 0 in one byte: 1 is stored as 0 and 256 as
  // 255.
  if (!toInt(GetDelimPart(line, iOrg, sep), o) || o < 1 || o > 256) return 0;
  kodKl = kl;
  docNom = doc;
  org = o - 1;
  return sum;
}

}  // namespace

// The indexes follow the Dolg columns in ConvertList: CodeKl 0, DocNom 2, MoneySum 5, CodeOrg 6.
double ExtSum(const QString& line, int32_t& kodKl, int32_t& docNom, int32_t& org) {
  return dolgOrTabCh(line, 0, 2, 5, 6, false, kodKl, docNom, org);
}

// The indexes follow the TabCh columns in ConvertList; docNom receives ChNom, field 1.
double ExtSumPath(const QString& line, int32_t& kodKl, int32_t& docNom, int32_t& org) {
  return dolgOrTabCh(line, 4, 1, 3, 5, true, kodKl, docNom, org);
}

// Reads date;sum;kodP;kodI;comment, with kodP ahead of kodI. The date is preset to today and the
// comment cleared even when the line is then rejected, while the codes change only on success.
double ExtSumTxt(const QString& line, TDateTime& date, int maxCom, QString& com, int32_t& kodI, int32_t& kodP) {
  const QString sep = QStringLiteral(";");
  date = MoneyToday();
  com.clear();
  if (line.count(QLatin1Char(';')) < 4) return 0;
  TDateTime d = 0;
  double sum = 0;
  int32_t p = 0, i = 0;
  if (!toDate(GetDelimPart(line, 0, sep), d) || !toSum(GetDelimPart(line, 1, sep), sum) ||
      !toInt(GetDelimPart(line, 2, sep), p) || !toInt(GetDelimPart(line, 3, sep), i))
    return 0;
  date = d;
  kodP = p;
  kodI = i;
  // The comment counts only when a semicolon closes it: "1.2.24;10;5;7;rent;" gives "rent", the
  // same line without the last semicolon gives none.
  if (line.count(QLatin1Char(';')) >= 5) com = GetDelimPart(line, 4, sep).left(maxCom);
  return sum;
}

// Here the line's two codes are UIDs, exchanged for directory codes. If either lookup is negative
// the whole line is rejected, though date and com are already filled by then.
double ExtSumTxtUID(const QString& line, TDateTime& date, int maxCom, QString& com, int32_t& kodI, int32_t& kodP) {
  int32_t i = 0, p = 0;
  const double sum = ExtSumTxt(line, date, maxCom, com, i, p);
  if (sum == 0) return 0;
  const int32_t ki = KlientDir().KodKS_UID(QString::number(i));
  const int32_t kp = KlientDir().KodKS_UID(QString::number(p));
  if (ki < 0 || kp < 0) return 0;
  kodI = ki;
  kodP = kp;
  return sum;
}

// "list(12).xml" gives 12; a missing bracket or a non-number between them gives def.
int32_t AccountFromName(const QString& fileName, int32_t def) {
  const int a = fileName.indexOf(QLatin1Char('('));
  const int b = fileName.indexOf(QLatin1Char(')'));
  if (a < 0 || b < 0) return def;
  int32_t v = 0;
  return toInt(fileName.mid(a + 1, b - a - 1), v) ? v : def;
}

// Returned by reference so that a caller can install its own source of group information; while it
// is empty, GroupAccount asks the client directory.
std::function<QString(int32_t)>& groupInfoHook() {
  static std::function<QString(int32_t)> h;
  return h;
}

// The group's information text serves as an account number only when it is a whole number from 0
// to 100: "5" gives 5, "150" gives def.
int32_t GroupAccount(int32_t kodKl, int32_t def) {
  const int32_t gr = KlientDir().GrupKl(kodKl);
  const QString info = groupInfoHook() ? groupInfoHook()(gr) : KlientDir().DopInfoKS(gr);
  int32_t v = 0;
  if (!toInt(info, v) || v < 0 || v > 100) return def;
  return v;
}

QString ImportWorkDir() { return globals().UseOnOff ? globals().DirTemp : GetPPCWorkDir(); }

QString ConvertList(const QString& src, const QString& folder, ImportRows rows, const QString& outName, bool showMsg,
                    const QString& copyName) {
  QString name = copyName;
  if (name.isEmpty()) {
    name = QFileInfo(src).fileName();
    FileNameSpaceToUnderline(name);
  }
  const QString copy = fs::joinPath(folder, name);
  // The path comparison keeps the source from being deleted when it already lies in folder under
  // the same name.
  if (QFile::exists(copy) && copy != src) QFile::remove(copy);
  CopyFileKeepDate(src, copy);
  const QString out = fs::joinPath(folder, outName);
  // Column order is a contract with ExtSum, ExtSumPath and the comment field 7 (Prim01) in
  // ImportListLines; moving a column here means changing those indexes too.
  if (rows == ImportRows::Dolg)
    XmlDataSetToCsv(out, copy, QStringLiteral("Dolg"),
                    {QStringLiteral("CodeKl"), QStringLiteral("DocDate"), QStringLiteral("DocNom"),
                     QStringLiteral("DocSum"), QStringLiteral("DolgSum"), QStringLiteral("MoneySum"),
                     QStringLiteral("CodeOrg"), QStringLiteral("Prim01"), QStringLiteral("Prim02"),
                     QStringLiteral("NameKl")},
                    showMsg);
  else
    XmlDataSetToCsv(out, copy, QStringLiteral("TabCh"),
                    {QStringLiteral("DocNom"), QStringLiteral("ChNom"), QStringLiteral("Sum"),
                     QStringLiteral("MoneySum"), QStringLiteral("CodeKl"), QStringLiteral("CodeOrg")},
                    showMsg);
  return out;
}

TAccountRec ImportRecord(TDateTime date, int32_t kodI, int32_t kodP, double sum, int32_t docNom, int32_t org,
                         const QString& coment) {
  TAccountRec r;
  r.clearSplit();
  DateToRecDMY(date, r);
  r.setKodI(kodI);
  r.setKodP(kodP);
  r.setNameI(NameKl(kodI, false).left(30));
  r.setNameP(NameKl(kodP, false).left(30));
  r.setSum(sum);
  r.setDNom(docNom);
  r.setOrg_code(static_cast<uint8_t>(std::clamp(org, 0, 255)));
  // samePayment in the bank import compares against the same 100-character cut, so the two lengths
  // must change together.
  r.setComent(coment.left(100));
  // Left empty here; SaveBankRows fills it with the order's number afterwards.
  r.setComent2(QString());
  r.setDocKod(255);
  r.setSumB(0);
  r.setCodeB(1);
  r.setN(0);
  r.setDocNom(0);
  r.setOper(static_cast<uint8_t>(globals().CurOperCode));
  r.setS_time(fromQDateTime(sys::clock().now()));
  return r;
}

ImportResult ImportListLines(TMoneyJournal& j, const QStringList& lines, const ImportOptions& o) {
  ImportResult res;
  // The comments in storage and those this import stored, so a list read
  // twice, or a line repeated in it, is stored once. Another workstation
  // importing the same list waits until this one has stored its lines, then
  // finds them among the stored comments.
  std::unique_ptr<CommentCheck> dups;
  if (o.dupTest) dups = moneyStorage().ImportCommentCheck(j);
  // dups exists only under dupTest, so callers must test that flag first. A line with an empty
  // comment never counts as a duplicate, which makes dupTest without takeComment ineffective.
  auto isDup = [&](const QString& com) { return !com.isEmpty() && dups->Stored(com); };
  for (const QString& raw : lines) {
    // The cut comes before parsing, so fields beyond 255 characters are lost, and a line left with
    // too few separators is skipped.
    const QString line = raw.left(255);
    if (line.trimmed().isEmpty()) continue;
    ++res.lines;
    int32_t kl = 0, doc = 0, org = 0;
    const double sum = o.rows == ImportRows::Dolg ? ExtSum(line, kl, doc, org) : ExtSumPath(line, kl, doc, org);
    if (sum == 0) continue;
    // Cut to the length ImportRecord stores, so the duplicate check compares like with like.
    const QString com = o.takeComment ? GetDelimPart(line, 7, QStringLiteral(";")).left(100) : QString();
    if (o.dupTest && isDup(com)) continue;
    const int32_t payee = o.groupAccount ? GroupAccount(kl, o.account) : o.account;
    TAccountRec r = ImportRecord(o.date, kl, payee, sum, doc, org, com);
    j.Accept(r, -1);
    // Added after the operation is accepted, so a later line with the same comment is caught
    // within this run.
    if (dups && !com.isEmpty()) dups->Add(com);
    ++res.stored;
    res.sum += sum;
  }
  return res;
}

ImportResult ImportTextFile(TMoneyJournal& j, const QString& file, bool uid) {
  ImportResult res;
  const Globals& g = globals();
  // DefOrgCode counts from 1 and the operation from 0: 3 becomes 2, and anything below 1 falls to
  // the first organisation.
  const int32_t org = g.DefOrgCode >= 1 ? g.DefOrgCode - 1 : 0;
  for (const QString& line : ReadLinesCp1251(file)) {
    if (line.trimmed().isEmpty()) continue;
    ++res.lines;
    TDateTime d = 0;
    QString com;
    int32_t kodI = 0, kodP = 0;
    // Unlike ImportListLines, no comment check is made here, and each line brings its own date and
    // both codes.
    const double sum = uid ? ExtSumTxtUID(line, d, 100, com, kodI, kodP) : ExtSumTxt(line, d, 100, com, kodI, kodP);
    if (sum == 0) continue;
    TAccountRec r = ImportRecord(d, kodI, kodP, sum, 0, org, com);
    j.Accept(r, -1);
    ++res.stored;
    res.sum += sum;
  }
  return res;
}

void AutoInsertPPC(TMoneyJournal& j, const QString& fileName, int32_t account) {
  const QString dir = globals().DirTemp;
  const QString txt = ConvertList(fileName, dir, ImportRows::Dolg, QStringLiteral("dolg.txt"), false);
  ImportOptions o;
  o.rows = ImportRows::Dolg;
  o.account = account;
  o.date = MoneyToday();
  ImportListLines(j, ReadLinesCp1251(txt), o);
}

void AutoInsertPathPPC(TMoneyJournal& j, const QString& folder, int32_t account) {
  const QString dir = globals().DirTemp;
  const QString txt = ConvertList(fs::joinPath(folder, QStringLiteral("listCh.zz")), dir, ImportRows::TabCh,
                                  QStringLiteral("listCh.t"), false, QStringLiteral("listCh.zz"));
  ImportOptions o;
  o.rows = ImportRows::TabCh;
  o.account = account;
  o.date = MoneyToday();
  ImportListLines(j, ReadLinesCp1251(txt), o);
}

}  // namespace lmw::money
