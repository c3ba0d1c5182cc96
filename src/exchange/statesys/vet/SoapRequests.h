#pragma once
// The SOAP messages of the veterinary service, one element a line, built
// with an XML writer so every value is escaped. The copy kept in the
// temporary folder has the API-key element empty.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
class TRecMercuryDocItem;
}

namespace lmw::vet {

struct TSoapText {
  QStringList lines;  // sent
  QStringList copy;   // written beside: the API key left out
};

// What every application carries.
struct TAppHead {
  QString apiKey, serviceId, issuerId, issueDate, login;
};

// The blanks that stand for ">", "<", "&", double quote and apostrophe in
// names, the vehicle number and search texts.
QString CleanSoapText(const QString& s);
// "yyyy-MM-ddThh:mm:ss" of the clock's now.
QString ApplicationDate();
// The volume of a line: Kol × TovKf, Kol alone for a factor of 0 or 1.
double LineVolume(double kol, double kf);
// Three decimals and a point.
QString Volume3(double v);

// 1. Enterprise search.
TSoapText EnterpriseListRequest(const QString& name, const QString& number, int count, int offset, bool region);
// 2. Business-entity search.
TSoapText BusinessEntityListRequest(const QString& name, const QString& inn, int count, int offset, bool region);
// 3. One enterprise.
TSoapText EnterpriseByGuidRequest(const QString& guid);
// 4. Units of measure.
TSoapText UnitListRequest();
// 5. Stock entries; the search pattern only for version 2.1.
struct TStockQuery {
  QString enterpriseGuid;
  int offset = 0;
  bool v21 = false, notBlank = false, newOnly = false;
  TDateTime now = 0;
};
TSoapText StockEntryListRequest(const TAppHead& head, const TStockQuery& q);
// 6. Outgoing consignment.
struct TConsignment {
  QString consignorEntity, consignorSite, consigneeEntity, consigneeSite;
  std::vector<TRecMercuryDocItem> lines;
  QString waybillNumber, waybillDate;  // "yyyy-MM-dd"
  QStringList conditions;
  QString vehicle;  // as typed; cleaned and trimmed here
  QString purpose;
  bool useInfoGuid = false, useMercuryName = false, useInfoPack = false;
  QString deliveryDate;  // the application format
};
TSoapText OutgoingConsignmentRequest(const TAppHead& head, const TConsignment& c);
// 7. Regionalisation check.
TSoapText RegionalizationRequest(const TAppHead& head, const QString& site, const QString& buyerSite,
                                 const std::vector<TRecMercuryDocItem>& lines);
// 8. Result of an application.
TSoapText ReceiveResultRequest(const QString& apiKey, const QString& issuerId, const QString& applicationId);

// The storage, examination and packaging tables.
QString StorageName(int code);
QString StorageCode(int code);
QString ExpertiseName(int code);
QString ExpertiseCode(int code);
struct TPackKind {
  const char* code;
  const char16_t* name;
};
const std::vector<TPackKind>& PackKinds();
QString PackName(const QString& code);  // empty for an unknown code

}  // namespace lmw::vet
