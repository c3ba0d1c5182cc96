#include "clients/KlExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "base/text/TextConv.h"
#include "clients/KlientDebt.h"
#include "clients/KlientDir.h"
#include "common/CellValueRule.h"
#include "common/FileCopy.h"
#include "common/Utilities.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Clients.h"
#include "model/ShortText.h"
#include "platform/proc/Archiver.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

QString cl(const QString& s) { return CleanStrExport(s); }

QString inFolder(const QString& dir, const QString& name) { return dir + QLatin1Char('/') + name; }

QString padCut(const QString& s, int w) { return s.left(w).leftJustified(w, QLatin1Char(' ')); }

// The clients buffer as it stands now (stale items reloaded first).
std::vector<TKlElemOpt> bufferClients() {
  TKlientDir& d = KlientDir();
  d.StGBufKlSetData();  // reloads only what changed
  std::vector<TKlElemOpt> out;
  out.reserve(size_t(d.StGBufKl.Count()));
  for (int i = 0; i < d.StGBufKl.Count(); ++i) out.push_back(*d.StGBufKl.As<TKlElemOpt>(i));
  return out;
}

// Each item of the clients buffer with a name, the progress window running.
void eachNamedClient(const std::function<void(const TKlElemOpt&)>& f) {
  const std::vector<TKlElemOpt> items = bufferClients();
  KlProgress progress;
  for (size_t i = 0; i < items.size(); ++i) {
    progress.set(int(i + 1), int(items.size()), 1, 1);
    if (!items[i].Name.trimmed().isEmpty()) f(items[i]);
  }
}

QString adresTel(const Pk& k) { return cl(k.adress()) + QStringLiteral(" тел.") + cl(k.telefon()); }

}  // namespace

void WriteLinesCp1251(const QString& path, const QStringList& lines, bool append) {
  QByteArray data;
  for (const QString& l : lines) data += cp::toCp1251(l) + "\r\n";
  QFile f(path);
  if (!f.open(append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate)) ||
      f.write(data) != data.size() || !f.flush())
    throw TextFileError(QStringLiteral("Ошибка записи файла ") + path);
}

// ---- text files ----

QStringList KlPrintListLines(const std::vector<TKlElem>& rows, int32_t grKod) {
  TKlientDir& d = KlientDir();
  const QString frame(166, QLatin1Char('-'));
  QStringList out;
  out << QStringLiteral(" ") + globals().FirmName;
  out << QStringLiteral(" Список клиентов (") + d.NameKS(grKod) + QLatin1Char(')');
  out << QString() << frame;
  const QChar bar = QLatin1Char('|');
  auto right = [](const QString& s, int w) { return s.rightJustified(w, QLatin1Char(' ')); };
  out << bar + right(QStringLiteral("NN "), 4) + bar + right(QStringLiteral("Наименование     "), 45) + bar +
             right(QStringLiteral("Код "), 5) + bar + right(QStringLiteral("Адрес     "), 45) + bar +
             right(QStringLiteral("Телефон     "), 20) + bar + right(QStringLiteral("Примечание     "), 20) + bar +
             right(QStringLiteral("Примечание 2   "), 20) + bar;
  out << frame;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t kod = rows[i].kl.kod();
    const Pk k = d.AttrKS(kod);
    if (k.name().trimmed().isEmpty()) continue;
    out << bar + right(QString::number(i + 1), 4) + bar + padCut(k.name(), 45) + bar + right(QString::number(kod), 5) +
               bar + padCut(k.adress(), 45) + bar + padCut(k.telefon(), 20) + bar + padCut(k.okkod01(), 20) + bar +
               padCut(k.okkod02(), 20) + bar;
  }
  out << frame;
  return out;
}

QString WriteKlPrintList(const std::vector<TKlElem>& rows, int32_t grKod) {
  const QString path = inFolder(globals().DirTemp, QStringLiteral("klient.txt"));
  WriteLinesCp1251(path, KlPrintListLines(rows, grKod));
  return path;
}

QStringList KlTxtLines() {
  TKlientDir& d = KlientDir();
  QStringList out;
  auto quoted = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
  eachNamedClient([&](const TKlElemOpt& e) {
    const Pk k = d.AttrKS(e.Kod);
    const int32_t cell = k.CellCode();
    const QString cellName = cell >= 1 && cell <= 200 ? cl(ListEntryName(namedLists().CellNames, cell)) : QStringLiteral("(нет)");
    out << QStringList{quoted(cl(k.name())), quoted({}), quoted(cellName), quoted(cl(k.adress())), quoted({}),
                       quoted({}), quoted(QString::number(e.Kod))}
               .join(QLatin1Char(','));
  });
  return out;
}

QStringList KlTxt1SLines() {
  TKlientDir& d = KlientDir();
  QStringList out;
  KlProgress progress;
  const QString sep = QStringLiteral("@@@");
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Pk> f(fileTable().klient);
  f.open();
  const qint64 n = f.count();
  constexpr qint64 kChunk = 2048;
  for (qint64 at = kFirstClient; at < n; at += kChunk) {
    progress.set(int(at - kFirstClient), int(std::max<qint64>(1, n - kFirstClient)), 1, 1);
    for (const Pk& k : f.readMany(at, std::min(kChunk, n - at))) {
      if (k.name().trimmed().isEmpty()) continue;
      out << QString::number(k.GrKod()) + sep + cl(d.NameKS(k.GrKod())) + sep + QString::number(k.kod()) + sep +
                 cl(k.name()) + sep + cl(k.FullName()) + sep + cl(k.inn()) + sep + cl(k.kpp()) + sep + cl(k.adress());
    }
  }
  return out;
}

QStringList KlDelimLines(int32_t grKod) {
  TKlientDir& d = KlientDir();
  const std::vector<TKlElemOpt> items = bufferClients();
  KlProgress progress;
  QStringList out;
  for (size_t i = 0; i < items.size(); ++i) {
    progress.set(int(i + 1), int(items.size()), 1, 1);
    if (grKod != -1 && items[i].Gr != grKod) continue;
    const Pk k = d.AttrKS(items[i].Kod);
    QString line;
    for (const QString& v : {QString::number(items[i].Kod), QString::number(k.GrKod()), cl(d.NameKS(k.GrKod())),
                             cl(k.name()), cl(k.FullName()), cl(k.inn()), cl(k.kpp()), cl(k.telefon()), cl(k.adress()),
                             cl(k.okkod01()), cl(k.bank()), cl(k.bik()), cl(k.krs()), cl(k.rs())})
      line += v + QLatin1Char(';');
    out << line;
  }
  return out;
}

// ---- the spreadsheet ----

std::vector<std::vector<QVariant>> KlExcelRows(const std::vector<TKlElem>& rows, const std::vector<bool>& cols) {
  static const char16_t* const kDays[] = {u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб", u"Вс"};
  TKlientDir& d = KlientDir();
  std::vector<std::vector<QVariant>> out;
  auto on = [&cols](size_t c) { return c < cols.size() && cols[c]; };
  // The account numbers keep their digits as typed: text cells, at most 20
  // characters (21 with the apostrophe that once marked them as text).
  auto text = [](const QString& s) { return QVariant(s.left(20)); };
  auto value = [](const QString& s) { return CellValueOfText(s); };
  for (const TKlElem& e : rows) {
    const Pk k = d.AttrKS(e.kl.kod());
    if (k.name().trimmed().isEmpty()) continue;
    QString days;
    for (int i = 0; i < 7; ++i)
      if (k.FlagDayR(i)) days += QString::fromUtf16(kDays[i]) + QLatin1Char(' ');
    const int32_t tt = k.TTCode();
    const QVariant v[22] = {
        QVariant(k.kod()),
        value(k.name()),
        value(k.FullName()),
        value(k.adress()),
        value(k.DopName()),
        value(k.DopAdres()),
        value(k.bank()),
        text(k.rs()),
        text(k.krs()),
        text(k.bik()),
        value(k.telefon()),
        text(k.kpp()),
        text(k.inn()),
        value(k.okkod01()),
        value(k.okkod02()),
        value(k.Prim3()),
        value(k.UID()),
        QVariant(FmtKolType(1, 6, QStringLiteral("f"), k.gN()).trimmed() + QLatin1Char(',') +
                 FmtKolType(1, 6, QStringLiteral("f"), k.gE()).trimmed()),
        value(tt >= 1 && tt <= 200 ? ListEntryName(namedLists().TTNames, tt) : QString()),
        value(FmtKolType(3, 1, QStringLiteral("f"), k.PSale())),
        value(k.DogNum()),
        QVariant(days),
    };
    std::vector<QVariant> row;
    for (size_t c = 0; c < 22; ++c)
      if (on(c)) row.push_back(v[c]);
    out.push_back(std::move(row));
  }
  return out;
}

// ---- handhelds ----

MobFileAsker& KlMobFileName() {
  static MobFileAsker f;
  return f;
}

QString KlPPCWorkDir() {
  const QString w = globals().UseOnOff ? globals().DirTemp : GetPPCWorkDir();
  QDir().mkpath(w);
  return w;
}

const QStringList& KlientPPCFields() {
  static const QStringList f{QStringLiteral("Code"),     QStringLiteral("Name"),    QStringLiteral("Prim1"),
                             QStringLiteral("Prim2"),    QStringLiteral("Adres"),   QStringLiteral("DayOfKred"),
                             QStringLiteral("LongName"), QStringLiteral("DefPrice"), QStringLiteral("MaxSum"),
                             QStringLiteral("MaxSale"),  QStringLiteral("FlagB"),   QStringLiteral("PrimB"),
                             QStringLiteral("DayOfDolg")};
  return f;
}

const QStringList& TabKlientFields() {
  static const QStringList f{QStringLiteral("CodeKl"), QStringLiteral("Name"),  QStringLiteral("Adres"),
                             QStringLiteral("Prim1"),  QStringLiteral("Prim2"), QStringLiteral("Map")};
  return f;
}

namespace {
const QStringList kOrgFields{QStringLiteral("CodeOrg"), QStringLiteral("Name"), QStringLiteral("ShortName"),
                             QStringLiteral("Adres"), QStringLiteral("INN")};
const QStringList kMoneyFields{QStringLiteral("CodeM"), QStringLiteral("ShortName")};

QString fields(const QStringList& values) {
  QString s;
  for (const QString& v : values) s += v + QLatin1Char(';');
  return s;
}
}  // namespace

QString KlientPPCLine(const Pk& k, int32_t dayOfKred) {
  const QString name = cl(k.name());
  return fields({QString::number(k.kod()), name, cl(k.okkod01()), cl(k.okkod02()), adresTel(k),
                 QString::number(dayOfKred), name, QString(), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("0"), QString(), QStringLiteral("0")});
}

QString TabKlientLine(const Pk& k) {
  return fields({QString::number(k.kod()), cl(k.name()), adresTel(k), cl(k.okkod02()),
                 cl(KlientDir().NameAndTelKS(k.GrKod())), cl(k.Prim3())});
}

QString OrgPPCLine(int32_t n, const QString& name) {
  const Pk full = KlientDir().AttrOrg(n);
  return fields({QString::number(n), cl(name), cl(name), cl(full.adress()), cl(full.inn())});
}

QStringList MoneyListLines() {
  QStringList out;
  const TGrupNameList& types = namedLists().ProvNames;
  for (const TGrupName& t : types)
    if (t.Nom() > 0) out << fields({QString::number(t.Nom()), t.Name()});
  return out;
}

namespace {

bool notSentOrg(const QString& uid) { return uid.trimmed() == QLatin1String("@"); }

}  // namespace

bool ExportOrg(const std::vector<TKlElem>& rows) {
  const QString w = KlPPCWorkDir();
  QStringList orgs;
  for (const TKlElem& e : rows) {
    if (e.kl.name().trimmed().isEmpty() || notSentOrg(e.kl.UID())) continue;
    orgs << OrgPPCLine(e.kl.kod() - 100, e.kl.name());
  }
  WriteLinesCp1251(inFolder(w, QStringLiteral("org.t")), orgs);
  WriteLinesCp1251(inFolder(w, QStringLiteral("mt.t")), MoneyListLines());
  const QString target =
      KlMobFileName() ? KlMobFileName()(QStringLiteral("org.zz"), QStringLiteral("Передача списка организаций на КПК"))
                      : QString();
  if (target.isEmpty()) return false;
  const QString zz = inFolder(w, QStringLiteral("org.zz"));
  CsvToXmlDataSet2(inFolder(w, QStringLiteral("org.t")), inFolder(w, QStringLiteral("mt.t")), zz,
                   QStringLiteral("OrgList"), QStringLiteral("MoneyList"), kOrgFields, kMoneyFields, true);
  return MoveFileKeepDate(zz, target);
}

bool ExportKl(const std::vector<TKlElem>& rows, int view, int32_t grKod, bool flagAdd) {
  if (view == 4) return ExportOrg(rows);
  if (grKod < 0) return false;
  const QString w = KlPPCWorkDir();
  TKlientDir& d = KlientDir();
  QStringList lines;
  for (const TKlElem& e : rows) {
    if (e.kl.name().trimmed().isEmpty()) continue;
    lines << KlientPPCLine(d.AttrKS(e.kl.kod()), e.kl.DayOnCred());
  }
  const QString t = inFolder(w, QStringLiteral("klient.t"));
  WriteLinesCp1251(t, lines, flagAdd);
  const QString target =
      KlMobFileName() ? KlMobFileName()(QStringLiteral("klient.zz"), QStringLiteral("Передача списка клиентов на КПК"))
                      : QString();
  if (target.isEmpty()) return false;
  const QString zz = inFolder(w, QStringLiteral("klient.zz"));
  CsvToXmlDataSet(t, zz, QStringLiteral("Klient"), KlientPPCFields(), true);
  return MoveFileKeepDate(zz, target);
}

namespace {
// The list written where it goes; its path, empty when it went nowhere.
QString writePathKl(const QString& pathDirName) {
  const QString tdir = globals().DirTemp;
  TKlientDir& d = KlientDir();
  QStringList lines;
  eachNamedClient([&](const TKlElemOpt& e) { lines << TabKlientLine(d.AttrKS(e.Kod)); });
  const QString t = inFolder(tdir, QStringLiteral("listKl.t"));
  WriteLinesCp1251(t, lines);
  const bool asked = pathDirName.isEmpty();
  QString target;
  if (!asked) {
    QDir().mkpath(pathDirName);
    target = inFolder(pathDirName, QStringLiteral("listKl.zz"));
  } else if (KlMobFileName()) {
    target = KlMobFileName()(QStringLiteral("listKl.zz"), QStringLiteral("Передача списка клиентов для экспедитора на КПК"));
  }
  if (target.isEmpty()) return {};
  const QString zz = inFolder(tdir, QStringLiteral("listKl.zz"));
  CsvToXmlDataSet(t, zz, QStringLiteral("TabKlient"), TabKlientFields(), asked);
  if (!MoveFileKeepDate(zz, target)) return {};
  return target;
}

QString pathKlZip(const QString& target) {
  const QFileInfo fi(target);
  return inFolder(fi.absolutePath(), fi.completeBaseName() + QStringLiteral(".zip"));
}
}  // namespace

bool ExportPathKl(const QString& pathDirName, qint64* arcPid) {
  if (arcPid) *arcPid = -1;
  const QString target = writePathKl(pathDirName);
  if (target.isEmpty()) return false;
  // The archive lies beside the list. The paths go to the archiver as
  // arguments of their own and absolute, so no name can change the command
  // or be taken for a switch.
  const qint64 pid = proc::StartArchiver(
      {QStringLiteral("a"), QStringLiteral("-tzip"), pathKlZip(target), QFileInfo(target).absoluteFilePath()});
  if (arcPid) *arcPid = pid;
  return true;
}

bool ExportPathKlPacked(const QString& pathDirName, QString* error) {
  const QString target = writePathKl(pathDirName);
  if (target.isEmpty()) {
    if (error) *error = QStringLiteral("Список клиентов не записан");
    return false;
  }
  const QString zip = pathKlZip(target);
  return proc::RunArchiver({QStringLiteral("a"), QStringLiteral("-tzip"), zip, QFileInfo(target).absoluteFilePath()},
                           zip, error);
}

namespace {

// One taken client of the representative's package.
struct PpcClient {
  Pk card;
  int32_t dayOfKred = 0;
};

bool takenForPPC(const QString& name, int32_t kod, int32_t m1, int32_t m2, int32_t m3, int32_t GrK,
                 const std::array<int32_t, 24>& DopGrK, int32_t SelMg) {
  if (name.trimmed().isEmpty()) return false;
  if (SelMg != -1 && SelMg != m1 && SelMg != m2 && SelMg != m3) return false;
  TKlientDir& d = KlientDir();
  if (d.TestInGrupB(kod, GrK)) return true;
  for (int32_t g : DopGrK)
    if (g != 0 && d.TestInGrupB(kod, g)) return true;
  return false;
}

void writePackage(std::vector<PpcClient> taken, const QStringList& orgLines, const QString& DirName, int32_t Sh) {
  const QString tdir = globals().DirTemp;
  const QString fdat = inFolder(DirName, QStringLiteral("FDAT"));
  QDir().mkpath(fdat);
  // Sorted as a sorted string list sorts its keys: by cleaned name, then code.
  TextKeyMap<size_t> order(KeyCase::Insensitive, KeyDuplicates::Accept);
  for (size_t i = 0; i < taken.size(); ++i)
    order.add(cl(taken[i].card.name()) + QLatin1Char(' ') + QString::number(taken[i].card.kod()), i);
  QStringList lines;
  for (const auto& [key, i] : order) lines << KlientPPCLine(taken[i].card, taken[i].dayOfKred);
  if (Sh != globals().DefShSkl) {
    const QString name = QLatin1Char('(') + cl(KlientDir().NameKS(Sh)) + QLatin1Char(')');
    lines << fields({QString::number(Sh), name, QString(), QString(), QString(), QStringLiteral("0"), name, QString(),
                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("0")});
  }
  const QString kt = inFolder(tdir, QStringLiteral("klient.txt"));
  WriteLinesCp1251(kt, lines);
  const QString kzz = inFolder(tdir, QStringLiteral("klient.zz"));
  CsvToXmlDataSet(kt, kzz, QStringLiteral("Klient"), KlientPPCFields(), false);
  MoveFileKeepDate(kzz, inFolder(fdat, QStringLiteral("klient.zz")));

  const QString ot = inFolder(tdir, QStringLiteral("org.txt"));
  const QString mt = inFolder(tdir, QStringLiteral("mt.txt"));
  WriteLinesCp1251(ot, orgLines);
  WriteLinesCp1251(mt, MoneyListLines());
  const QString org = inFolder(tdir, QStringLiteral("org.zz"));
  CsvToXmlDataSet2(ot, mt, org, QStringLiteral("OrgList"), QStringLiteral("MoneyList"), kOrgFields, kMoneyFields,
                   false);
  MoveFileKeepDate(org, inFolder(fdat, QStringLiteral("org.zz")));
  const QString org1 = inFolder(tdir, QStringLiteral("org1.zz"));
  CsvToXmlDataSet(ot, org1, QStringLiteral("OrgList"), kOrgFields, false);
  MoveFileKeepDate(org1, inFolder(fdat, QStringLiteral("org1.zz")));
  const QString org2 = inFolder(tdir, QStringLiteral("org2.zz"));
  CsvToXmlDataSet(mt, org2, QStringLiteral("MoneyList"), kMoneyFields, false);
  MoveFileKeepDate(org2, inFolder(fdat, QStringLiteral("org2.zz")));
}

QStringList orgLinesOfBuffer(bool sql) {
  TKlientDir& d = KlientDir();
  d.StGBufOrgSetData();
  QStringList out;
  for (int i = 0; i < d.StGBufOrg.Count(); ++i) {
    const TKlElemOpt* e = d.StGBufOrg.As<TKlElemOpt>(i);
    if (e->Name.trimmed().isEmpty() || notSentOrg(e->UID)) continue;
    if (sql && (e->FlagDoc & PkDocNotUsed)) continue;
    out << OrgPPCLine(e->Kod - 100, e->Name);
  }
  return out;
}

}  // namespace

void ExportInPPC(int32_t GrK, const std::array<int32_t, 24>& DopGrK, const QString& DirName, int32_t Sh,
                 int32_t SelMg) {
  TKlientDir& d = KlientDir();
  std::vector<PpcClient> taken;
  for (const TKlElemOpt& e : bufferClients())
    if (takenForPPC(e.Name, e.Kod, e.MCode, e.MCode2, e.MCode3, GrK, DopGrK, SelMg))
      taken.push_back({d.AttrKS(e.Kod), e.DayOnCred});
  writePackage(std::move(taken), orgLinesOfBuffer(false), DirName, Sh);
}

void ExportInPPC_SQL(int32_t GrK, const std::array<int32_t, 24>& DopGrK, const QString& DirName, int32_t Sh,
                     int32_t SelMg) {
  std::map<QString, TKlElem> all;
  DataModClients().SelectListKlient(2, all);
  std::vector<PpcClient> taken;
  for (const auto& [key, e] : all) {
    const Pk& k = e.kl;
    if (takenForPPC(k.name(), k.kod(), k.MCode(), k.MCode2(), k.MCode3(), GrK, DopGrK, SelMg))
      taken.push_back({k, k.DayOnCred()});
  }
  writePackage(std::move(taken), orgLinesOfBuffer(true), DirName, Sh);
}

}  // namespace lmw
