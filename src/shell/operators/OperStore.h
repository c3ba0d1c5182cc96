#pragma once
// Where the operator list is kept: the operator file "tab.dat" of the COMMON
// folder in file mode (312-byte records, record i the entry of code i, names
// in code page 866), the table OPER_TAB in SQL mode. InstallOperStorage
// connects the list to them (each access goes to the store of the storage
// mode in force) and its per-client check to the local database's table.
#include <QByteArray>
#include <QString>

namespace lmw {

struct TProt;

namespace shell {

void InstallOperStorage();

// The initial administrator password of the built-in first operator: the
// shared file's [System] InitPassW, the built-in one when it has none. A
// login with either is asked for a new password.
inline constexpr const char* kBuiltInAdminPassword = "tm42";
QString InitialAdminPassword();

// The operator file's path.
QString OperFilePath();

// Records of the older file form kept the password itself (code page 866)
// with its 20 character bytes shuffled: stored byte i is text byte
// (7 * i + 3) mod 20. Unscramble gives the 20 text bytes back in order.
QByteArray UnscramblePassW(const QByteArray& stored20);
QByteArray ScramblePassW(const QByteArray& text20);

// An operator file record as the table OPER_TAB keeps it: the name in 1251,
// a group outside the file's count made 0, the password as its digest
// (the older shuffled form hashed here).
TProt OperRecordForTable(const TProt& disk, int32_t count);

}  // namespace shell
}  // namespace lmw
