#pragma once
// The upload of the retail sales log to the shop chain's server: every record
// of "dat/nkl_log.dat" not yet accepted goes out as one multipart form to
// "/save-nkl.php"; a record the server answers "1" for is marked sent.
#include <QString>

#include "base/DateTime.h"
#include "store/RecordFields.h"

namespace lmw::net {
class Form;
class HttpClient;
}  // namespace lmw::net

namespace lmw::shell {

// One retail sale line of the sales log.
struct TNklLog : StoreRecord<548> {
  LMW_STR(Code1, setCode1, 0, 20)
  LMW_STR(Code2, setCode2, 21, 20)
  LMW_STR(NameT, setNameT, 42, 120)
  LMW_F64(Count, setCount, 163)
  LMW_F64(RCen, setRCen, 171)
  LMW_F64(UCen, setUCen, 179)
  LMW_F64(SCen, setSCen, 187)
  LMW_F64(ZCen, setZCen, 195)
  LMW_I32(WorkCode, setWorkCode, 203)
  LMW_STR(UID, setUID, 207, 50)
  LMW_BOOL(FlagLoad, setFlagLoad, 258)
  LMW_F64(Dat, setDat, 259)
  LMW_I32(DocNom, setDocNom, 267)
  LMW_I32(KlCode, setKlCode, 271)
  LMW_STR(KlName, setKlName, 275, 120)
  LMW_I32(CardNom, setCardNom, 396)
  LMW_I32(CardType, setCardType, 400)
  LMW_I32(CardProc, setCardProc, 404)
  LMW_STR(CodeTT, setCodeTT, 408, 10)
  LMW_STR(Prim, setPrim, 419, 120)
  LMW_F64(DatWork, setDatWork, 540)
};
static_assert(sizeof(TNklLog) == 548 && 419 + 121 == 540 && 540 + 8 == TNklLog::kSize);

// The form of one record, fields in the server's order.
net::Form NklLogForm(const TNklLog& r);

struct SendLogResult {
  int sent = 0;          // records the server accepted now
  bool stopped = false;  // a failed request or an answer other than 200 ended the walk
};

// Walks the log under the store's write lock. The server is the discount
// server of the settings: "https://host" is used with certificate checks,
// a bare host over http. Nothing is shown; every error leaves the records
// unsent. Each request is bounded (the client's time-outs are set to these),
// since the write lock keeps other workstations waiting meanwhile.
inline constexpr int kSendLogConnectMs = 10000;
inline constexpr int kSendLogRequestMs = 30000;
SendLogResult SendLogToServer(net::HttpClient& http, const QString& server);

}  // namespace lmw::shell
