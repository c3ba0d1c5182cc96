/*
 * Reads and saves the writers' settings in the shared ini object, building a per-organisation key
 * as name plus suffix. Each save first collects its entries in a list, then writes them inside one
 * writeShared call, while the reads go to the ini object directly.
 */
#include "exchange/statesys/edoc/EdocOptions.h"

#include "base/text/CodePage.h"
#include "exchange/statesys/StateSysStorage.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"

namespace lmw::edoc {

namespace {

const QString kSec = QStringLiteral("UPD");

QString key(const char* name, const QString& suffix) { return QString::fromUtf8(name) + suffix; }

void signerEntries(QList<ini::IniFile::Entry>& e, const TSbisSigner& s, const QString& suffix) {
  e << ini::IniFile::Entry{kSec, key("Должность", suffix), s.Dolzh.trimmed()}
    << ini::IniFile::Entry{kSec, key("Фамилия", suffix), s.Fam.trimmed()}
    << ini::IniFile::Entry{kSec, key("Имя", suffix), s.Im.trimmed()}
    << ini::IniFile::Entry{kSec, key("Отчество", suffix), s.Otch.trimmed()};
}

// The entries go in as one batch; a failure on a bound file is raised from within the caller's
// writeShared callback.
void writeIni(const QList<ini::IniFile::Entry>& entries) {
  ini::IniFile& ini = UpdIni();
  // Before the configuration is read no file is bound: the values live in
  // memory only, as every other setting does then.
  if (!ini.writeStrings(entries) && !ini.fileName().isEmpty())
    throw fs::IoError(QStringLiteral("Не удалось записать файл ") + ini.fileName(), ini.fileName(), 0);
}

QString flag(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// Code 0 is a real card and gives "-0"; only negative codes give the empty suffix.
QString SuffixOfCode(int code) { return code < 0 ? QString() : QStringLiteral("-") + QString::number(code); }

// Nothing falls back to the unsuffixed keys here: a fallback would let a later save store the
// default signer as the organisation's own.
TSbisSigner ReadSigner(const QString& suffix) {
  const ini::IniFile& ini = UpdIni();
  return {ini.readString(kSec, key("Должность", suffix), {}), ini.readString(kSec, key("Фамилия", suffix), {}),
          ini.readString(kSec, key("Имя", suffix), {}), ini.readString(kSec, key("Отчество", suffix), {})};
}

void SaveEuropaOptions(const TSbisSigner& signer, const TCodeList& codes) {
  QList<ini::IniFile::Entry> e;
  signerEntries(e, signer, QString());
  QString text;
  // Codes 15 and A7 become the line "15=A7". The loader splits at the first "=", so a value may
  // contain that sign but a code must not.
  for (const auto& [code, value] : codes) text += code + QLatin1Char('=') + value + QStringLiteral("\r\n");
  stateSysStorage().writeShared([&] {
    // The signer goes first: if this raises, the code table stays untouched.
    writeIni(e);
    SaveFileAtomically(EuropaCodesPath(), cp::toCp1251(text));
  });
}

TSbisOptions ReadSbisOptions(const QString& suffix) {
  const ini::IniFile& ini = UpdIni();
  TSbisOptions o;
  o.UsePrim = ini.readBool(kSec, QStringLiteral("UsePrim"), true);
  o.UseDog = ini.readBool(kSec, QStringLiteral("UseDog"), true);
  o.UseInvers = ini.readBool(kSec, QStringLiteral("UseInvers"), false);
  o.NotNDS = ini.readBool(kSec, key("NotNDS", suffix), false);
  o.MainNum = ini.readBool(kSec, key("MainNum", suffix), false);
  o.signer = ReadSigner(suffix);
  return o;
}

void SaveSbisOptions(const QString& suffix, const TSbisOptions& o) {
  QList<ini::IniFile::Entry> e{{kSec, QStringLiteral("UsePrim"), flag(o.UsePrim)},
                               {kSec, QStringLiteral("UseDog"), flag(o.UseDog)},
                               {kSec, QStringLiteral("UseInvers"), flag(o.UseInvers)}};
  signerEntries(e, o.signer, suffix);
  // Off is stored as "0", not left out, because the writers take the unsuffixed key when the
  // suffixed one is missing. With suffix "-5" the key is "NotNDS-5".
  e << ini::IniFile::Entry{kSec, key("NotNDS", suffix), flag(o.NotNDS)}
    << ini::IniFile::Entry{kSec, key("MainNum", suffix), flag(o.MainNum)};
  stateSysStorage().writeShared([&] { writeIni(e); });
}

}  // namespace lmw::edoc
