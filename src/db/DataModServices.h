#pragma once
// The data module behind what the shared windows ask of SQL mode.
#include "db/SqlServices.h"

namespace lmw {

class TDataMod;

class DataModServices : public SqlServices {
 public:
  explicit DataModServices(TDataMod& dm) : dm_(dm) {}
  void InsertFLog(const TLog& rec) override;
  void InsertFMenuLog(const QString& mName, const QString& mCaption) override;
  int BlockName(const QString& selName, const QString& info) override;
  void UnBlockName() override;
  void UnBlockName(const QString& selName) override;
  void StartR11() override;
  int OptIniReadInteger(const QString& sec, const QString& id, int def) override;
  void OptIniWriteInteger(const QString& sec, const QString& id, int val) override;
  void CommitR11() override;
  std::vector<FindNklRow> SelectRepNklForFind(int docN, TDateTime datB, TDateTime datE, int shCode) override;
  std::vector<FindDocRow> SelectRepPrhForFind() override;
  std::vector<FindDocRow> SelectRepRePrForFind() override;
  std::vector<FindDocRow> SelectRepVnkForFind() override;

 private:
  TDataMod& dm_;
};

// Makes the program's data module serve the windows (at the start of SQL
// mode).
void InstallDataModServices();

}  // namespace lmw
