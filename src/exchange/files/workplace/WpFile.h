#pragma once
// A record file of the exchange open for a scope (made empty with create),
// closed on every way out.
#include "store/TypedFile.h"

namespace lmw::exchange {

template <class R>
struct WpFile {
  template <class P>
  explicit WpFile(const P& p, bool create = false) : file(p) {
    if (create)
      file.rewrite();
    else
      file.open();
  }
  ~WpFile() {
    try {
      file.close();
    } catch (...) {
    }
  }
  WpFile(const WpFile&) = delete;
  WpFile& operator=(const WpFile&) = delete;
  TypedFile<R> file;
};

}  // namespace lmw::exchange
