#pragma once
// The work of the veterinary window without the window: its settings and
// selection, the stock entries of a site and their links to own goods, the
// enterprise and business-entity searches, the units, and the documents of
// outgoing consignments with their certificates. Every request blocks until
// the service answers; a transport failure or an unreadable reply ends the
// operation with the error box and leaves what was stored before.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/statesys/vet/VetSettings.h"
#include "model/exchange/RecMercuryOst.h"

namespace lmw::report {
class Report;
}

namespace lmw::vet {

class TVetClient;
class TReply;
struct TDocBuildQuery;
struct TAppHead;
struct TConsignment;

// The stored link of a counterparty (empty texts without one); the caller
// owns the record.
std::unique_ptr<TRecMercuryKl> GetRecMercuryKl(int32_t code);

// The stock grid's order: the shown name upper-cased as Windows-1251 bytes,
// then the expiry date, the later after; never equal.
bool OstBefore(const TRecMercuryOst& a, const TRecMercuryOst& b, bool origin);

// A certificate's picture file name: the id itself when it holds only hex
// digits and hyphens, else a name of our own.
QString QrFileName(const QString& docGuid);
// The viewer address a certificate's QR code holds.
QString VetDocumentUrl(const QString& docGuid);

class TMercuryHub {
 public:
  TMercuryHub();
  ~TMercuryHub();

  THubSettings S;
  QString OstReqGUID, FastReqID;
  int32_t SelLocalCode = -1;
  QString SelLocalName;
  QStringList Memo;  // only ever appended
  std::function<void(const QString&)> onMemo;

  // The organisation (its directory code) and the site (account) chosen.
  int32_t OrgCode = -1;
  int32_t Account = -1;
  int32_t OrgNumber() const { return OrgCode - 100; }
  QString Owner() const { return S.OrgGuidOf(OrgNumber()); }
  QString Site() const { return S.SiteGuidOf(OrgNumber(), Account); }
  QString Login() const { return S.OrgUserOf(OrgNumber()); }

  // The service's client, made at its first use: building and listing
  // documents never reach the service, and a connection's set-up is dear.
  TVetClient& client();
  void say(const QString& line);

  // Settings.
  void ReloadSettings();
  bool SaveSettings();
  // The own organisations that have a business entity, and the accounts of
  // one that have a site: name and code (account number).
  std::vector<std::pair<QString, int32_t>> Organisations() const;
  std::vector<std::pair<QString, int32_t>> Sites(int32_t orgCode) const;

  // Runs an operation of the window: a transport failure or a bad reply
  // shows the error box; false then.
  bool Guarded(const std::function<void()>& op);

  // ---- stock entries ----
  struct StockOptions {
    bool notNul = false, notDat = false, notNulServer = false, newOnly = false;
  };
  void SendReqOst(int offset, const StockOptions& o);
  // The entries of the result; how many were read (-1 when nothing was
  // asked).
  int RefOstResult(int offset, const StockOptions& o);
  // The cache of the selection in the grid's order.
  std::vector<TRecMercuryOst> LoadOst(bool notNul, bool origin) const;
  void StoreLocal(TRecMercuryOst& e) const;
  void LinkEntry(TRecMercuryOst& e, double goodsCode, const QString& goodsName) const;
  void DropLink(TRecMercuryOst& e) const;
  // Unlinked entries with a volume take the link of the first linked row of
  // the same service goods identifier; how many.
  int LinkByGuid(std::vector<TRecMercuryOst>& rows) const;
  // The rows the links by identifier have looked at: each row once a run.
  int64_t GuidRowsLookedAt() const { return guidRowsLooked_; }
  void DeleteEntry(const TRecMercuryOst& e) const;
  int DeleteExpired(const std::vector<TRecMercuryOst>& rows) const;
  int DeleteEmpty(const std::vector<TRecMercuryOst>& rows) const;
  void ToggleStop(TRecMercuryOst& e) const;
  // An in-place edit of columns 7, 12 and 13, stored at once; false when
  // nothing changed.
  bool EditCell(TRecMercuryOst& e, int col, const QString& text) const;

  // The fast transfer of one entry to a receiver of the settings.
  bool FastSend(const TRecMercuryOst& e, const QString& countText, int receiver, const QString& vehicle);
  void FastReceive();

  // ---- enterprises, business entities, units ----
  std::vector<TRecMercuryKl> FindEnterprises(const QString& name, const QString& number, const QString& offset,
                                             bool region);
  std::vector<TRecMercuryKl> FindEntities(const QString& name, const QString& inn, const QString& offset, bool region,
                                          bool legalOnly);
  // Stores the row as the link of SelLocalCode; false when nothing is saved.
  bool SaveLink(TRecMercuryKl row, bool entity) const;
  void LoadUnits();
  // The producer's name of an entry; stored for the file-mode grid.
  void LoadProducerName(const TRecMercuryOst& e);

  // ---- documents ----
  TDocBuildQuery BuildQuery(TDateTime begin, TDateTime end, int32_t docType, bool byDelivery) const;
  int BuildDocs(const TDocBuildQuery& q);
  std::vector<TRecMercuryDoc> ListDocs(TDateTime begin, TDateTime end, bool byDelivery) const;
  std::vector<TRecMercuryDocItem> DocLines(int32_t docNom) const;
  bool SendDoc(TRecMercuryDoc& doc, const std::vector<TRecMercuryDocItem>& lines, const QString& vehicle);
  void ReceiveDoc(TRecMercuryDoc& doc, std::vector<TRecMercuryDocItem>& lines);
  void DeleteDoc(const TRecMercuryDoc& doc);
  void DeleteDocLine(const TRecMercuryDocItem& line);
  void SendRegion(TRecMercuryDoc& doc, const std::vector<TRecMercuryDocItem>& lines);
  void ReceiveRegion(TRecMercuryDoc& doc);
  std::vector<TRecDocNL> LinesWithoutLink(TDateTime begin, TDateTime end, int32_t docType) const;

  // The pictures of one page of the annex: the files written, by block.
  struct PrintBlock {
    QString picture, text;
  };
  std::vector<PrintBlock> PrintBlocks(const std::vector<TRecMercuryDocItem>& lines, int page) const;
  static QString PrintHeading(const TRecMercuryDoc& doc);

 private:
  struct TSubmitted {
    QString id, status;
  };
  // A submit: the announcing line, the status and the id (always, or only
  // when the reply has an application).
  TSubmitted submitted(const TReply& r, const QString& announce, bool onlyWithApplication);
  TAppHead head() const;
  // An outgoing consignment from the selected firm and site.
  TConsignment consignment(const QString& toEntity, const QString& toSite, const std::vector<TRecMercuryDocItem>& lines,
                           const QString& vehicle) const;
  TSubmitted submitConsignment(const TConsignment& c);
  std::unique_ptr<TVetClient> client_;
  mutable int64_t guidRowsLooked_ = 0;
};

// "Печать ВСД": the annex of one page of the document's lines, prepared;
// null with the error when the template cannot be laid out.
std::unique_ptr<report::Report> BuildVetPrint(const TMercuryHub& hub, const TRecMercuryDoc& doc,
                                              const std::vector<TRecMercuryDocItem>& lines, int page, QString* error);

}  // namespace lmw::vet
