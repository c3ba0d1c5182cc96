#pragma once
// The service password of the day, asked before actions ordinary rights do
// not allow. It is eight digits derived from the date and a key kept in the
// shared settings (Global.ini [Service] ServicePWKey), so the service desk
// that holds the key can tell it for a day; it is never stored.
#include <QDate>
#include <QString>

namespace lmw {

QString DayServicePassword(const QDate& day, const QString& key);
// The key of the shared settings.
QString ServicePasswordKey();
// Exactly today's password (no trimming).
bool CheckServicePassword(const QString& typed);

}  // namespace lmw
