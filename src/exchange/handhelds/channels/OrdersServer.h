#pragma once
// The mobile agents' orders server: the waiting orders fetched into the
// local folder (an order deleted on the server only once its size there is
// the size written here), the old ones purged, the folder listed and an
// order shown as text.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/exchange/RecTorgT.h"

namespace lmw::net {
class HttpClient;
}

namespace lmw::reps {

// [LMMini] of Global.ini: the host, and the password kept sealed (a plain
// one written by hand still reads).
QString LMMiniServer();
QString LMMiniPas();
void SetLMMiniPas(const QString& pas);

// The order file the window chose last, empty when none.
QString& SelMiniZFile();

class TLMMini {
 public:
  explicit TLMMini(net::HttpClient& http);

  QString ZDir;
  // The start of the day 120 hours before Now.
  static QDateTime PurgeLimit(const QDateTime& now);
  void DeleteOldOrders(const QDateTime& now) const;
  // Raises net::HttpError when the list cannot be had; returns a line for
  // each name skipped.
  QStringList DownloadOrders();
  // Newest first; equal times by number.
  std::vector<TRecMiniZ> ListOrderFiles() const;
  QStringList ShowOrder(const TRecMiniZ& z) const;

 private:
  QString url() const;
  net::HttpClient& http_;
};

}  // namespace lmw::reps
