#include "exchange/handhelds/channels/AutoOst.h"

#include "exchange/handhelds/channels/ChannelFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/StrUtils.h"
#include "common/CodeSets.h"
#include "common/FileCopy.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "goods/price/PriceSetFiles.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/proc/Archiver.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "store/RecordsGoods.h"
#include "store/RecordsPrices.h"

namespace lmw::reps {

namespace autoost {

// The archiver gets at most this long per archive before the run says it
// failed.
constexpr int kZipWaitMs = 5 * 60 * 1000;

QString numText(double x, int digits) { return FmtNumPoint(1, digits, x); }
QString wholeText(double x) { return FmtNumPoint(1, 0, x); }

QString groupText(int s) {
  if (s < 1 || s > 200) return {};
  return TrimStrMode(namedLists().GrupNames[size_t(s - 1)].Name(), 5);
}

struct DataSetRow {
  QString name, ostKol, cen, code, mip, grup, procNds, gravity, country, decl;
};

// The handheld's goods data set: "Baza" rows, then "Info" carrying the
// account; empty elements written open and closed.
QByteArray dataSet(const std::vector<DataSetRow>& rows, int32_t sh) {
  pugi::xml_document doc;
  pugi::xml_node root = NewDataDoc(doc, "NewDataSet");
  for (const DataSetRow& r : rows) {
    pugi::xml_node n = root.append_child("Baza");
    AddText(n, "Name", r.name);
    AddText(n, "OstKol", r.ostKol);
    AddText(n, "Cen", r.cen);
    AddText(n, "Kol", QStringLiteral("0"));
    AddText(n, "Code", r.code);
    AddText(n, "Sale", QStringLiteral("0"));
    AddText(n, "Mip", r.mip);
    AddText(n, "OnSet", QStringLiteral("_"));
    AddText(n, "Grup", r.grup);
    AddText(n, "LongName", r.name);
    AddText(n, "OnSetCountt", QStringLiteral("0"));
    AddText(n, "ProcNDS", r.procNds);
    AddText(n, "LastKol", QStringLiteral("0"));
    AddText(n, "Factory", QString());
    AddText(n, "Gravity", r.gravity);
    AddText(n, "ZCen", QString());
    AddText(n, "NewCen", QString());
    AddText(n, "Country", r.country);
    AddText(n, "Decl", r.decl);
  }
  pugi::xml_node info = root.append_child("Info");
  AddText(info, "DateD", QString());
  AddText(info, "Prim", QString());
  for (int i = 1; i <= 10; ++i)
    AddText(info, QStringLiteral("DopInfo%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(),
        i == 10 ? QString::number(sh) : QString());
  for (const char* e : {"ZNom", "InSum", "StartTime", "GPSInfo"}) AddText(info, e, QString());
  return DataDocBytes(doc);
}

bool hasOwnFiles(const QString& dir) { return !QDir(dir).entryList(QDir::Files).isEmpty(); }

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

}  // namespace autoost

using autoost::dataSet;
using autoost::DataSetRow;
using autoost::groupText;
using autoost::hasOwnFiles;
using autoost::kZipWaitMs;
using autoost::numText;
using autoost::stamp;
using autoost::wholeText;


QString OstKey(double code, double price) { return wholeText(code) + QLatin1Char('=') + FmtNumPoint(1, 2, price); }

TAutoOst::TAutoOst()
    : ReplaceViro(std::make_unique<ini::IniFile>(
          fs::resolveNoCase(fs::joinPath(globals().DirCommon, QStringLiteral("replace_viro.ini"))))) {}

TAutoOst::~TAutoOst() = default;

QString TAutoOst::Substitute(double code) const {
  return ReplaceViro->readString(QStringLiteral("Viro"), wholeText(code), QString()).trimmed();
}

OstList TAutoOst::BuildOstList(int32_t sh, const Set200& groups) const {
  OstList l;
  const bool allGroups = groups == Set200{};
  handheldStorage().ForEachStockCard(sh, [&](const Baz& card, double kol) {
    Baz b = card;
    b.setKl(kol);
    if (kol <= 0) return;
    if (!allGroups && (b.s() > 200 || !inSet(groups, b.s()))) return;
    b.setName(CleanStrExport(b.name()).left(120));
    const QString key = OstKey(b.model(), b.p_c());
    auto it = l.find(key);
    if (it != l.end())
      it->second.b.setKl(it->second.b.kl() + kol);
    else
      l.emplace(key, TBzElem::Create05(b, false, 0));
  });
  // A substitute counts only when it is itself in stock: the codes in stock
  // as the substitutes name them, made once.
  QSet<QString> inStock;
  for (const auto& [k2, other] : l)
    if (other.b.kl() > 0) inStock.insert(wholeText(other.b.model()));
  // The substitutes read once, as Substitute finds them: the first line of
  // a key, letter case aside.
  QHash<QString, QString> subs;
  for (const QString& line : ReplaceViro->readSectionValues(QStringLiteral("Viro"))) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString k = line.left(eq).toLower();
    if (!subs.contains(k)) subs.insert(k, line.mid(eq + 1).trimmed());
  }
  for (auto& [key, e] : l) {
    e.DopGr1.clear();
    e.DopGr2.clear();
    const QString v = subs.value(wholeText(e.b.model()).toLower());
    if (v.isEmpty() || !inStock.contains(v)) continue;
    e.DopGr1 = QStringLiteral("Пиво {3}");
    e.DopGr2 = v;
  }
  return l;
}

void TAutoOst::RunPrice(const QString& SelDir1, const QString& SelDir2, const OstList& OstL, int32_t SelSh) const {
  std::vector<DataSetRow> rows;
  rows.reserve(OstL.size());
  for (const auto& [key, e] : OstL) {
    const Baz& b = e.b;
    const QString name = TrimStrMode(b.name(), 5);
    rows.push_back({name, numText(b.kl(), 3), numText(b.p_c(), 3), wholeText(b.model()), numText(b.mip(), 3),
                    groupText(b.s()), wholeText(b.pnds()), numText(b.mip2(), 3), e.DopGr1, e.DopGr2});
  }
  const QByteArray bytes = dataSet(rows, SelSh);
  WriteWholeFile(fs::joinPath(SelDir1, QStringLiteral("price.zz")), bytes);
  WriteWholeFile(fs::joinPath(SelDir2, QStringLiteral("prc.zz")), bytes);
}

void TAutoOst::RunDopPrice(const QString& SelDir, int32_t SelSh, const OstList& OstL, const QString& PriceName,
                           const QString& PriceFileName) const {
  const QString file = fs::resolveNoCase(PriceFileName);
  if (!QFileInfo::exists(file) || PriceName.trimmed().isEmpty()) return;
  // Read under the store's write lock, released whatever happens.
  std::vector<TPriceRec> rows = goods::LoadPriceSetFile(file);
  for (TPriceRec& r : rows) {
    double kol = 0;
    const QString code = wholeText(r.Rec.NN());
    for (const auto& [key, e] : OstL)
      if (wholeText(e.b.model()) == code) kol += e.b.kl();
    r.Rec.setKol(kol);
    r.Rec.setName(CleanStrExport(r.Rec.Name()).left(80));
    r.DopGr1.clear();
    r.DopGr2.clear();
  }
  for (TPriceRec& r : rows) {
    const QString v = Substitute(r.Rec.NN());
    if (v.isEmpty()) continue;
    for (const TPriceRec& other : rows)
      if (wholeText(other.Rec.NN()) == v && other.Rec.Kol() > 0) {
        r.DopGr1 = QStringLiteral("Пиво {3}");
        r.DopGr2 = v;
        break;
      }
  }
  std::vector<DataSetRow> out;
  out.reserve(rows.size());
  for (const TPriceRec& r : rows) {
    const QString name = TrimStrMode(r.Rec.Name(), 5);
    out.push_back({name, numText(r.Rec.Kol(), 3), numText(r.Rec.Cen1(), 3), wholeText(r.Rec.NN()),
                   numText(r.Rec.Mip(), 3), groupText(r.Rec.Gr()), QStringLiteral("0"), QStringLiteral("0"),
                   r.DopGr1, r.DopGr2});
  }
  WriteWholeFile(fs::joinPath(SelDir, PriceName + QStringLiteral(".zz")), dataSet(out, SelSh));
}

bool TAutoOst::RunAll() {
  const QDateTime start = sys::clock().now();
  log(QStringLiteral("Процесс запушен ") + stamp(start));
  bool ok = true;
  for (int i = 1; i <= 200; ++i) {
    const HandheldProfile p = LoadHandheldProfile(i);
    const QString text = p.FTPDir.trimmed();
    if (!p.AutoOst || RepresentativeName(i).isEmpty() || text.isEmpty()) continue;
    const QString F = QFileInfo(fs::resolveNoCase(text)).absoluteFilePath();
    if (!QFileInfo(F).isDir()) continue;
    const QString d1 = fs::joinPath(F, QStringLiteral("NewOst1")), d2 = fs::joinPath(F, QStringLiteral("NewOst2"));
    QDir().mkpath(d1);
    QDir().mkpath(d2);
    ClearFolder(d1);
    ClearFolder(d2);
    log(text + QStringLiteral(" учетный счет ") + QString::number(p.Sh));
    OstList l = BuildOstList(p.Sh, p.SetGr);
    const double nac = StrToFloatDefDot(p.PriceNac, 0);
    if (nac > 0)
      for (auto& [key, e] : l) e.b.setP_c(RoundDig(2, e.b.p_c() * (nac / 100 + 1)));
    RunPrice(d1, d2, l, p.Sh);
    for (size_t d = 0; d < 15; ++d)
      if (p.DopPrice[d] != QLatin1String("(нет)") && !p.NameDopPrice[d].isEmpty())
        RunDopPrice(d2, p.Sh, l, p.NameDopPrice[d],
                    fs::joinPath(globals().DirBase, QStringLiteral("Price/") + p.DopPrice[d] + QStringLiteral(".prc")));
    // A waiting archive is the transport's: it is left as it is.
    const QString paket = fs::joinPath(F, QStringLiteral("paket.zip"));
    const QString price = fs::joinPath(d1, QStringLiteral("price.zz"));
    QString error;
    if (!QFileInfo::exists(paket) && QFileInfo::exists(price) &&
        !proc::RunArchiver({QStringLiteral("a"), QStringLiteral("-tzip"), paket, price}, paket, &error, {}, kZipWaitMs)) {
      log(error);
      ok = false;
    }
    const QString dop = fs::joinPath(F, QStringLiteral("doppaket.zip"));
    if (hasOwnFiles(d2) && !QFileInfo::exists(dop) &&
        !proc::RunArchiver(proc::ZipFolderArgs(dop, d2), dop, &error, {}, kZipWaitMs)) {
      log(error);
      ok = false;
    }
  }
  const QDateTime end = sys::clock().now();
  log(QStringLiteral("Процесс завершен ") + stamp(end) + QStringLiteral(" (") + QString::number(start.secsTo(end)) +
      QStringLiteral(" сек.)"));
  return ok;
}

}  // namespace lmw::reps
