#pragma once
// The service password of the day, asked before actions ordinary rights do
// not allow. It is eight digits derived from the date and a key kept sealed
// in the shared settings (Global.ini [Service] ServicePWKey, random for each
// folder), so only who holds the key can tell it for a day; it is never
// stored. The configuration window shows it to an administrator.
#include <QDate>
#include <QString>

namespace lmw {

QString DayServicePassword(const QDate& day, const QString& key);
// The key of the shared settings, opened; empty when there is none or it
// cannot be opened.
QString ServicePasswordKey();
// Today's password; empty without a key.
QString TodayServicePassword();
// Exactly today's password (no trimming); nothing passes without a key.
bool CheckServicePassword(const QString& typed);

}  // namespace lmw
