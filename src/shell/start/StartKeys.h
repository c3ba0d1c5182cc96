#pragma once
// The command-line keys of the program, read once by the main window's
// creation: one table of keys, each setting a flag (several keys may share
// one), the network workplace number of "NETUSER=" and the folder that
// follows "DBCOPY". Other arguments ("NOTFISCAL" among them) set nothing.
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace lmw::shell {

struct StartKeyDef {
  const char* key;   // as typed, upper-cased
  const char* flag;  // the flag it sets
  bool job;          // an unattended job: IsAutoRun counts it
};
// Every key, kiosk keys first, then the jobs in the order they are tested.
const std::vector<StartKeyDef>& StartKeyTable();

struct StartKeys {
  QStringList args;  // as given, without the program's name
  QSet<QString> flags;
  int netUser = 0;       // "NETUSER=n"; 0 when absent or not a number
  QString dbCopyTarget;  // the argument after "DBCOPY", as typed
  bool has(const char* flag) const { return flags.contains(QString::fromLatin1(flag)); }
  // A kiosk key: "SHOP", "SHOP2", "SHOP3", "SKLAD", "HELLO".
  bool kiosk() const;
  // The first argument is exactly "not_tit".
  bool notTit() const { return !args.isEmpty() && args.first() == QLatin1String("not_tit"); }
};

// Compares each argument, upper-cased (a-z only) and cut to 255 characters,
// with the table.
StartKeys ParseStartKeys(const QStringList& args);

// The keys of this run; ReadStartKeyFlags sets them and the modes of
// globals() they choose (read-only media, removable drive, workplace).
StartKeys& startKeys();
void ReadStartKeyFlags(const QStringList& args);

// True when a key of an unattended job was given.
bool IsAutoRun();
bool IsAutoRun(const StartKeys& k);

}  // namespace lmw::shell
