#pragma once
// Window locks: only one workstation at a time opens certain windows (the
// operator list "oper", the price lists "price", the planning journals
// "mag1"/"mag2", the order monitors "monitor<N>"). In file mode the lock is
// an exclusively opened "<name>.b" in the COMMON folder with the holder
// described in "<name>.info"; in SQL mode a locked row of the database.
#include <QString>

namespace lmw {

// Takes the lock of the window. A negative result means the window is held
// by another workstation (the holder has been shown) or the name is not a
// plain window name; 0 in read-only mode, where nothing is locked.
int BlockWindow(const QString& name);
void UnBlockWindow(const QString& name, int handle);
// "15.12.2026 10:05:33  Оператор (user на host)"
QString LockHolderDescription();
// A window name is letters, digits, "_" and "-" only, so that its lock file
// stays in the COMMON folder.
bool IsPlainWindowName(const QString& name);

}  // namespace lmw
