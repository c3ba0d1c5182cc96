#pragma once
// Where the defects journal is kept: the store's record file and the
// employees' text file, or the database. The journal, the document editors
// that add to it and its window ask this seam; rejectStorage() picks the
// side from the configuration.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace lmw {

class TRejectJournal;
struct TRecReject;
struct TRejectDoc;

class RejectStorage {
 public:
  virtual ~RejectStorage() = default;
  // ---- The journal ----
  virtual void Load(TRejectJournal& j) = 0;
  virtual bool Store(TRejectJournal& j, TRecReject& r) = 0;
  virtual bool Split(TRejectJournal& j, TRecReject& r, TRecReject& copy, double q) = 0;
  virtual void LoadEmployees(TRejectJournal& j) = 0;
  virtual void SaveEmployees(TRejectJournal& j) = 0;
  // Whether client kl is of branch ("(все)": every one); the branches are
  // client tags of the database, so the files know of none.
  virtual bool InBranch(int32_t kl, const QString& branch) = 0;
  // The branch names the filter offers.
  virtual QStringList Branches() = 0;
  // Whether the clients can be chosen by the marks of the groups' tree.
  virtual bool ClientMarks() = 0;

  // ---- A document added to the journal ----
  // Whether the journal holds lines of document nom of kind docT.
  virtual bool HasDocument(int32_t nom, int32_t docT) = 0;
  // Writes the document's lines, replacing its earlier ones; false when the
  // journal was not (or only partly) written.
  virtual bool WriteDocument(const TRejectDoc& d, bool earlier) = 0;

  // ---- The window's per-operator sizes ----
  // Reads each (key, value) of section sec in one go; a value unread keeps
  // what it holds.
  virtual void ReadOptions(const QString& sec, std::vector<std::pair<QString, int>>& values) = 0;
  virtual void WriteOptions(const QString& sec, const std::vector<std::pair<QString, int>>& values) = 0;
};

RejectStorage& rejectStorage();

}  // namespace lmw
