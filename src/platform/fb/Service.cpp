#include "platform/fb/Service.h"

#include <ibase.h>

#include <QFile>
#include <string>

#include "base/text/CodePage.h"
#include "platform/fb/Status.h"

namespace lmw::fb {

namespace {

QStringList g_output;

void addString(std::string& b, char tag, const QByteArray& v) {
  b += tag;
  const auto len = static_cast<unsigned short>(v.size());
  b += char(len & 0xff);
  b += char(len >> 8);
  b.append(v.constData(), v.size());
}

void addInt(std::string& b, char tag, uint32_t v) {
  b += tag;
  for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xff);
}

isc_svc_handle attach(const ConnectParams& p) {
  std::string spb;
  spb += char(isc_spb_version);
  spb += char(isc_spb_current_version);
  auto add1 = [&spb](char tag, const QByteArray& v) {
    spb += tag;
    spb += char(std::min<qsizetype>(v.size(), 255));
    spb.append(v.constData(), std::min<qsizetype>(v.size(), 255));
  };
  if (!p.user.isEmpty()) add1(char(isc_spb_user_name), p.user.toUtf8());
  if (!p.password.isEmpty()) add1(char(isc_spb_password), p.password.toUtf8());
  ISC_STATUS_ARRAY st;
  isc_svc_handle h = 0;
  const QByteArray name = QFile::encodeName(p.serviceName());
  isc_service_attach(st, static_cast<unsigned short>(name.size()), name.constData(), &h,
                     static_cast<unsigned short>(spb.size()), spb.data());
  detail::check(st);
  return h;
}

// Whether the service still works on the attachment's action.
bool stillRunning(isc_svc_handle& h) {
  ISC_STATUS_ARRAY st;
  const char items[] = {isc_info_svc_running};
  char buf[16] = {};
  isc_service_query(st, &h, nullptr, 0, nullptr, sizeof items, items, sizeof buf, buf);
  if (st[0] == 1 && st[1]) return false;  // the failure, if any, is the next line query's
  return buf[0] == isc_info_svc_running && isc_vax_integer(buf + 1, 4) != 0;
}

// Starts the action and reads its output until the service reports the end;
// a failure of the action comes back in the status of the last query. An
// empty line or a reply without a line ends the wait only once the service
// says it has stopped: a backup taken for done while the service still
// wrote it would be copied or restored cut short.
void run(const ConnectParams& p, const std::string& request) {
  g_output.clear();
  isc_svc_handle h = attach(p);
  ISC_STATUS_ARRAY st;
  isc_service_start(st, &h, nullptr, static_cast<unsigned short>(request.size()), request.data());
  if (st[0] == 1 && st[1]) {
    ISC_STATUS_ARRAY st2;
    isc_service_detach(st2, &h);
    detail::raise(st);
  }
  const char items[] = {isc_info_svc_line};
  std::vector<char> buf(16384);
  bool done = false;
  ISC_STATUS_ARRAY failure{};
  bool failed = false;
  while (!done) {
    isc_service_query(st, &h, nullptr, 0, nullptr, sizeof items, items, static_cast<unsigned short>(buf.size()),
                      buf.data());
    if (st[0] == 1 && st[1]) {
      std::copy(st, st + ISC_STATUS_LENGTH, failure);
      failed = true;
      break;
    }
    const char* q = buf.data();
    int len = 0;
    if (*q == isc_info_svc_line) {
      len = isc_vax_integer(q + 1, 2);
      if (len > 0) g_output << cp::fromCp1251(q + 3, len);
    }
    if (len == 0) done = !stillRunning(h);
  }
  // A failed action's thread in the engine still cleans up (it detaches its
  // database) after it reports the failure: it is let finish before the
  // service goes, or a process ending meanwhile crashes in that thread.
  if (failed)
    while (stillRunning(h)) {
    }
  isc_service_detach(st, &h);
  if (failed) detail::raise(failure);
}

}  // namespace

QStringList Service::lastOutput() { return g_output; }

void Service::backup(const ConnectParams& p, const QString& backupFile) {
  std::string r;
  r += char(isc_action_svc_backup);
  addString(r, char(isc_spb_dbname), QFile::encodeName(p.path));
  addString(r, char(isc_spb_bkp_file), QFile::encodeName(backupFile));
  r += char(isc_spb_verbose);
  run(p, r);
}

void Service::restore(const ConnectParams& p, const QString& backupFile, bool replace) {
  std::string r;
  r += char(isc_action_svc_restore);
  addString(r, char(isc_spb_bkp_file), QFile::encodeName(backupFile));
  addString(r, char(isc_spb_dbname), QFile::encodeName(p.path));
  addInt(r, char(isc_spb_options), replace ? isc_spb_res_replace : isc_spb_res_create);
  r += char(isc_spb_verbose);
  run(p, r);
}

}  // namespace lmw::fb
