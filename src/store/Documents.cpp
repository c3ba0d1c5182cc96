#include "store/Documents.h"

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

void InitNulTl(Prihod_2& l) {
  l.setName(QStringLiteral("W-NUL"));
  for (auto set : {&Prihod_2::setName2, &Prihod_2::setName3, &Prihod_2::setName4, &Prihod_2::setName5,
                   &Prihod_2::setName51, &Prihod_2::setName6, &Prihod_2::setName7, &Prihod_2::setName8,
                   &Prihod_2::setName_fs, &Prihod_2::setName61, &Prihod_2::setName62, &Prihod_2::setPrim})
    (l.*set)(QString());
  l.setDt_r(EmptyPackDate);
  l.setDt_pr(EmptyPackDate);
  l.setDat_real(kDateTime2000);
  l.setNn(-1.0);
  l.setS(1);
  l.setSub_gr(1);
  // One blank; the two bytes after it are left as they were.
  l.data()[263] = 1;
  l.data()[264] = ' ';
  l.setKmp2(1.0);
  l.setMip61(1.0);
  l.setMip62(1.0);
  for (auto set :
       {&Prihod_2::setKol,   &Prihod_2::setKmp,   &Prihod_2::setCen,   &Prihod_2::setSum,    &Prihod_2::setCz,
        &Prihod_2::setCzg,   &Prihod_2::setCbut,  &Prihod_2::setPnds,  &Prihod_2::setPakc,   &Prihod_2::setPnsp,
        &Prihod_2::setOpt,   &Prihod_2::setOpt2,  &Prihod_2::setOpt_n, &Prihod_2::setOpt2_n, &Prihod_2::setPpnds,
        &Prihod_2::setPpakc, &Prihod_2::setPpnsp, &Prihod_2::setOpt3,  &Prihod_2::setOpt4,   &Prihod_2::setMin_kl,
        &Prihod_2::setLx,    &Prihod_2::setLy,    &Prihod_2::setLz,    &Prihod_2::setVb})
    (l.*set)(0.0);
  for (int i = 1; i <= 7; ++i) l.setSnac(i, 0.0);
  for (auto set : {&Prihod_2::setBox1, &Prihod_2::setBox2, &Prihod_2::setBox3, &Prihod_2::setSn, &Prihod_2::setTvUID,
                   &Prihod_2::setOrg_code, &Prihod_2::setSize_code, &Prihod_2::setColor_code, &Prihod_2::setPst})
    (l.*set)(0);
  l.setFbox(false);
  l.setArt1(false);
  for (auto set : {&Prihod_2::setSek, &Prihod_2::setSek_n, &Prihod_2::setPrv, &Prihod_2::setArt2, &Prihod_2::setArt3})
    (l.*set)(0);
}

void checkLineBlock(const TypedFile<Prihod_2>& lines, int32_t number, int32_t bp, int32_t ep) {
  const qint64 count = lines.count();
  if (bp < 0 || ep < bp || ep >= count)
    throw fs::IoError(QStringLiteral("Документ № %1: его строки (записи %2..%3) лежат за пределами файла строк, "
                                     "в котором %4 записей")
                          .arg(number)
                          .arg(int64_t(bp) + 1)
                          .arg(ep)
                          .arg(count),
                      lines.path(), 0);
}

void appendLineBlock(TypedFile<Prihod_2>& lines, std::vector<Prihod_2>& rows, int32_t& bp, int32_t& ep) {
  bp = static_cast<int32_t>(lines.count());
  // Each record is built once in the block, not zeroed first and copied over.
  std::vector<Prihod_2> block;
  block.reserve(rows.size() + 1);
  InitNulTl(block.emplace_back());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].rowNum() < 1) rows[i].setRowNum(static_cast<int16_t>((int64_t(bp) + int64_t(i)) % 16384));
    block.push_back(rows[i]);
  }
  lines.file().writeMany(bp, static_cast<qint64>(block.size()), block.data());
  ep = bp + static_cast<int32_t>(rows.size());
}

namespace {
template <class H>
void stampBoth(H& h) {
  const Globals& g = globals();
  const TDateTime now = fromQDateTime(sys::clock().now());
  h.setOper(static_cast<uint8_t>(g.CurOperCode));
  h.setS_time(now);
  h.setLastOper(g.CurOperCode);
  // LastWork is the posting counter (the posting-state text is read from
  // it): saving keeps it, only posting and cancelling change it.
  h.setLastTime(now);
}
}  // namespace

void stampHeader(Naklad_1& h) { stampBoth(h); }
void stampHeader(Prihod_1& h) { stampBoth(h); }
void stampHeader(Vdok_1& h) { stampBoth(h); }
void stampHeader(Work_1& h) {
  h.setOper(static_cast<uint8_t>(globals().CurOperCode));
  h.setS_time(fromQDateTime(sys::clock().now()));
}

}  // namespace lmw
