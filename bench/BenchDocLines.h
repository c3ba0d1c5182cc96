#pragma once
// Document lines drawn from a fixed seed over the goods 2..goods+1: the same
// lines every run, so the panels' figures compare run to run.
#include <QString>
#include <cstdint>
#include <vector>

#include "store/records/RecordsDocs.h"

namespace lmw::bench {

class RandomLines {
 public:
  RandomLines(uint32_t seed, int goods, int perDoc)
      : seed_(seed), goods_(goods), perDoc_(perDoc), lines(size_t(perDoc) + 1) {}
  // The next draw below m.
  uint32_t rnd(uint32_t m) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 8) % m;
  }
  // Draws lines 1..perDoc afresh (line 0 stays blank).
  void fill() {
    for (int l = 1; l <= perDoc_; ++l) {
      Prihod_2& x = lines[size_t(l)];
      x = Prihod_2();
      const int nn = int(rnd(uint32_t(goods_))) + 2;
      x.setNn(nn);
      x.setKol(1 + rnd(4));
      x.setCz(10 + nn % 7);
      x.setCen(15 + nn % 7);
      x.setCzg(13 + nn % 9);
      x.setS(uint8_t(1 + nn % 200));
      x.setName(QStringLiteral("Товар %1").arg(nn));
    }
  }

 private:
  uint32_t seed_;
  int goods_, perDoc_;

 public:
  std::vector<Prihod_2> lines;
};

}  // namespace lmw::bench
