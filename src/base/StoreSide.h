#pragma once
// The two sides of a storage seam: the record files of the store and the
// SQL database. A family's seam is declared once and defined per side.
#include <type_traits>

namespace lmw {

enum class StoreSide { File, Sql };

// A borrowed void() callable: one of the two twins a caller hands its seam
// for the length of one call, the seam running the one of its side.
class StoreTwin {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cv_t<F>, StoreTwin>) explicit StoreTwin(F& f)
      : obj_(const_cast<void*>(static_cast<const void*>(&f))), call_([](void* o) { (*static_cast<F*>(o))(); }) {}
  void operator()() const { call_(obj_); }

 private:
  void* obj_;
  void (*call_)(void*);
};

}  // namespace lmw
