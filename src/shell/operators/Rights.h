#pragma once
// The rights of operators beyond their record: goods-group flags (201, flag
// 0 set = every group) and hour-of-week flags (169, flag 0 set = any time),
// kept per operator code in "\dat\fuserrgt.dat" and "\dat\fuserrtm.dat" in
// file mode, the goods groups in OPER_TAB.RGT in SQL mode (hours are not
// kept there: always allowed). A template's member reads its template's
// records. The right codes as the rights editor lists them.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace lmw::shell {

using RgtFlags = std::array<uint8_t, 201>;
using RTimeFlags = std::array<uint8_t, 169>;

void TestUserRGTFile();
RgtFlags ReadUserRGT(int32_t Kod, int32_t Gr);
void WriteUserRGT(int32_t Kod, const RgtFlags& flags);
void TestUserRTimeFile();
RTimeFlags ReadUserRTime(int32_t Kod, int32_t Gr);
void WriteUserRTime(int32_t Kod, const RTimeFlags& flags);

// When a right's item is listed: always, or under a setting.
enum class RightCond { Always, OptNkl, UseFastOpt, UseWork, UseNklFood, UseVal, UseZakaz, UseWeb, SqlMode, Tarin, Brosk };
struct RightCode {
  const char16_t* caption;
  int code;  // 0: a heading
  RightCond cond;
};
// Ten headings, each followed by its rights, in the editor's order.
std::span<const RightCode> RightCodes();
bool RightListed(RightCond c);
// The editor's text of a right: caption padded with blanks to 80, "=" and
// the three-digit code; a heading is its caption.
QString RightItemText(const RightCode& r);
// The names the main window shows in the captions of its two delivery report
// items (n = 1, 2); the rights editor puts them into codes 125 and 126.
void setDeliveryReportNames(std::function<QString(int n)> f);

}  // namespace lmw::shell
