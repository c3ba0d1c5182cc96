#pragma once
// What the state-system exchanges read differently in the two storage
// modes, picked once from the mode the configuration chose.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <QStringList>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"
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
namespace lmw {
class TRecMercuryKl;
class TRecMercuryOst;
class TRecMercuryDoc;
class TRecMercuryDocItem;
class TRecDocNL;
}
namespace lmw::vet {
struct TDocBuildQuery;
}

namespace lmw::exchange {

using lmw::StoreSide;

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
  // and of every accepted and written receipt, with their headers; a
  // document's lines come in one call where they lie together (in the file
  // store, a document a call; the database hands a line a call).
  virtual void alcoSales(TDateTime b, TDateTime e,
                         const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) = 0;
  virtual void alcoReceipts(const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) = 0;

  // The veterinary service's cache: the SQL side asks the data module, the
  // file side the local SQLite file (vet/VetStorage.cpp).
  virtual TRecMercuryKl mercuryKl(int32_t code) = 0;
  virtual void saveMercuryKl(const TRecMercuryKl& r) = 0;   // the enterprise, keeping the entity
  virtual void saveMercuryOrg(const TRecMercuryKl& r) = 0;  // the entity, keeping the enterprise
  virtual void storeMercuryMera(const QString& guid, const QString& name) = 0;
  virtual bool storeMercuryEnt(const QString& guid, const QString& name) = 0;  // false: the mode keeps none
  virtual void storeMercuryTov(TRecMercuryOst& r, const QString& owner, const QString& site) = 0;
  virtual void storeMercuryTovLocal(TRecMercuryOst& r, const QString& owner, const QString& site) = 0;
  virtual void deleteMercuryTov(const TRecMercuryOst& r, const QString& owner, const QString& site) = 0;
  // Only the entries whose unit is known.
  virtual std::vector<TRecMercuryOst> mercuryTov(const QString& owner, const QString& site) = 0;
  // New veterinary documents from the invoices of the query; how many.
  virtual int buildMercuryDocs(const vet::TDocBuildQuery& q) = 0;
  virtual std::vector<TRecMercuryDoc> mercuryDocs(TDateTime b, TDateTime e, int32_t org, int32_t sh,
                                                  bool byDelivery) = 0;
  virtual std::vector<TRecMercuryDocItem> mercuryDocItems(int32_t docNom) = 0;
  virtual void storeMercuryDocResult(const TRecMercuryDoc& d) = 0;
  virtual void storeMercuryDocItemResult(int32_t docNom, const TRecMercuryDocItem& i) = 0;
  virtual void deleteMercuryDoc(int32_t docNom) = 0;
  virtual void deleteMercuryDocItem(const TRecMercuryDocItem& i) = 0;
  // The invoice number, or with useSF the invoice's tax-invoice number when
  // the mode keeps one.
  virtual QString waybillNumber(int32_t docNom, bool useSF) = 0;
  // The regionalisation conditions live in the SQLite file only.
  virtual bool keepsRegions() = 0;
  virtual QStringList regionConditions(const QString& requestId) = 0;
  virtual void storeRegionRequest(const TRecMercuryDoc& d) = 0;
  virtual void replaceRegionConditions(const QString& requestId, const QStringList& conditions) = 0;
  // Invoice lines whose buyer is not linked (the database only).
  virtual std::vector<TRecDocNL> docsWithoutLink(const vet::TDocBuildQuery& q) = 0;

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
  void alcoSales(TDateTime b, TDateTime e,
                 const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) override;
  void alcoReceipts(const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) override;
  TRecMercuryKl mercuryKl(int32_t code) override;
  void saveMercuryKl(const TRecMercuryKl& r) override;
  void saveMercuryOrg(const TRecMercuryKl& r) override;
  void storeMercuryMera(const QString& guid, const QString& name) override;
  bool storeMercuryEnt(const QString& guid, const QString& name) override;
  void storeMercuryTov(TRecMercuryOst& r, const QString& owner, const QString& site) override;
  void storeMercuryTovLocal(TRecMercuryOst& r, const QString& owner, const QString& site) override;
  void deleteMercuryTov(const TRecMercuryOst& r, const QString& owner, const QString& site) override;
  std::vector<TRecMercuryOst> mercuryTov(const QString& owner, const QString& site) override;
  int buildMercuryDocs(const vet::TDocBuildQuery& q) override;
  std::vector<TRecMercuryDoc> mercuryDocs(TDateTime b, TDateTime e, int32_t org, int32_t sh, bool byDelivery) override;
  std::vector<TRecMercuryDocItem> mercuryDocItems(int32_t docNom) override;
  void storeMercuryDocResult(const TRecMercuryDoc& d) override;
  void storeMercuryDocItemResult(int32_t docNom, const TRecMercuryDocItem& i) override;
  void deleteMercuryDoc(int32_t docNom) override;
  void deleteMercuryDocItem(const TRecMercuryDocItem& i) override;
  QString waybillNumber(int32_t docNom, bool useSF) override;
  bool keepsRegions() override;
  QStringList regionConditions(const QString& requestId) override;
  void storeRegionRequest(const TRecMercuryDoc& d) override;
  void replaceRegionConditions(const QString& requestId, const QStringList& conditions) override;
  std::vector<TRecDocNL> docsWithoutLink(const vet::TDocBuildQuery& q) override;
  // How many sales headers' dates alcoSales has worked out so far (the file
  // side: once a day of a year, however its headers lie).
  size_t saleDatesWorked() const { return saleDatesWorked_.load(std::memory_order_relaxed); }

 private:
  std::atomic<size_t> saleDatesWorked_{0};
};

StateSysStorage& stateSysStorage();

}  // namespace lmw::exchange

namespace lmw {
using exchange::stateSysStorage;
}
