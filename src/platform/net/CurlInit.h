#pragma once
// libcurl's global set-up, done once for every user of it in the process
// (mail, HTTP, FTP): curl_global_init is not safe to race with itself.
#include <curl/curl.h>

#include <mutex>

namespace lmw::net {

inline void curlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace lmw::net
