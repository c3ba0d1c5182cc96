#pragma once
// Merges the client groups, counterparties and opening debts of a second
// firm's database into the main one under new codes. RECODE keeps the old
// and new code of every merged card per source number, so a rerun adds
// nothing twice and the debts follow their recoded counterparty.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/fb/Connection.h"

namespace lmw {

class TDataMod;
struct Pk;
namespace fb {
class Query;
}

class TDbMerge {
 public:
  TDbMerge(TDataMod& dm, QStringList& memo) : dm_(dm), memo_(memo) {}

  // "Код источника": the trimmed text as a number, 10 when it is none.
  static int32_t sourceNumber(const QString& text);
  // The source named by the settings, with the main user and password.
  static fb::ConnectParams sourceParams();

  void UnionKlient(int32_t source, const fb::ConnectParams& from);
  // The opening-debt files of the folder, counterparties recoded; those
  // without a merged counterparty are left out.
  void UnionInitDolg(int32_t source, const QString& dir);

  // Accounting accounts 581..650 with empty names; those present stay.
  void AddAccounts581();
  // Every gross sales plan once more under its key followed by "#(все)".
  void ModifPlanFakt();
  // Each outlet of type 1 takes the first free placeholder counterparty
  // (group 245, empty name) and is linked to it; outlets left without one
  // are counted.
  void SetAKBKlient();

  bool ExistsRecode(int32_t source, int32_t kind, int32_t oldCode);
  // The new code; the old one for own organisations, -1 otherwise when
  // the card was not merged.
  int32_t GetRecode(int32_t source, int32_t kind, int32_t oldCode);
  void AddRecode(int32_t source, int32_t kind, int32_t newCode, int32_t oldCode);

 private:
  void ensureRecode();
  static Pk readKlient(const fb::Query& q);
  TDataMod& dm_;
  QStringList& memo_;
};

}  // namespace lmw
