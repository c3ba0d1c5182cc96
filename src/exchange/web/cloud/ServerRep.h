#pragma once
// The finished text reports the exchange server keeps: their list, one
// report's text, its deletion, and the text file a report is printed from.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "model/exchange/RecDocHub.h"

namespace lmw::web {

class ServicePost;

// The list reply: a line per report, "ID;Name;FName" (a missing part
// empty, an unreadable ID 0), "-" for none; ordered by ID, equal IDs kept
// in reply order.
std::vector<TRecListRep> ParseRepList(const QString& reply);

class TServerRep {
 public:
  explicit TServerRep(ServicePost& post) : post_(post) {}
  // Empty when the request failed or there are no reports.
  std::vector<TRecListRep> LoadList();
  // The report's text; nothing when the request failed.
  std::optional<QString> GetRep(const TRecListRep& item);
  void DelRep(const TRecListRep& item);

 private:
  ServicePost& post_;
};

// The print file of a report: the temporary folder, "_" and the base name of
// the server's file name (no folder of the server's reaches outside the
// temporary folder).
QString ServerRepPrintFile(const QString& fname);
// Writes the view's lines, trailing blanks removed, in Windows-1251 with
// CR LF. False when the file could not be written.
bool WriteServerRepFile(const QString& path, const QStringList& lines);

}  // namespace lmw::web
