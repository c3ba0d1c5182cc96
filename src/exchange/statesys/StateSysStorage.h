#pragma once
// What the state-system exchanges read differently in the two storage
// modes, picked once from the mode the configuration chose.
#include <cstdint>
#include <functional>

#include <vector>

#include "base/DateTime.h"
#include "model/clients/RecGrupDolg.h"

class QString;

namespace lmw {
class TNkElem;
struct Naklad_1;
struct Prihod_1;
struct Prihod_2;
}
namespace lmw::kkm {
struct MarkRow;
}
namespace lmw::marking {
struct TMarkDoc;
}

namespace lmw::exchange {

enum class StoreSide { File, Sql };

class StateSysStorage {
 public:
  virtual ~StateSysStorage() = default;
  // The contract of a client group for a goods group; none (date 0) when the
  // mode keeps no such contracts.
  virtual TRecDogovor groupContract(int32_t klGroup, int32_t goodsGroup) = 0;
  // Runs a write of the shared settings files (Global.ini, the code table)
  // under the lock the mode asks for.
  virtual void writeShared(const std::function<void()>& write) = 0;
  // A written sales invoice (docType 0) or receipt (1) by its number, with
  // its lines; not found when there is no such written document.
  virtual marking::TMarkDoc markDocument(int32_t docType, int32_t docNom) = 0;
  // A client's text tag (1001, 1002 of the connector's package); the file
  // store keeps none.
  virtual QString clientTag(int32_t kod, int32_t tag) = 0;
  // The lines of the accepted and written sales invoices dated in [b, e),
  // and of every accepted and written receipt, with their headers.
  virtual void alcoSales(TDateTime b, TDateTime e, const std::function<void(const Naklad_1&, const Prihod_2&)>& fn) = 0;
  virtual void alcoReceipts(const std::function<void(const Prihod_1&, const Prihod_2&)>& fn) = 0;

  // The marking codes live in the database in either mode.
  std::vector<kkm::MarkRow> storedCodes(int32_t docType, TDateTime docDat, int32_t docNom);
  // Stores a code row (its code in name2, its type in c5) of the document.
  void storeCode(int32_t docType, TDateTime docDat, int32_t docNom, const TNkElem& row);
  void deleteCode(int32_t docType, TDateTime docDat, int32_t docNom, const QString& code);
};

template <StoreSide S>
class StateSysStorageSide final : public StateSysStorage {
 public:
  TRecDogovor groupContract(int32_t klGroup, int32_t goodsGroup) override;
  void writeShared(const std::function<void()>& write) override;
  marking::TMarkDoc markDocument(int32_t docType, int32_t docNom) override;
  QString clientTag(int32_t kod, int32_t tag) override;
  void alcoSales(TDateTime b, TDateTime e, const std::function<void(const Naklad_1&, const Prihod_2&)>& fn) override;
  void alcoReceipts(const std::function<void(const Prihod_1&, const Prihod_2&)>& fn) override;
};

StateSysStorage& stateSysStorage();

}  // namespace lmw::exchange

namespace lmw {
using exchange::stateSysStorage;
}
