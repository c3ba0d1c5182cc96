/*
 * Exchanges files with a forwarder's handheld through the folders named in a car's profile.
 * LoadInPPC writes the clients and then the invoices to the outgoing folder, and InputFromPPC
 * passes the incoming one to the money journal and then to the dispatch hooks. Profiles are read
 * and written under the flat store's lock, and the hooks live in one object shared by the whole
 * program.
 */
#include "exchange/handhelds/channels/ProfCar.h"

#include <QDir>
#include <QFileInfo>

#include "base/Globals.h"
#include "clients/KlExport.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyJournal.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "reports/registers/ListNk.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace profcar {
QString section(int car) { return QStringLiteral("Car") + QString::number(car); }
QString folder(const QString& text) { return fs::resolveNoCase(text.trimmed()); }
}  // namespace profcar

CarProfile LoadCarProfile(int car) {
  CarProfile p;
  p.Car = car;
  FlatStoreLocker lock(FlatLockRead);
  const ini::IniFile f(MobIniPath());
  const QString s = profcar::section(car);
  p.MobDir = f.readString(s, QStringLiteral("MobDir"), QString());
  p.Input = f.readString(s, QStringLiteral("Input"), QString());
  p.ShMoney = f.readInteger(s, QStringLiteral("ShMoney"), globals().DefShMoney);
  return p;
}

bool SaveCarProfile(const CarProfile& p) {
  FlatStoreLocker lock(FlatLockWrite);
  ini::IniFile f(MobIniPath());
  const QString s = profcar::section(p.Car);
  // The first write that fails ends the chain, and the keys after it are not written.
  return f.writeString(s, QStringLiteral("MobDir"), p.MobDir) && f.writeString(s, QStringLiteral("Input"), p.Input) &&
         f.writeInteger(s, QStringLiteral("ShMoney"), p.ShMoney);
}

std::vector<std::pair<QString, int>> CarItems() {
  std::vector<std::pair<QString, int>> out;
  const TGrupNameList& l = namedLists().CarNames;
  // The code is the position plus one, and unused entries still take up a number: with the second
  // of three unused, the codes are 1 and 3.
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].inUse()) out.emplace_back(l[i].Name().trimmed(), int(i) + 1);
  return out;
}

ForwarderDispatch& forwarderDispatch() {
  static ForwarderDispatch d;
  return d;
}

bool TProfCar::LoadInPPC(const CarProfile& p, bool datDir, QString* error) {
  if (error) error->clear();
  const QString dir = profcar::folder(p.MobDir);
  // The blank text is tested on its own, so that an unset folder is refused whatever it resolves
  // to. The error stays empty here, which tells a missing folder from a failed archive.
  if (p.MobDir.trimmed().isEmpty() || !QFileInfo(dir).isDir()) return false;
  IndCar = p.Car;
  DestDir = dir;
  if (datDir) {
    DestDir = fs::joinPath(dir, sys::clock().today().toString(QStringLiteral("yyyy-MM-dd")));
    QDir().mkpath(DestDir);
  }
  DestDir = DestDir.left(255);
  // The handheld gets the list only with its archive made.
  if (!ExportPathKlPacked(DestDir, error)) return false;
  reports::TListNk nk;
  nk.C.FVideoDolg = true;
  nk.C.FUseDateP = false;
  nk.C.FSaleOnly = false;
  nk.ExportInPathPPC(IndCar, DestDir);
  return true;
}

bool TProfCar::InputFromPPC(const CarProfile& p) {
  const QString dir = profcar::folder(p.Input);
  if (p.Input.trimmed().isEmpty() || !QFileInfo(dir).isDir()) return false;
  InputDir = dir;
  {
    // The journal lives only inside these braces and is gone before the dispatch hooks run.
    money::TMoneyJournal j;
    money::AutoInsertPathPPC(j, InputDir, p.ShMoney);
  }
  ForwarderDispatch& d = forwarderDispatch();
  // Both calls are recorded before the hooks are tried, whether or not these are installed;
  // LoadMag comes first, then AutoInsertPPC.
  d.Calls << QStringLiteral("LoadMag") << QStringLiteral("AutoInsertPPC ") + InputDir;
  if (d.LoadMag) d.LoadMag();
  if (d.AutoInsertPPC) d.AutoInsertPPC(InputDir);
  return true;
}

}  // namespace lmw::reps
