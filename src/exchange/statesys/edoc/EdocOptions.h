#pragma once
// The settings the e-document writers read, as the two settings windows
// edit them: Global.ini [UPD] (the signer, the basis switches, per
// organisation the signer, NotNDS and MainNum) and COMMON/EuropaCode.txt.
// Both are written under the store lock; a file that cannot be written
// raises fs::IoError.
#include <QString>

#include "exchange/statesys/edoc/EdocWriters.h"

namespace lmw::edoc {

struct TSbisSigner {
  QString Dolzh, Fam, Im, Otch;
};
// "" for the default item (a negative code), else "-" and the card code.
QString SuffixOfCode(int code);
// The signer keys with the suffix as stored, empty when missing.
TSbisSigner ReadSigner(const QString& suffix);

// "Настройки (СБИС/Европа)": the signer without suffix and the code table.
void SaveEuropaOptions(const TSbisSigner& signer, const TCodeList& codes);

// "Настройки (СБИС)" and "Настройки (СБИС/Табак)".
struct TSbisOptions {
  bool UsePrim = true, UseDog = true, UseInvers = false, NotNDS = false, MainNum = false;
  TSbisSigner signer;
};
// The three switches for all organisations; the signer, NotNDS and MainNum
// of the suffix (no when missing).
TSbisOptions ReadSbisOptions(const QString& suffix);
void SaveSbisOptions(const QString& suffix, const TSbisOptions& o);

}  // namespace lmw::edoc
