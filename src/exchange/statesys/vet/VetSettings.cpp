/*
 * Moves the hub's settings between the ini file and THubSettings, and reads the receivers of the
 * fast transfer. A load starts from the constructor's defaults and replaces them with what the
 * file holds; a save hands the values over in one write. The two secrets pass through a box tied
 * to the common folder, opened on load and sealed on save, while the value lists are stored as
 * comma text.
 */
#include "exchange/statesys/vet/VetSettings.h"

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"

namespace lmw::vet {

namespace {

const QString kHub = QStringLiteral("Hub");

QString endpoint(const char* service) {
  return QStringLiteral("https://") + QString::fromLatin1(kApiHost) + QStringLiteral("/platform/services/2.0/") +
         QString::fromLatin1(service);
}

// Load and save both take their box from here: a secret sealed under one common folder is meant to
// be opened under that same folder.
sys::SecretBox box() { return sys::SecretBox::forInstallation(fs::resolveNoCase(globals().DirCommon)); }

QString openSecret(const QString& stored) {
  try {
    return box().open(stored);
  } catch (const sys::SecretError&) {
    return {};  // another installation's key: the operator types it again
  }
}

// Drops empty entries, so an empty or absent key gives an empty list and not a list with one blank
// line.
QStringList splitList(const QString& text) {
  QStringList out;
  for (const QString& line : CommaTextToList(text))
    if (!line.isEmpty()) out << line;
  return out;
}

}  // namespace

// LoadHubSettings passes these values as the defaults of its reads, so an address missing from the
// file keeps the one set here.
THubSettings::THubSettings()
    : ServerE(endpoint("EnterpriseService")),
      ServerA(endpoint("ApplicationManagementService")),
      ServerD(endpoint("DictionaryService")),
      Host(QString::fromLatin1(kApiHost)) {}

// Splits at the first equals sign and returns the first match: for key "5-12" the line "5-12=a=b"
// gives "a=b", and a later line with the same key is ignored. The key must match exactly, case and
// blanks included; a line that starts with the equals sign is skipped.
QString THubSettings::ListValue(const QStringList& lines, const QString& key) {
  for (const QString& l : lines) {
    const qsizetype eq = l.indexOf(QLatin1Char('='));
    if (eq > 0 && l.left(eq) == key) return l.mid(eq + 1);
  }
  return {};
}

QString THubSettings::ServiceId() const {
  return UseServiceId21 ? QStringLiteral("mercury-g2b.service:2.1") : QStringLiteral("mercury-g2b.service:2.0");
}

QString HubIniPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("\\MercuryHub.ini")); }

THubSettings LoadHubSettings(const QString& path) {
  THubSettings s;
  const ini::IniFile f(fs::resolveNoCase(path));
  // Trims before cutting to 255 characters, so blanks around a value don't use up the limit.
  auto str = [&](const char* key, const QString& def) {
    return f.readString(kHub, QString::fromLatin1(key), def).trimmed().left(255);
  };
  s.FUseMercury = f.readBool(kHub, QStringLiteral("FUseMercury"), false);
  s.ServerE = str("ServerE", s.ServerE);
  s.ServerA = str("ServerA", s.ServerA);
  s.ServerD = str("ServerD", s.ServerD);
  s.Host = str("Host", s.Host);
  s.Purpose = f.readString(kHub, QStringLiteral("Purpose"), s.Purpose);
  s.APIKey = openSecret(str("APIKey", {}));
  s.StLogin = str("StLogin", {});
  s.StPassword = openSecret(str("StPassword", {}));
  // The lists are read without str, whose 255-character cut could lose the last organisations or
  // split an identifier.
  s.OrgGUID = splitList(f.readString(kHub, QStringLiteral("OrgGUID"), {}));
  s.OrgShGUID = splitList(f.readString(kHub, QStringLiteral("OrgShGUID"), {}));
  s.OrgUser = splitList(f.readString(kHub, QStringLiteral("OrgUser"), {}));
  s.UseSF = f.readBool(kHub, QStringLiteral("UseSF"), false);
  s.UseInfoPack = f.readBool(kHub, QStringLiteral("UseInfoPack"), false);
  s.UseMercuryName = f.readBool(kHub, QStringLiteral("UseMercuryName"), false);
  s.UseInfoGUID = f.readBool(kHub, QStringLiteral("UseInfoGUID"), false);
  s.UseServiceId21 = f.readBool(kHub, QStringLiteral("UseServiceId21"), false);
  s.DayCount = f.readInteger(kHub, QStringLiteral("DayCount"), 0);
  return s;
}

bool SaveHubSettings(const QString& path, const THubSettings& s) {
  ini::IniFile f(fs::resolveNoCase(path));
  const sys::SecretBox b = box();
  // writeStrings takes text, so the switches go out as 1 or 0, to be read back by readBool.
  auto flag = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
  return f.writeStrings({
      {kHub, QStringLiteral("ServerE"), s.ServerE},
      {kHub, QStringLiteral("ServerA"), s.ServerA},
      {kHub, QStringLiteral("ServerD"), s.ServerD},
      {kHub, QStringLiteral("Host"), s.Host},
      {kHub, QStringLiteral("Purpose"), s.Purpose},
      {kHub, QStringLiteral("APIKey"), b.seal(s.APIKey)},
      {kHub, QStringLiteral("StLogin"), s.StLogin},
      {kHub, QStringLiteral("StPassword"), b.seal(s.StPassword)},
      {kHub, QStringLiteral("OrgGUID"), ListToCommaText(s.OrgGUID)},
      {kHub, QStringLiteral("OrgShGUID"), ListToCommaText(s.OrgShGUID)},
      {kHub, QStringLiteral("OrgUser"), ListToCommaText(s.OrgUser)},
      {kHub, QStringLiteral("UseSF"), flag(s.UseSF)},
      {kHub, QStringLiteral("UseInfoPack"), flag(s.UseInfoPack)},
      {kHub, QStringLiteral("UseMercuryName"), flag(s.UseMercuryName)},
      {kHub, QStringLiteral("UseInfoGUID"), flag(s.UseInfoGUID)},
      {kHub, QStringLiteral("UseServiceId21"), flag(s.UseServiceId21)},
      {kHub, QStringLiteral("DayCount"), QString::number(s.DayCount)},
  });
}

// Index 0 or below reads [Fast] and 2 reads [Fast2]; the index has no upper check here. A missing
// section gives empty fields, so the caller can tell an unset receiver by its empty identifiers.
TFastReceiver ReadFastReceiver(const QString& path, int index) {
  const ini::IniFile f(fs::resolveNoCase(path));
  const QString sec = index <= 0 ? QStringLiteral("Fast") : QStringLiteral("Fast") + QString::number(index);
  return {f.readString(sec, QStringLiteral("OrgShGUID"), {}).trimmed(),
          f.readString(sec, QStringLiteral("OrgGUID"), {}).trimmed(), f.readString(sec, QStringLiteral("Name"), {})};
}

}  // namespace lmw::vet
