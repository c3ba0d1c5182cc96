#pragma once
// The numbering part of a production kind's database side: the database
// keeps no production documents, so nothing is found, a new document is
// number 1, and retiring a header is refused with message 300.
#include <cstdint>

#include "base/messages/MessageCatalog.h"

namespace lmw {

template <class Base>
class NoDocsSide : public Base {
 public:
  bool Available() const override { return false; }
  int32_t OptiFind(int32_t) override { return -1; }
  int32_t LastNom() override { return 1; }
  int32_t MaxNom() override { return 0; }
  int32_t FreeNom() override { return 1; }
  void DelNom(int32_t, int32_t) override { ShowMessCode(300); }
  void Stored(int32_t, bool& found, bool& posted, int32_t& pos) override {
    found = posted = false;
    pos = -1;
  }
  bool ExportsToBase() const override { return false; }
  bool LockForWrite() override { return false; }
};

}  // namespace lmw
