#pragma once
// Signing a text with a personal certificate of the signature provider.
#include <QString>

namespace lmw {

// The CAdES-BES signature (content attached) of the text with the personal
// certificate of that serial number that is valid now; empty when none
// matches. Throws sign::SignError when the provider is missing or fails.
QString SignCadesBes(const QString& content, const QString& serialNumber, const QString& pin);

}  // namespace lmw
