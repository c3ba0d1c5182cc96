#pragma once
// Stock and prepayments of the shop-chain exchange: a shop sends its stock
// file and its recent prepayments; the central office compares a shop's
// stock on the server with the shop's account and loads the prepayments.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/web/post/ServicePost.h"
#include "model/exchange/RecDocHub.h"

class QIODevice;

namespace lmw {
struct TRecAvans;
}

namespace lmw::web {

// A row of the stock comparison: the server's side (1) and the account's (2).
struct TRecTL {
  QString Name1, Name2, Code1, Code2, Info;
  double Cen1 = 0, Kol1 = 0, Cen2 = 0, Kol2 = 0;
  bool HasServer = false, HasLocal = false;
};

struct TCompareResult {
  std::vector<TRecTL> rows;
  double serverTotal = 0, localTotal = 0;
  QString report;  // the printed view
};

class THubOst : public HubExchange {
 public:
  using HubExchange::HubExchange;

  // The stock file's path in the temporary folder.
  static QString TempFile();
  // Builds and sends the stock file; shops only, errors end it silently.
  bool SendOstToSrever(bool flagAuto);
  // The server's stock of one shop.
  bool LoadOstOfServer(const QString& shopCode, bool flagAuto, std::vector<TRecTL>& rows);
  // The server's stock of the account's shop against the account's stock;
  // the report is written to reportFile (Windows-1251).
  TCompareResult CompareOst(int32_t account, bool onlyDiffer, bool useAuto, const QString& reportFile);
  // "TestTl_2018-" + the window's component name + ".txt" in the temporary folder.
  static QString ReportFile(const QString& componentName);

  // The prepayments whose status date is fewer than 30 whole days old, one
  // post each; the first failure stops the send.
  bool SendAvansToSrever();
  // The send of the prepayments starts on a clear protocol.
  std::function<void()> clearProtocol;
  // The prepayments of the last 30 days into the table, in one transaction.
  bool LoadAvansOfServer();

  // The parts the server's rows are read from its reply in (0: as the
  // process's cores and the reply's size ask), and the rows read so far on
  // threads other than the one that asked for them: for tests.
  static void setServerRowParts(int parts);
  static long long serverRowsMadeBeside();

 private:
  // A row of the server's stock as the reply gives it.
  struct OstRow {
    QString name;
    double kol = 0, cen = 0;
  };
  // Its own lines go to noteTo (the protocol, or a list while it runs
  // beside the stock's read).
  bool loadOst(const QString& shopCode, bool flagAuto, std::vector<OstRow>& rows,
               const std::function<void(const QString&)>& noteTo);
};

// The comparison report's text (lines without their ends).
QStringList CompareReportLines(const std::vector<TRecTL>& rows, double serverTotal, double localTotal,
                               const QDateTime& at);
// The same report written to file in Windows-1251, each line ended by
// "\r\n"; its text.
QString WriteCompareReport(const std::vector<TRecTL>& rows, double serverTotal, double localTotal, const QDateTime& at,
                           QIODevice& file);
// The units of report files that went through the page's encoder so far,
// rather than being written straight as their bytes, and the encoder's
// calls for them: for tests.
struct CompareReportEncoded {
  long long units = 0, calls = 0;
};
CompareReportEncoded CompareReportEncodedSoFar();

}  // namespace lmw::web
