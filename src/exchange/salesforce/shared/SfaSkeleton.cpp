#include "exchange/salesforce/shared/SfaSkeleton.h"

#include <charconv>
#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "model/clients/KlElem.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw::sfa {

const std::vector<SfaMemberRow>& SfaMembers() {
  static const std::vector<SfaMemberRow> rows = {
      {Member::Cdc, "TFormCDC", "Обмен данными с системой \"ОПТИМУМ\"", "mobCDC.ini", "CDC", "CDC_zakaz", "CDC_money",
       "FDocCDC.dat", "*.txt", "*.res", true, false, 3, 29, 1},
      {Member::SalesWorks, "TFormSalesWorks", "Обмен данными с системой \"SalesWorks\"", "mobSWE.ini", "SWE",
       "SW_zakaz", "SW_money", "FDocSW.dat", "*.dbf", "*.dbf", true, false, 1, 13, 0},
      {Member::AgentPlus, "TFormAgentPlus", "Обмен данными с системой \"Агент+\"", "mobAgent.ini", "AGENTPLUS",
       "AP_zakaz", "", "", "*.xml", "orders*.xml", false, true, 1, 44, 1},
      {Member::Kub, "TFormKUB", "Обмен данными с системой \"КУБ\"", "mobKUB.ini", "TESSOR", "kub_tessor", "kub_money",
       "", "", "", true, false, 1, 29, 1},
  };
  return rows;
}

const SfaMemberRow& SfaMemberOf(Member m) {
  for (const SfaMemberRow& r : SfaMembers())
    if (r.member == m) return r;
  return SfaMembers().front();
}

QString GroupSetText(const GroupSet& s) {
  QString out;
  for (size_t g = 0; g < s.size(); ++g)
    if (s.test(g)) out += QString::number(g) + QLatin1Char(';');
  return out;
}

GroupSet GroupSetOf(const QString& text) {
  GroupSet s;
  for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int g = part.trimmed().toInt(&ok);
    if (ok && g >= 0 && g < int(s.size())) s.set(size_t(g));
  }
  return s;
}

QString ProfilePath(Member m) { return globals().DirCommon + QLatin1Char('/') + QLatin1String(SfaMemberOf(m).iniName); }

namespace {

const QString kSec = QStringLiteral("1");

QString suffix(int b) { return b == 0 ? QString() : QString::number(b + 1); }
QString orgSuffix(int b) { return b == 0 ? QString() : QLatin1Char('_') + QString::number(b + 1); }

sys::SecretBox box() { return sys::SecretBox::forInstallation(globals().DirCommon); }

}  // namespace

SfaProfile SfaProfile::Load(const ini::IniFile& ini, Member m) {
  const Globals& g = globals();
  SfaProfile p;
  const int branches = SfaMemberOf(m).branches;
  for (int b = 0; b < branches; ++b) {
    SfaBranch& br = p.Branch[size_t(b)];
    br.Sh = ini.readInteger(kSec, QStringLiteral("Sh") + suffix(b), g.DefShSkl);
    br.ShMoney = ini.readInteger(kSec, QStringLiteral("ShMoney") + suffix(b), g.DefShMoney);
    br.Org01 = ini.readInteger(kSec, QStringLiteral("Org01") + orgSuffix(b), g.DefOrgCode);
    br.Org02 = ini.readInteger(kSec, QStringLiteral("Org02") + orgSuffix(b), g.DefOrgCode);
    if (m == Member::Cdc) br.Name = ini.readString(kSec, QStringLiteral("Name") + suffix(b), QString());
  }
  p.MobDir = ini.readString(kSec, QStringLiteral("MobDir"), QString());
  p.Server = ini.readString(kSec, QStringLiteral("Server"), QString());
  p.SDir = ini.readString(kSec, QStringLiteral("SDir"), QString());
  p.User = ini.readString(kSec, QStringLiteral("User"), QString());
  const QString stored = ini.readString(kSec, QStringLiteral("Pass"), QString());
  try {
    p.Pass = box().open(stored);
  } catch (const sys::SecretError&) {
    p.Pass.clear();  // another installation's key: the operator types it again
    p.PassUnreadable = true;
  }
  p.SetGr = ini.readString(kSec, QStringLiteral("SetGr"), QString());
  p.SetTO = ini.readString(kSec, QStringLiteral("SetTO"), QString());
  p.SetGrK = ini.readString(kSec, QStringLiteral("SetGrK"), QString());
  if (m == Member::Cdc) p.NotName5 = ini.readBool(kSec, QStringLiteral("CBoxNotName5"), true);
  if (m == Member::AgentPlus) {
    p.DefMerchID = ini.readString(kSec, QStringLiteral("DefMerchID"), QStringLiteral("2800010"));
    for (int i = 0; i < 5; ++i) {
      p.DopPrice[size_t(i)] =
          ini.readString(kSec, QStringLiteral("DopPrice") + QString::number(i + 1), QStringLiteral("(нет)"));
      p.NameDopPrice[size_t(i)] =
          ini.readString(kSec, QStringLiteral("NameDopPrice") + QString::number(i + 1), QString());
    }
  }
  return p;
}

bool SfaProfile::Save(ini::IniFile& ini, Member m) const {
  QList<ini::IniFile::Entry> e;
  auto put = [&](const QString& key, const QString& value) { e.append({kSec, key, value}); };
  const int branches = SfaMemberOf(m).branches;
  for (int b = 0; b < branches; ++b) {
    const SfaBranch& br = Branch[size_t(b)];
    put(QStringLiteral("Sh") + suffix(b), QString::number(br.Sh));
    put(QStringLiteral("ShMoney") + suffix(b), QString::number(br.ShMoney));
    put(QStringLiteral("Org01") + orgSuffix(b), QString::number(br.Org01));
    put(QStringLiteral("Org02") + orgSuffix(b), QString::number(br.Org02));
    if (m == Member::Cdc) put(QStringLiteral("Name") + suffix(b), br.Name);
  }
  if (m == Member::AgentPlus) {
    put(QStringLiteral("DefMerchID"), DefMerchID.trimmed());
    for (int i = 0; i < 5; ++i) put(QStringLiteral("DopPrice") + QString::number(i + 1), DopPrice[size_t(i)]);
    for (int i = 0; i < 5; ++i) put(QStringLiteral("NameDopPrice") + QString::number(i + 1), NameDopPrice[size_t(i)]);
  }
  put(QStringLiteral("MobDir"), MobDir);
  put(QStringLiteral("Server"), Server);
  put(QStringLiteral("SDir"), SDir);
  put(QStringLiteral("User"), User);
  put(QStringLiteral("Pass"), box().seal(Pass.trimmed()));
  put(QStringLiteral("SetGr"), SetGr);
  put(QStringLiteral("SetTO"), SetTO);
  put(QStringLiteral("SetGrK"), SetGrK);
  if (m == Member::Cdc) put(QStringLiteral("CBoxNotName5"), NotName5 ? QStringLiteral("1") : QStringLiteral("0"));
  return ini.writeStrings(e);
}

std::vector<std::pair<int, QString>> ClusterItems(bool everyCluster) {
  std::vector<std::pair<int, QString>> out;
  const TGrupNameList& names = namedLists().ClusterNames;
  for (int c = 1; c <= 200; ++c) {
    const TGrupName& r = names[size_t(c - 1)];
    if (r.Nom() <= 0 || r.Name().trimmed().isEmpty()) continue;
    if (!everyCluster && ClusterGrupCount(c) < 2) continue;
    out.emplace_back(c, r.Name().trimmed());
  }
  return out;
}

int ClusterOfGroup(int g) { return g >= 1 && g <= 200 ? namedLists().ClusterOfGrup[size_t(g - 1)] : 0; }

std::vector<std::pair<int, QString>> GoodsGroupItems() {
  std::vector<std::pair<int, QString>> out;
  const TGrupNameList& groups = namedLists().GrupNames;
  for (int i = 0; i < 200; ++i)
    if (groups[size_t(i)].Nom() > 0) out.emplace_back(int(groups[size_t(i)].Kod()), groups[size_t(i)].Name());
  return out;
}

std::vector<std::pair<int, QString>> ClientGroupItems() {
  std::vector<std::pair<int, QString>> out;
  TKlientDir& d = KlientDir();
  for (int i = 0; i < d.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = d.StGBufGr.As<TKlElemOpt>(i);
    if (!g || g->Kod == -1 || g->Name.trimmed().isEmpty()) continue;
    out.emplace_back(g->Kod, QString::number(g->Kod) + QLatin1Char(' ') + g->Name.trimmed() + QStringLiteral(" (") +
                                 g->Prim02.trimmed() + QLatin1Char(')'));
  }
  return out;
}

std::vector<std::pair<int, QString>> AccountItems() {
  std::vector<std::pair<int, QString>> out;
  TKlientDir& d = KlientDir();
  for (int i = 0; i < d.StGBufSh.Count(); ++i) {
    const TKlElemOpt* s = d.StGBufSh.As<TKlElemOpt>(i);
    if (!s || s->Name.trimmed().isEmpty()) continue;
    out.emplace_back(s->Kod, QString::number(s->Kod) + QLatin1Char(' ') + s->Name.trimmed());
  }
  return out;
}

std::vector<std::pair<int, QString>> OrgItems() {
  std::vector<std::pair<int, QString>> out;
  for (const auto& [text, code] : KlientDir().LoadOrgStrings())
    if (!text.trimmed().isEmpty()) out.emplace_back(code, text);
  return out;
}

QString FieldText(const QString& v) {
  QString s = v;
  for (QChar& c : s)
    if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return s;
}

bool IsPlainNamePart(const QString& s) {
  if (s.isEmpty() || s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('\\')) || s.contains(QStringLiteral("..")))
    return false;
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

QString PackageName(const QString& cardName) { return CleanStrExport(TrimStrMode(cardName, 5)); }

QString Num(double x, int d) { return FmtNumPoint(1, d, x).trimmed(); }

int NumPointBytes(char* out, int d, double x) {
  // Stock counts, rates and the sums of whole prices: what the exact
  // formatter writes for them, without its rounding.
  if (d >= 0 && d <= 8 && std::fabs(x) < 1e9 && x == std::trunc(x)) {
    char* e = std::to_chars(out, out + 16, static_cast<int64_t>(x)).ptr;
    if (d > 0) {
      *e++ = '.';
      for (int i = 0; i < d; ++i) *e++ = '0';
    }
    return int(e - out);
  }
  return NumPointInto(out, d, x);
}

QString CodeText(double model) { return QString::number(static_cast<qint64>(std::trunc(model))); }

QString ProgDate(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat, t, fs);
}

QString ProgDateTime(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, t, fs);
}

}  // namespace lmw::sfa
