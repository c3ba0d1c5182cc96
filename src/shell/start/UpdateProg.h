#pragma once
// The program's self-update from the data folder: a newer "NewProg/lmw"
// with a higher number in "NewProg/ver.txt" replaces the running executable
// (the old one kept as ".old") and the program restarts. A new program is
// accepted only with its detached Ed25519 signature "NewProg/lmw.sig" that
// verifies with the workstation's public key: anyone who can write to the
// shared folder could otherwise make every workstation run their code.
#include <QByteArray>
#include <QString>

namespace lmw::shell {

struct UpdateSettings {
  QString programFile;  // the running executable; empty: the application's own file
  QString publicKey;    // Ed25519 public key, base64 (32 raw bytes or the DER key)
};

enum class UpdateOutcome {
  Skipped,    // read-only media
  NoUpdate,   // no program to update from
  UpToDate,   // the new version is not higher
  Refused,    // no key or a bad signature: told and logged
  Failed,     // an error; the old program stays
  Restarted,  // installed; the restart was handed to the launcher
};

// Writes "update.log" beside the program, one line per step.
UpdateOutcome UpdateProg(const UpdateSettings& settings);

// True when Signature (64 bytes) is Data's Ed25519 signature under the key.
bool VerifyEd25519(const QByteArray& data, const QByteArray& signature, const QString& publicKeyBase64);

}  // namespace lmw::shell
