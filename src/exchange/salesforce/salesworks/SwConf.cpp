// The SalesWorks settings beside the skeleton's profile, the merchandiser
// files and the lookups a run makes of them.
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/FileCopy.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

namespace {
// Settings and lookups behind a SalesWorks run. Load and Save carry the window's own settings
// through one ini section, while the two merchandiser texts are read and written whole in the
// COMMON folder. The lookups then answer from what the run's state already holds: a client's
// representative, a slot's price file, a day's stock. The last two functions pick apart invoice
// references and table dates, giving an empty or invalid value for text of another shape.
const QString kSwSec = QStringLiteral("1");
// Slots count from 0 in the arrays but from 1 in the keys: slot 0 is "DopPrice1", slot 16 is
// "DopPrice17".
QString swSlotKey(const char* key, int i) { return QLatin1String(key) + QString::number(i + 1); }
}  // namespace

SwProfile SwProfile::Load(const ini::IniFile& ini) {
  SwProfile p;
  p.DefMerchID = ini.readString(kSwSec, QStringLiteral("DefMerchID"), p.DefMerchID);
  p.WarehCode = ini.readString(kSwSec, QStringLiteral("WarehCode"), p.WarehCode);
  p.MainPriceID = ini.readString(kSwSec, QStringLiteral("MainPriceID"), p.MainPriceID);
  p.MainPriceFlag = ini.readBool(kSwSec, QStringLiteral("MainPriceFlag"), true);
  p.ControlCen = ini.readBool(kSwSec, QStringLiteral("ControlCen"), false);
  p.EdControlCen = ini.readString(kSwSec, QStringLiteral("EdControlCen"), QString());
  for (int i = 0; i < kSwPriceSlots; ++i) {
    p.DopPrice[size_t(i)] = ini.readString(kSwSec, swSlotKey("DopPrice", i), QStringLiteral("(нет)"));
    p.NameDopPrice[size_t(i)] = ini.readString(kSwSec, swSlotKey("NameDopPrice", i), QString());
  }
  p.Import = ini.readString(kSwSec, QStringLiteral("Import"), p.Import);
  p.Export = ini.readString(kSwSec, QStringLiteral("Export"), p.Export);
  return p;
}

// Gathers every entry first and hands them over in one writeStrings call, whose result is
// returned.
bool SwProfile::Save(ini::IniFile& ini) const {
  QList<ini::IniFile::Entry> e;
  auto put = [&](const QString& key, const QString& value) { e.append({kSwSec, key, value}); };
  auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  put(QStringLiteral("DefMerchID"), DefMerchID.trimmed());
  put(QStringLiteral("WarehCode"), WarehCode.trimmed());
  put(QStringLiteral("MainPriceID"), MainPriceID);
  put(QStringLiteral("MainPriceFlag"), flag(MainPriceFlag));
  put(QStringLiteral("ControlCen"), flag(ControlCen));
  put(QStringLiteral("EdControlCen"), EdControlCen.trimmed());
  for (int i = 0; i < kSwPriceSlots; ++i) put(swSlotKey("DopPrice", i), DopPrice[size_t(i)]);
  for (int i = 0; i < kSwPriceSlots; ++i) put(swSlotKey("NameDopPrice", i), NameDopPrice[size_t(i)]);
  put(QStringLiteral("Import"), Import);
  put(QStringLiteral("Export"), Export);
  return ini.writeStrings(e);
}

// Keyed by client, not by merchandiser: "7;150" is stored as 150 -> 7. A client listed twice keeps
// its first line, as emplace leaves a present key alone.
std::map<QString, QString> SwMerchList2(const QString& text) {
  std::map<QString, QString> out;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    const QStringList p = (line + QLatin1Char(';')).split(QLatin1Char(';'));
    out.emplace(p.value(1).trimmed(), p.value(0).trimmed());
  }
  return out;
}

// A merchandiser file that is not there reads as empty: the window opens
// whole and saving the profile creates it.
QString LoadSwConf(const QString& name) {
  QFile f(globals().DirCommon + QLatin1Char('/') + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return cp::fromCp1251(f.readAll());
}

void SaveSwConf(const QString& name, const QString& text) {
  QString t = text;
  // Pairs are reduced to "\n" first, so that line ends already "\r\n" don't come out as "\r\r\n".
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  FlatStoreLockerIfFree lock(FlatLockWrite);
  WriteFileReplacing(globals().DirCommon + QLatin1Char('/') + name, cp::toCp1251(t));
}

QString SwState::MerchandiserOfClient(int32_t kod, int32_t group) const {
  QString out = DefMerchID.trimmed();
  if (out.isEmpty()) out = QStringLiteral("0");
  if (auto it = ListMerch2.find(QString::number(kod)); it != ListMerch2.end()) return it->second;
  // The map walks in the order of the codes' texts, so with "9" and "10" both on the group, "10"
  // is returned.
  for (const auto& [code, m] : ListMerch)
    if (m.GrCode == group) return code;
  return out;
}

QString SwState::PriceSlotFile(int slot) const {
  // The range is checked before the arrays are indexed.
  if (slot < 0 || slot >= kSwPriceSlots || NameDopPrice[size_t(slot)].trimmed().isEmpty()) return {};
  const QString path = globals().DirBase + QStringLiteral("/PRICE/") + DopPrice[size_t(slot)] + QStringLiteral(".prc");
  return QFileInfo(path).isFile() ? path : QString();
}

double SwArhMove::GetKol(int Ind) const {
  double k = Ost;
  // M[14] is never added, so any Ind above 13 gives day 13's stock. With Ost 10 and M starting -3,
  // 5: GetKol(-1) is 10, GetKol(0) is 7, GetKol(1) is 12.
  for (int i = 0; i <= std::min(Ind, 13); ++i) k += M[size_t(i)];
  return k;
}

QString SwInvoiceNumber(const QString& invoiceNo) { return invoiceNo.split(QLatin1Char('-')).value(2); }

// Two-digit years as the program's short date reads them: within fifty
// years of today.
QDate SwTableDate(const QString& text) {
  const QStringList p = text.trimmed().split(QLatin1Char('.'));
  // A four-digit year is refused here, not shortened.
  if (p.size() != 3 || p[2].size() != 2) return {};
  bool okD = false, okM = false, okY = false;
  const int d = p[0].toInt(&okD), m = p[1].toInt(&okM), yy = p[2].toInt(&okY);
  if (!okD || !okM || !okY) return {};
  const int now = sys::clock().today().year();
  // Starts in today's century, then moves into the window from 49 years back to 50 ahead. In 2024,
  // "74" stays 2074, while "75" becomes 2075 and then 1975.
  int y = (now / 100) * 100 + yy;
  if (y > now + 50) y -= 100;
  if (y <= now - 50) y += 100;
  // A day the month lacks, such as 31.02, still gives an invalid QDate.
  return QDate(y, m, d);
}

}  // namespace lmw::sfa
