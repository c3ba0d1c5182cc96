#pragma once
// The cloud synchronisation of the day's sales invoices: each numbered
// invoice dated today, header and lines written out field by field, posted
// to the hub server's "/hub-upload-nkl.php", one request per invoice.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::web {

class ServiceForm;
class ServicePost;

// The request of one invoice, in the order of its fields.
ServiceForm HubInvoiceForm(const QString& hubCode, const Naklad_1& z, const std::vector<Prihod_2>& lines);
QString HubUploadUrl();  // "http://" + [Hub] "HubServer" + "/hub-upload-nkl.php"

class THubSync {
 public:
  using Protocol = std::function<void(const QString&)>;
  THubSync(ServicePost& post, Protocol protocol) : post_(post), protocol_(std::move(protocol)) {}
  // Sends every invoice of the day of Now; the number of requests made. A
  // store error raises (files closed, the lock given back).
  int Run(TDateTime now, const std::function<void(qint64, qint64)>& progress = {});

 private:
  void note(const QString& s) const {
    if (protocol_) protocol_(s);
  }
  ServicePost& post_;
  Protocol protocol_;
};

}  // namespace lmw::web
