#pragma once
// Files the office layer writes are built under a temporary sibling name and
// put in place by a rename once complete, so a reader that has the old file
// open (a spreadsheet program, a viewer) is never disturbed and a failed
// write never leaves half a file under the final name.
#include <QString>

namespace lmw::office {

class TempTarget {
 public:
  explicit TempTarget(QString finalPath);
  ~TempTarget();  // removes the temporary file unless committed
  TempTarget(const TempTarget&) = delete;
  TempTarget& operator=(const TempTarget&) = delete;

  const QString& tempPath() const { return temp_; }
  const QString& finalPath() const { return final_; }
  void commit();  // fsync and rename over the final name; throws OfficeError

 private:
  QString final_, temp_;
  bool done_ = false;
};

// A path in folder (the system temporary folder when empty) named
// base + ext that does not exist yet: "base.xlsx", "base (2).xlsx" …
QString uniqueFilePath(const QString& folder, const QString& base, const QString& ext);

// Characters a file name cannot hold become "_".
QString safeFileName(const QString& name);

}  // namespace lmw::office
