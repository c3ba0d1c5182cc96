// The veterinary family: the Mercury documents of a week's invoices of
// account 1 built in file mode over the family store (about 190 invoices
// of ten lines), each line finding its entry among 10,000 stock entries of
// the service's cache (one a goods code), against reading raw in the same
// run nz_a.dat whole and the week's lines of nt_a.dat.
#include <benchmark/benchmark.h>

#include <QDate>

#include "FamilyStore.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/vet/DocBuild.h"
#include "exchange/statesys/vet/MercuryHub.h"
#include "model/exchange/RecMercuryOst.h"

using namespace lmw;

namespace {

TimedRun g_path, g_raw;
int g_docs = 0;

const QDate kFrom(2024, 3, 15), kTo(2024, 3, 22);

void setUp() {
  static const bool once = [] {
    bench::familyStore();
    exchange::StateSysStorage& st = exchange::stateSysStorage();
    st.storeMercuryMera(QStringLiteral("u-kg"), QStringLiteral("кг"));
    for (int kod = 1010; kod < 1060; ++kod) {
      TRecMercuryKl k = TRecMercuryKl::Create01();
      k.LocalCode = kod;
      k.ItemsGUID = QStringLiteral("buyer-site-%1").arg(kod);
      st.saveMercuryKl(k);
      k.ItemsGUID = QStringLiteral("buyer-ent-%1").arg(kod);
      st.saveMercuryOrg(k);
    }
    for (int code = 1; code <= bench::kFamilyGoods; ++code) {
      TRecMercuryOst r = TRecMercuryOst::Create01();
      r.TovGUID = QStringLiteral("tov-%1").arg(code);
      r.TovName = QStringLiteral("Товар %1").arg(code - 1);
      r.TovMeraGUID = QStringLiteral("u-kg");
      r.Kol = 1000;
      r.TovExpDat = fromQDate(QDate(2099, 1, 1));
      r.TovProdDat = fromQDate(QDate(2024, 1, 1));
      st.storeMercuryTov(r, QStringLiteral("ent"), QStringLiteral("site"));
      r.LocalCode = code;
      r.LocalName = r.TovName;
      r.TovKf = 1;
      st.storeMercuryTovLocal(r, QStringLiteral("ent"), QStringLiteral("site"));
    }
    return true;
  }();
  (void)once;
}

bool inWeek(const Naklad_1& h) {
  const QDate d(2000 + h.g(), h.m(), h.d());
  return d >= kFrom && d < kTo && h.h() == 1;
}

void BM_RawReadSameBytes(benchmark::State& state) {
  setUp();
  const auto week = bench::salesLineRanges(inWeek);
  bench::timedLoop(state, g_raw, [&] {
    uint64_t sum = bench::readFilesRaw({fileTable().nz_a.path});
    sum += bench::readRangesRaw(fileTable().nt_a.path, week);
    benchmark::DoNotOptimize(sum);
  });
}

void BM_BuildMercuryDocs(benchmark::State& state) {
  setUp();
  bench::timedLoop(state, g_path, [&] {
    vet::TMercuryHub hub;
    hub.S.OrgGUID = {QStringLiteral("1=ent")};
    hub.S.OrgShGUID = {QStringLiteral("1-1=site")};
    hub.S.OrgUser = {QStringLiteral("1=user")};
    hub.OrgCode = 101;
    hub.Account = 1;
    g_docs = hub.BuildDocs(hub.BuildQuery(fromQDate(kFrom), fromQDate(kTo), -1, false));
    // The next run builds them again.
    exchange::stateSysStorage();
  });
  state.counters["docs"] = double(g_docs);
}

}  // namespace

BENCHMARK(BM_RawReadSameBytes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMercuryDocs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  runBenchmarks(argc, argv);
  printRatioLine("veterinary: a week's Mercury documents", g_path, g_raw);
  return 0;
}
