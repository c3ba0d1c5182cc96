#pragma once
// The serial-numbers database on the exchange server: new rows of the
// central workplace's tables copied there, a serial number looked up there,
// and the search list that keeps the rows found, with its XML file.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "model/goods/RecGlass.h"

namespace lmw::web {

class ServicePost;
class ServiceForm;

// The identifiers a reply lists, separated by ";".
QStringList ReplyIds(const QString& reply);
// A search reply of "key=value" pairs separated by ";", after one pass of
// entity replacement; nothing for an empty reply or "-". Now: the date of an
// unreadable "dat".
std::optional<TRecSNInfo> ParseSNInfo(const QString& reply, TDateTime now);

class TBDSrNum {
 public:
  using Protocol = std::function<void(const QString&)>;
  TBDSrNum(ServicePost& post, Protocol protocol) : post_(post), protocol_(std::move(protocol)) {}
  // Sends the local rows whose identifiers the server lacks; the number of
  // rows sent.
  int SendToServer();
  // The row found for a search text; nothing found or a failed request:
  // nothing.
  std::optional<TRecSNInfo> Find(const QString& text, TDateTime now);

 private:
  QString post(const ServiceForm& f, bool* ok = nullptr);
  void note(const QString& s) const {
    if (protocol_) protocol_(s);
  }
  ServicePost& post_;
  Protocol protocol_;
};

// The search list: newest search first.
class TSNFindSet {
 public:
  const std::vector<TRecSNInfo>& rows() const { return rows_; }
  // A found row gets the next search number; a row without a serial number
  // is dropped (false).
  bool Add(TRecSNInfo row);
  void Remove(size_t i);
  void Clear() { rows_.clear(); }
  // The file (UTF-8, root `list`, a `rec` per row); false when it could not
  // be written.
  bool Save(const QString& path) const;
  // A missing file changes nothing (false); else the rows are replaced.
  bool Load(const QString& path);

 private:
  void insert(TRecSNInfo row);
  std::vector<TRecSNInfo> rows_;
};

// The printed search list's value of a field for a row ("Ind", "SN", …,
// "InfoD": "ДК", "ДМ", "ДК+ДМ" or empty).
QString SNFindSetValue(const TRecSNInfo& r, const QString& var);

// Database folder + "\SNFiles", made when missing; its current file.
QString SNWorkDir();
QString SNCurrentFile();

}  // namespace lmw::web
